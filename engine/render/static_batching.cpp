/*
 * Merges the meshes of a group of renderers into one mesh per pair of material and lightmap. It
 * gathers the members, sorts their submeshes into entries, builds each entry's mesh, and only then
 * registers the batch and marks the members. Every step that can return false comes before the
 * registration, so a failure leaves renderers and module as they were. Members refer to their
 * batch by its index in staticBatches(), so batches must keep their positions there.
 */
#include "engine/render/static_batching.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"

namespace hn {

bool StaticBatchingUtility::combine(std::span<GameObject* const> objects, GameObject* root, std::string& error) {
    Engine* engine = Engine::current();
    if (!root || !engine) {
        error = "no root object";
        return false;
    }
    struct Member {
        MeshRenderer* renderer;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Member> members;
    for (GameObject* o : objects) {
        if (!o) continue;
        auto* r = o->getComponent<MeshRenderer>();
        auto* f = o->getComponent<MeshFilter>();
        if (!r || !f || !f->sharedMesh || r->isPartOfStaticBatch()) continue;
        // An unreadable mesh ends the whole call, whereas objects without the needed parts are
        // just passed over.
        if (!f->sharedMesh->isReadable()) {
            error = "mesh of " + o->name() + " is not readable";
            return false;
        }
        members.push_back({r, f->sharedMesh});
    }
    if (members.size() < 2) return true;

    // Entries keyed by material and lightmap, in the order they first appear.
    StaticBatch batch;
    batch.root = Ref<GameObject>(root);
    std::vector<std::vector<CombineInstance>> parts;
    std::vector<std::vector<uint32_t>> slots(members.size());
    const Mat4 toRoot = root->transform().worldToLocalMatrix();
    for (size_t m = 0; m < members.size(); ++m) {
        const Member& mem = members[m];
        const int subs = std::max(mem.mesh->subMeshCount(), 1);
        // Same rule as for a renderer that draws itself: one part per material slot, with slots
        // past the last submesh repeating it.
        const size_t count =
            mem.renderer->sharedMaterials.empty() ? static_cast<size_t>(subs) : mem.renderer->sharedMaterials.size();
        for (size_t s = 0; s < count; ++s) {
            std::shared_ptr<MaterialAsset> mat =
                s < mem.renderer->sharedMaterials.size() ? mem.renderer->sharedMaterials[s] : nullptr;
            size_t e = 0;
            // Materials are compared by pointer, so two copies with equal values get separate
            // entries, while empty slots with the same lightmap share one.
            while (e < batch.entries.size() &&
                   !(batch.entries[e].material == mat && batch.entries[e].lightmapIndex == mem.renderer->lightmapIndex))
                ++e;
            if (e == batch.entries.size()) {
                batch.entries.push_back({mat, mem.renderer->lightmapIndex, nullptr, 0});
                // parts grows together with batch.entries, so `e` indexes both.
                parts.emplace_back();
            }
            CombineInstance ci;
            ci.mesh = mem.mesh;
            ci.subMeshIndex = std::min(static_cast<int>(s), subs - 1);
            // Member space to world, then to the root's space: with the root at x = 10 and a
            // member at x = 12, neither turned nor scaled, the part lands at x = 2.
            ci.transform = toRoot * mem.renderer->transform().localToWorldMatrix();
            ci.lightmapScaleOffset = mem.renderer->lightmapScaleOffset;
            parts[e].push_back(std::move(ci));
            slots[m].push_back(static_cast<uint32_t>(e));
        }
    }
    for (size_t e = 0; e < batch.entries.size(); ++e) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Combined Mesh (root: " + root->name() + ")";
        mesh->setIndexFormat(IndexFormat::UInt32);
        if (!mesh->combineMeshes(parts[e], true, true, batch.entries[e].lightmapIndex >= 0, error)) return false;
        batch.entries[e].mesh = std::move(mesh);
    }
    auto& batches = engine->module<RenderModule>().staticBatches();
    // Taken before the push, so it is the index the new batch will have.
    const int id = static_cast<int>(batches.size());
    batches.push_back(std::move(batch));
    for (size_t m = 0; m < members.size(); ++m) {
        Renderer* r = members[m].renderer;
        r->isStaticBatched = true;
        r->staticBatch_ = id;
        r->staticEntries_ = std::move(slots[m]);
    }
    return true;
}

}  // namespace hn
