#include "engine/ui/ui_mesh_builder.h"

namespace hn {

void UiMeshBuilder::setTexture(const TextureData* texture) {
    auto& batches = frame_.uiBatches;
    if (!batches.empty() && batches.back().texture == texture && !batches.back().scissor) return;
    if (!batches.empty() && batches.back().indexCount == 0) {
        batches.back().texture = texture;  // an empty batch left by an earlier switch
        return;
    }
    UiBatch b;
    b.texture = texture;
    b.firstIndex = static_cast<uint32_t>(frame_.uiIndices.size());
    batches.push_back(b);
}

Vec2 UiMeshBuilder::toPixels(Vec2 local) const {
    Vec2 c = layout_.toCanvas.apply(local) * layout_.scale;
    return {c.x, layout_.screenHeight - c.y};
}

uint32_t UiMeshBuilder::vertex(Vec2 local, Vec2 uv, Color color) {
    return vertexPixels(toPixels(local), uv, color);
}

uint32_t UiMeshBuilder::vertexPixels(Vec2 pixels, Vec2 uv, Color color) {
    frame_.uiVertices.push_back({pixels, uv, color});
    return static_cast<uint32_t>(frame_.uiVertices.size() - 1);
}

void UiMeshBuilder::triangle(uint32_t i0, uint32_t i1, uint32_t i2) {
    if (frame_.uiBatches.empty()) setTexture(nullptr);
    frame_.uiIndices.push_back(i0);
    frame_.uiIndices.push_back(i1);
    frame_.uiIndices.push_back(i2);
    frame_.uiBatches.back().indexCount += 3;
}

void UiMeshBuilder::quad(const Rect& r, const UvMap& uv, Color color) {
    if (r.width == 0 || r.height == 0) return;
    Vec2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    uint32_t i0 = vertex(p[0], uv.at(p[0]), color);
    uint32_t i1 = vertex(p[1], uv.at(p[1]), color);
    uint32_t i2 = vertex(p[2], uv.at(p[2]), color);
    uint32_t i3 = vertex(p[3], uv.at(p[3]), color);
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
}

}  // namespace hn
