#include "engine/ui/raw_image.h"

#include "engine/ui/ui_mesh_builder.h"

namespace hn {

void RawImage::populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) {
    builder.setTexture(textureData());
    // uvRect counts from the bottom-left; textures store their top row first.
    UvMap uv{
        layout.rect, {uvRect.x, 1 - uvRect.y}, {uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)}};
    builder.quad(layout.rect, uv, vertexColor);
}

void RawImage::reflect(Reflect<RawImage>& r) {
    reflectBase(r);
    r.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace hn
