/*
 * Appends draw items to a camera's pass and keeps its draw record in step. The instanced and
 * skinned variants call draw() first, then complete the item it has just appended and add their
 * matrices to arrays shared by the whole pass. An item therefore finds its matrices by start
 * position and count.
 */
#include "engine/render/draw_context.h"

namespace hn {

void DrawContext::draw(const MeshData& mesh, const Mat4& model, const DrawMaterial& material,
                       uint32_t firstIndex, uint32_t indexCount) {
    DrawItem& item = pass_->items.emplace_back();
    item.mesh = &mesh;
    item.model = model;
    item.material = material;
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
    uint64_t indices = indexCount;
    if (indexCount == 0) {
        // A zero count means everything from firstIndex on, or all vertices when the mesh has no
        // indices. Starting at 30 of 36 indices leaves 6, so 2 triangles; a start past the end
        // counts 0 instead of wrapping the unsigned subtraction.
        indices = mesh.indices.empty()
                      ? mesh.positions.size()
                      : (firstIndex < mesh.indices.size() ? mesh.indices.size() - firstIndex : 0);
    }
    record_->drawCount++;
    record_->triangleCount += static_cast<int64_t>(indices / 3);
}

void DrawContext::drawInstanced(const MeshData& mesh, const Mat4* models, uint32_t count,
                                const DrawMaterial& material, uint32_t firstIndex, uint32_t indexCount) {
    if (count == 0) return;
    const int64_t before = record_->triangleCount;
    draw(mesh, Mat4::identity(), material, firstIndex, indexCount);
    // draw() counted the mesh once, so only that share is multiplied: 100 triangles before, a
    // 12-triangle mesh and 5 copies give 100 + 12 * 5 = 160.
    record_->triangleCount = before + (record_->triangleCount - before) * count;
    record_->instancedCalls++;
    record_->instances += static_cast<int>(count);
    DrawItem& item = pass_->items.back();
    item.firstInstance = static_cast<uint32_t>(pass_->instances.size());
    item.instanceCount = count;
    pass_->instances.insert(pass_->instances.end(), models, models + count);
}

void DrawContext::drawSkinned(const MeshData& mesh, const Mat4& model, const DrawMaterial& material,
                              uint32_t firstIndex, uint32_t indexCount, const Mat4* bones, uint32_t boneCount,
                              const Bounds& posed) {
    draw(mesh, model, material, firstIndex, indexCount);
    DrawItem& item = pass_->items.back();
    // The start position is the array's size before the insert below; taken afterwards it would
    // point past these bones.
    item.firstBone = static_cast<uint32_t>(pass_->bones.size());
    item.boneCount = boneCount;
    item.skinCenter = posed.center;
    item.skinExtents = posed.extents;
    pass_->bones.insert(pass_->bones.end(), bones, bones + boneCount);
}

}  // namespace hn
