#pragma once
// Appends UI triangles to a RenderFrame: local points go through the element's layout into pixels (origin
// top-left, y down, as UiVertex wants) and consecutive triangles on the same texture share one batch.

#include <cstdint>

#include "engine/render/render_frame.h"
#include "engine/ui/rect_transform.h"

namespace hn {

/// Linear map from a local rect to texture coordinates (uv (0, 0) is the texture's top-left).
struct UvMap {
    Rect local;               ///< canvas units
    Vec2 uvBottomLeft{0, 1};  ///< uv at the rect's bottom-left corner
    Vec2 uvTopRight{1, 0};    ///< uv at its top-right corner
    Vec2 at(Vec2 p) const {
        float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
        float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
        return {lerpf(uvBottomLeft.x, uvTopRight.x, fx), lerpf(uvBottomLeft.y, uvTopRight.y, fy)};
    }
};

class UiMeshBuilder {
public:
    explicit UiMeshBuilder(RenderFrame& frame) : frame_(frame) {}

    /// The element the next geometry belongs to.
    void setLayout(const UiLayout& layout) { layout_ = layout; }
    const UiLayout& layout() const { return layout_; }
    /// Selects the texture of the next triangles (null: white); a change starts a new batch.
    void setTexture(const TextureData* texture);

    /// A vertex at a local point; returns its index.
    uint32_t vertex(Vec2 local, Vec2 uv, Color color);
    /// A vertex already in pixels (origin top-left, y down).
    uint32_t vertexPixels(Vec2 pixels, Vec2 uv, Color color);
    void triangle(uint32_t i0, uint32_t i1, uint32_t i2);
    /// An axis-aligned local rect, uvs from `uv`.
    void quad(const Rect& local, const UvMap& uv, Color color);
    /// Local -> pixels (origin top-left, y down).
    Vec2 toPixels(Vec2 local) const;

private:
    RenderFrame& frame_;
    UiLayout layout_;
};

}  // namespace hn
