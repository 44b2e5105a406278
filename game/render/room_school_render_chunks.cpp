// The per-camera choice of the school's render chunks: combined near or far meshes, or distant visuals of
// single props. The per-frame preparation and building and the cache are in room_school_chunk_cache.cpp.
#include "game/render/room_school_render_chunks.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hn {

using render_util::drawable;

// The hook calls Apply with a camera and Restore to undo it, so the renderer flags changed here
// are meant to last for one camera only.
void RoomSchoolRenderChunks::onEnable() {
    hook_.registerOn([this](Camera& c) { Apply(&c); }, [this] { Restore(); });
}

void RoomSchoolRenderChunks::onDisable() {
    hook_.unregister();
    Restore();
}

// Call it only for a renderer that is not already forced off, because Restore switches each listed
// one back on without knowing its earlier state. Visible() ensures this by rejecting hidden
// renderers.
void RoomSchoolRenderChunks::Suppress(const Ref<MeshRenderer>& ref) {
    if (MeshRenderer* r = ref.get()) {
        r->forceRenderingOff = true;
        suppressed_.push_back(ref);
    }
}

void RoomSchoolRenderChunks::Show(const Ref<MeshRenderer>& ref) {
    if (MeshRenderer* r = ref.get()) {
        r->forceRenderingOff = false;
        drawn_.push_back(ref);
    }
}

// Clearing the lists makes a repeated call do nothing, and it keeps their capacity, so the room
// reserved by Apply is reused. References whose renderer is gone are skipped.
void RoomSchoolRenderChunks::Restore() {
    for (const Ref<MeshRenderer>& ref : suppressed_)
        if (MeshRenderer* r = ref.get()) r->forceRenderingOff = false;
    for (const Ref<MeshRenderer>& ref : drawn_)
        if (MeshRenderer* r = ref.get()) r->forceRenderingOff = true;
    suppressed_.clear();
    drawn_.clear();
}

// A combined mesh has one material, one lightmap index and the matrices recorded at set-up. A
// source that has since moved, changed material or lightmap, or gained a property block would be
// drawn wrongly by it, so it does not qualify. The frustum test uses planes_, which Apply must
// have filled for the current camera.
bool RoomSchoolRenderChunks::Visible(const Source& s, const Chunk& chunk) const {
    const MeshRenderer* r = s.renderer.get();
    if (!r || !drawable(*r) || r->forceRenderingOff) return false;
    if ((r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[0].get()) != chunk.material.get()) return false;
    if (r->lightmapIndex != chunk.lightmapIndex) return false;
    if (r->hasPropertyBlock()) return false;
    if (!SameMatrix(r->transform().localToWorldMatrix(), s.matrix)) return false;
    return GeometryUtility::testPlanesAABB(planes_, r->bounds());
}

void RoomSchoolRenderChunks::Apply(Camera* camera) {
    Restore();
    LastCombinedSources = 0;
    LastDrawnChunks = 0;
    LastIndividualFarSources = 0;
    if (!render_util::gamePlaying() || !camera || !render_util::isGameCamera(*camera) || chunks.empty()) return;
    // Runs before the eligibility tests so that props it hides count as not visible; one such prop
    // is enough to keep its chunk from being drawn combined.
    if (RoomSchoolVisibility* v = visibility.get(); v && v->isActiveAndEnabled()) v->Apply(camera);
    // Room for every source and visual up front: the lists never grow while a camera is handled.
    size_t sources = 0;
    for (const Chunk& chunk : chunks) sources += chunk.sources.size();
    if (suppressed_.capacity() < sources) suppressed_.reserve(sources);
    if (drawn_.capacity() < sources) drawn_.reserve(sources);
    planes_ = GeometryUtility::calculateFrustumPlanes(*camera);
    const Vec3 eye = camera->transform().position();
    // Squared to match the squared distances below: 16 metres gives 256, and a prop exactly at the
    // limit counts as far.
    const float limit = nearDistance * nearDistance;
    const int32_t frame = static_cast<int32_t>(Time::frameCount());
    for (Chunk& chunk : chunks) {
        if (!chunk.ready) continue;
        bool allEligible = true, noneMirrored = true, allNear = true, allFar = true;
        for (Source& s : chunk.sources) {
            s.eligible = Visible(s, chunk);
            if (!s.eligible) {
                allEligible = false;
                continue;
            }
            // A negative determinant means a mirrored matrix, which reverses the winding of the
            // triangles.
            if (render_util::determinant3(s.matrix) < 0) noneMirrored = false;
            const float d2 = render_util::sqrDistanceToBounds(eye, s.renderer.get()->bounds());
            s.useFar = d2 >= limit;
            if (s.useFar) allNear = false;
            else allFar = false;
        }
        const bool candidate = allEligible && noneMirrored && (allNear || allFar) && chunk.sources.size() >= 2;
        if (candidate) {
            // Recorded even if the mesh exists already, as build() skips those. There is one
            // request slot per chunk, so when two cameras want different kinds in a frame, the
            // later one wins.
            chunk.requestFar = allFar;
            chunk.requestedAt = frame;
            const Ref<MeshRenderer>& v = allFar ? chunk.farRenderer : chunk.nearRenderer;
            if (v.get()) {
                for (const Source& s : chunk.sources) Suppress(s.renderer);
                Show(v);
                (allFar ? chunk.farUsedAt : chunk.nearUsedAt) = frame;
                LastCombinedSources += static_cast<int32_t>(chunk.sources.size());
                LastDrawnChunks += 1;
                continue;
            }
        }
        // Reached for mixed or partly visible chunks, and for whole chunks whose combined mesh is
        // not built yet. Near sources, and far ones without a distant visual, keep their own
        // renderer.
        for (const Source& s : chunk.sources) {
            if (!s.distantRenderer.get() || !s.eligible || !s.useFar) continue;
            Suppress(s.renderer);
            Show(s.distantRenderer);
            LastIndividualFarSources += 1;
        }
    }
}

void RoomSchoolRenderChunks::reflect(Reflect<RoomSchoolRenderChunks>& r) {
    r.order(2000)
        .field("visibility", &RoomSchoolRenderChunks::visibility)
        .field("chunks", &RoomSchoolRenderChunks::chunks)
        .field("nearDistance", &RoomSchoolRenderChunks::nearDistance)
        .field("cacheMegabytes", &RoomSchoolRenderChunks::cacheMegabytes)
        .field("LastCombinedSources", &RoomSchoolRenderChunks::LastCombinedSources)
        .field("LastDrawnChunks", &RoomSchoolRenderChunks::LastDrawnChunks)
        .field("LastIndividualFarSources", &RoomSchoolRenderChunks::LastIndividualFarSources)
        .field("ReadyChunks", &RoomSchoolRenderChunks::ReadyChunks)
        .field("CachedMeshBytes", &RoomSchoolRenderChunks::CachedMeshBytes)
        .field("PreparationMilliseconds", &RoomSchoolRenderChunks::PreparationMilliseconds);
}

}  // namespace hn
