#pragma once
// A texture drawn in the rect as it is: a camera's render texture (assign Camera::targetTexture, or name the
// same "rt:..." texture in scene data), a generated picture.

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace hn {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  ///< null: a solid quad
    Rect uvRect{0, 0, 1, 1};           ///< part of the texture shown; (0, 0) is its bottom-left

    void populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) override;
    static void reflect(Reflect<RawImage>& r);

protected:
    bool sameMeshInputs() const override {
        return notedTexture_ == textureData() && notedUvRect_ == uvRect;
    }
    void noteMeshInputs() override {
        notedTexture_ = textureData();
        notedUvRect_ = uvRect;
    }

private:
    const TextureData* textureData() const { return texture ? &texture->data() : nullptr; }
    const TextureData* notedTexture_ = nullptr;
    Rect notedUvRect_;
};

}  // namespace hn
