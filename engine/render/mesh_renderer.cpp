/*
 * Turns the mesh of the object's MeshFilter into draw items, one per material slot. The filter is
 * looked up once and then cached, while its sharedMesh is read afresh on each call, so a swapped
 * mesh shows at the next draw.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace hn {

MeshFilter* MeshRenderer::filter() const {
    MeshFilter* f = filter_.get();
    if (!f && object_) {
        f = gameObject().getComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

const Mesh* MeshRenderer::drawnMesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::computeLocalBounds() const {
    const Mesh* m = drawnMesh();
    return m ? m->bounds() : Bounds{};
}

void MeshRenderer::emitDrawItems(DrawContext& ctx) {
    const Mesh* mesh = drawnMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    const MeshData& data = mesh->data();
    const Mat4& model = transform().localToWorldMatrix();
    const TextureData* lightmap = lightmapTexture();
    // Writes to the last item of the pass, so it must run right after the ctx.draw call it belongs
    // to.
    auto lit = [&] {
        if (!lightmap) return;
        DrawItem& item = ctx.pass().items.back();
        item.lightmap = lightmap;
        item.lightmapScaleOffset = lightmapScaleOffset;
    };
    if (data.indices.empty()) {  // plain triangle list
        ctx.draw(data, model, drawMaterial(0));
        lit();
        return;
    }
    const int subs = mesh->subMeshCount();
    const size_t slots = sharedMaterials.empty() ? static_cast<size_t>(subs) : sharedMaterials.size();
    for (size_t i = 0; i < slots; ++i) {
        // With 2 submeshes and 3 materials, slots 0, 1 and 2 draw submeshes 0, 1 and 1. With fewer
        // materials than submeshes, the remaining submeshes are not drawn.
        SubMesh s = mesh->getSubMesh(std::min(static_cast<int>(i), subs - 1));
        if (s.indexCount == 0) continue;
        ctx.draw(data, model, drawMaterial(i), s.indexStart, s.indexCount);
        lit();
    }
}

void MeshRenderer::reflect(Reflect<MeshRenderer>& r) {
    reflectBase(r);
    r.field("additionalVertexStreams", &MeshRenderer::additionalVertexStreams);
}

}  // namespace hn
