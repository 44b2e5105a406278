// The production side of the school's render chunks: preparing chunks (distant visuals), building the
// combined meshes cameras asked for, and the byte-budgeted cache that holds them.
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_optimize.h"
#include "game/render/room_school_render_chunks.h"

namespace hn {

namespace {
// The largest int32_t. Stored in retryAfter, it keeps the test frame < retryAfter true, so the
// chunk is not built again.
constexpr int32_t kNever = 2147483647;

int32_t frameNow() { return static_cast<int32_t>(Time::frameCount()); }

const std::shared_ptr<Mesh>& kindMesh(const RoomSchoolRenderChunks::Source& s, bool far) {
    return far ? s.farMesh : s.nearMesh;
}
}  // namespace

// An estimate made from the source meshes, so the budget can be checked before any combining is
// done. Sources with 1000 vertices and 3000 indices in total give 96000 + 12000 = 108000 bytes.
// Missing meshes count as nothing here; Combine is what reports them.
int64_t RoomSchoolRenderChunks::ProjectedBytes(const Chunk& chunk, bool far) {
    int64_t bytes = 0;
    for (const Source& s : chunk.sources)
        if (const Mesh* m = kindMesh(s, far).get())
            bytes += int64_t{m->vertexCount()} * 96 + int64_t{m->getSubMesh(0).indexCount} * 4;
    return bytes;
}

void RoomSchoolRenderChunks::update() {
    if (chunks.empty()) return;
    prepare();
    build();
}

void RoomSchoolRenderChunks::prepare() {
    if (ReadyChunks >= static_cast<int32_t>(chunks.size())) return;
    int prepared = 0;
    for (Chunk& chunk : chunks) {
        if (chunk.ready || chunk.sources.empty()) continue;
        bool all = true;
        for (const Source& s : chunk.sources) {
            const MeshRenderer* r = s.renderer.get();
            all = all && r && r->gameObject().activeInHierarchy();
        }
        // One missing or inactive source postpones the whole chunk to a later update, and Apply
        // passes over it until then.
        if (!all) continue;
        for (Source& s : chunk.sources) {
            // A far mesh identical to the near one needs no visual of its own. If creating one
            // fails, distantRenderer stays empty and Apply goes on drawing the source's own
            // renderer at any distance.
            if (!s.farMesh || s.farMesh == s.nearMesh) continue;
            std::string error;
            if (MeshRenderer* v = Visual(chunk, s.farMesh, &s, error)) s.distantRenderer = v;
        }
        chunk.ready = true;
        ReadyChunks += 1;
        if (++prepared == 2) break;
    }
}

// Serves the requests that Apply leaves in requestFar and requestedAt. The pass ends after one
// mesh is stored or one build fails; a chunk that merely finds no room is put off for six frames
// and the next one is looked at.
void RoomSchoolRenderChunks::build() {
    const int32_t frame = frameNow();
    using Clock = std::chrono::steady_clock;
    for (Chunk& chunk : chunks) {
        const bool far = chunk.requestFar;
        // A request counts for two frames: at frame 100 one made in frame 98 is still served, one
        // from 97 is stale. This stops meshes being built for chunks that cameras no longer ask
        // for. The initial requestedAt of -100 reads as no request, even at frame 0.
        if (!chunk.ready || chunk.sources.size() < 2 || !(int64_t{chunk.requestedAt} >= int64_t{frame} - 2) ||
            frame < chunk.retryAfter || (far ? chunk.farRenderer : chunk.nearRenderer).get())
            continue;
        const int64_t projected = ProjectedBytes(chunk, far);
        if (!MakeSpace(projected)) {
            chunk.retryAfter = frame + 6;
            continue;
        }
        const auto started = Clock::now();
        auto elapsed = [&] {
            PreparationMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        };
        std::string error;
        std::shared_ptr<Mesh> mesh = Combine(chunk, far, error);
        MeshRenderer* v = nullptr;
        int64_t bytes = 0;
        if (mesh) {
            // The real size is known only now and may exceed the estimate, so room is asked for
            // again. Taking the larger value keeps the cache from being charged less than was
            // projected.
            bytes = std::max<int64_t>(static_cast<int64_t>(mesh->runtimeMemorySize()), ProjectedBytes(chunk, far));
            if (!MakeSpace(bytes)) {
                mesh.reset();
                chunk.retryAfter = frame + 6;
                elapsed();
                continue;
            }
            v = Visual(chunk, mesh, nullptr, error);
        }
        if (!mesh || !v) {
            mesh.reset();
            // retryAfter is shared by both kinds, so a failed far mesh also rules out a later near
            // one, and the reverse.
            chunk.retryAfter = kNever;
            Log::warning("School chunk kept individual visuals: " + error);
            elapsed();
            return;
        }
        if (far) {
            chunk.farCombined = mesh;
            chunk.farRenderer = v;
            chunk.farBytes = bytes;
            chunk.farUsedAt = frame;
        } else {
            chunk.nearCombined = mesh;
            chunk.nearRenderer = v;
            chunk.nearBytes = bytes;
            // Being marked as used at build time protects the new mesh from MakeSpace at first:
            // built in frame 100, it can be evicted from frame 104 on, unless a camera draws it
            // meanwhile.
            chunk.nearUsedAt = frame;
        }
        CachedMeshBytes += bytes;
        peakBytes_ = std::max(peakBytes_, CachedMeshBytes);
        elapsed();
        return;
    }
}

// Each round evicts the one mesh with the oldest use, lowering the threshold as older ones turn
// up. At frame 100 the threshold starts at 97, so a mesh last used in 96 may go and one used in 97
// stays. When false is returned, meshes evicted in earlier rounds are already gone.
bool RoomSchoolRenderChunks::MakeSpace(int64_t requested) {
    const int64_t budget = budgetBytes();
    if (requested > budget) return false;
    while (CachedMeshBytes + requested > budget) {
        int64_t threshold = int64_t{frameNow()} - 3;
        Chunk* victim = nullptr;
        bool victimFar = false;
        for (Chunk& c : chunks) {
            if (c.nearCombined && c.nearUsedAt < threshold) {
                victim = &c;
                victimFar = false;
                threshold = c.nearUsedAt;
            }
            if (c.farCombined && c.farUsedAt < threshold) {
                victim = &c;
                victimFar = true;
                threshold = c.farUsedAt;
            }
        }
        if (!victim) return false;
        ReleaseCached(*victim, victimFar);
    }
    return true;
}

// Also works when nothing is cached: the renderer is null and the byte count is 0. Clearing the
// renderer reference is what lets build() make this kind again on a later request.
void RoomSchoolRenderChunks::ReleaseCached(Chunk& chunk, bool far) {
    Ref<MeshRenderer>& visual = far ? chunk.farRenderer : chunk.nearRenderer;
    std::shared_ptr<Mesh>& mesh = far ? chunk.farCombined : chunk.nearCombined;
    int64_t& bytes = far ? chunk.farBytes : chunk.nearBytes;
    if (MeshRenderer* v = visual.get()) {
        v->forceRenderingOff = true;
        destroy(&v->gameObject());
    }
    mesh.reset();
    CachedMeshBytes -= bytes;
    visual.reset();
    bytes = 0;
}

std::shared_ptr<Mesh> RoomSchoolRenderChunks::Combine(const Chunk& chunk, bool far, std::string& error) {
    std::vector<CombineInstance> entries;
    entries.reserve(chunk.sources.size());
    // Vertices end up in this object's local space, which fits the combined visual that Visual()
    // parents to this transform with an identity local pose.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    for (size_t i = 0; i < chunk.sources.size(); ++i) {
        const Source& s = chunk.sources[i];
        const std::shared_ptr<Mesh>& m = kindMesh(s, far);
        if (!m) {
            error = "source " + std::to_string(i) + " has no " + (far ? "far" : "near") + " mesh";
            return nullptr;
        }
        entries.push_back(CombineInstance{m, 0, toLocal * s.matrix, s.lightmapST});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = far ? "School chunk far" : "School chunk near";
    mesh->setIndexFormat(IndexFormat::UInt16);
    if (!mesh->combineMeshes(entries, true, true, true, error)) return nullptr;
    // The combine copies every vertex of each source, also those only other submeshes use: the reorder drops
    // them and puts the triangles in vertex cache order (a few microseconds for a chunk).
    optimizeMeshForDrawing(*mesh);
    mesh->uploadMeshData(true);
    return mesh;
}

MeshRenderer* RoomSchoolRenderChunks::Visual(const Chunk& chunk, const std::shared_ptr<Mesh>& mesh,
                                             const Source* individual, std::string& error) {
    const MeshRenderer* reference = individual ? individual->renderer.get()
                                               : (chunk.sources.empty() ? nullptr : chunk.sources[0].renderer.get());
    if (!reference) {
        error = "the chunk's first prop renderer is missing";
        return nullptr;
    }
    // A distant visual sits on its source with an identity local pose, so it takes over the
    // source's placement; a combined one sits on this object, matching the space used by Combine.
    Transform* parent = individual ? &reference->transform() : &transform();
    GameObject* o = createObject(individual ? std::string("Shared distant school prop") : mesh->name, nullptr);
    o->transform().setParent(parent, false);
    o->transform().setLocalPosition({0, 0, 0});
    o->transform().setLocalRotation(Quat{});
    o->transform().setLocalScale({1, 1, 1});
    o->setLayer(reference->gameObject().layer());
    o->addComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = o->addComponent<MeshRenderer>();
    // Visuals start hidden. Apply turns them on through Show for a single camera and Restore hides
    // them again.
    r->forceRenderingOff = true;
    r->setSharedMaterial(chunk.material);
    r->lightmapIndex = chunk.lightmapIndex;
    // The sources' own scale-offsets were handed to the combine entry by entry, so a combined
    // visual uses the identity value.
    r->lightmapScaleOffset = individual ? individual->lightmapST : Vec4{1, 1, 0, 0};
    r->shadowCastingMode = reference->shadowCastingMode;
    r->receiveShadows = reference->receiveShadows;
    r->lightProbeUsage = reference->lightProbeUsage;
    r->reflectionProbeUsage = reference->reflectionProbeUsage;
    r->renderingLayerMask = reference->renderingLayerMask;
    return r;
}

// Distant visuals are children of the source props rather than of this object, so they have to be
// destroyed one by one.
void RoomSchoolRenderChunks::onDestroy() {
    for (Chunk& chunk : chunks) {
        ReleaseCached(chunk, false);
        ReleaseCached(chunk, true);
        for (Source& s : chunk.sources)
            if (MeshRenderer* d = s.distantRenderer.get()) destroy(&d->gameObject());
    }
}

}  // namespace hn
