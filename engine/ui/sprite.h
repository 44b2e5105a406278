#pragma once
// Sprites: a texture and the rect of it to draw, with optional borders for nine-slicing. Loaded by name
// through Assets: any Texture name ("textures/<file>.png", "gen:white", ...; the whole image) or the
// generated UI shapes "gen:circle" (an antialiased disc) and "gen:rounded" (a rounded box whose corners
// are its slicing borders).

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hn {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                ///< pixels in the texture, origin top-left (as the texture stores rows)
    Vec4 border;              ///< left, bottom, right, top insets in pixels, for sliced images
    float pixelsPerUnit = 1;  ///< texture pixels per canvas unit for sliced borders

    /// What the frame samples (null: white).
    const TextureData* textureData() const { return texture ? &texture->data() : nullptr; }
    /// Width over height; 1 for an empty sprite.
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1; }
    /// uv of the rect's bottom-left and top-right corners.
    Vec2 uvBottomLeft() const;
    Vec2 uvTopRight() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    /// A sprite covering all of `texture`.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture);
    /// "gen:circle" and "gen:rounded"; null for any other name.
    static std::shared_ptr<Sprite> generate(const std::string& name);
    /// The asset loader: the UI shapes, else the Texture of that name (the render model's loader).
    static std::shared_ptr<Sprite> load(const std::string& name, std::string& err);
};

}  // namespace hn
