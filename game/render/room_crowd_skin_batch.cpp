/*
 * Merges several skinned meshes into one child renderer and switches between it and the sources.
 * onEnable() starts a countdown, update() ends it with a single Build(), and lateUpdate() runs
 * Check() for as long as a merged renderer exists. Build() records the sources' flags, their
 * meshes and the animators' culling modes; Check() and onDisable() use those records to hand
 * control back. The records run parallel to sources and animators_ by index, so they are filled
 * together and cleared together in Forget().
 */
#include "game/render/room_crowd_skin_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/render/render_hook.h"

namespace hn {

namespace {

// Very short vectors become zero instead of being divided by a length near 0, as when a source is
// scaled flat.
Vec3 normalisedOrZero(Vec3 v) {
    const float len = v.length();
    return len > 0.00001f ? v * (1.0f / len) : Vec3{};
}

}  // namespace

void RoomCrowdSkinBatch::onEnable() {
    // An existing merge or a running countdown is kept, so a repeated enable does not restart it.
    if (combined_.get() || building_) return;
    building_ = true;
    enabledFrame_ = Time::frameCount();
    // A negative warm-up builds at once, inside the enable; 0 or more leaves the work to update().
    if (warmupFrames < 0) {
        Build();
        building_ = false;
    }
}

void RoomCrowdSkinBatch::update() {
    if (!building_) return;
    // Waits warmupFrames + 1 frames after the enable.
    if (Time::frameCount() - enabledFrame_ <= warmupFrames) return;
    Build();
    // Cleared even when Build() gave up, so a merge that fails is not retried until the next
    // enable.
    building_ = false;
}

// All or nothing: the sources are checked first and merged into local arrays, and the members
// change only at the end. An early return leaves combined_ empty, so the late step does nothing
// and the sources keep drawing themselves.
void RoomCrowdSkinBatch::Build() {
    if (sources.size() < 2) return;
    const SkinnedMeshRenderer* first = sources[0].get();
    const std::shared_ptr<MaterialAsset> material = first ? first->sharedMaterial() : nullptr;
    for (const Ref<SkinnedMeshRenderer>& ref : sources) {
        const SkinnedMeshRenderer* s = ref.get();
        if (!s || !s->sharedMesh) return;
        const Mesh& m = *s->sharedMesh;
        if (!m.isReadable() || m.subMeshCount() != 1 || m.blendShapeCount() != 0) return;
        // The result has one submesh and one material slot, so each source must use the very same
        // material instance.
        if (s->sharedMaterials.size() != 1 || !material || s->sharedMaterials[0] != material) return;
        const size_t n = m.vertices().size();
        // The merge loop reads these arrays with one shared vertex index, so their lengths must
        // agree.
        if (m.boneWeights().size() != n || m.normals().size() != n || m.uv().size() != n) return;
        // A bind pose per bone, and every weight naming one of them: else the merge would skin garbage.
        if (m.bindposes().size() != s->bones.size()) return;
        for (const BoneWeight& w : m.boneWeights())
            for (int k = 0; k < 4; ++k)
                if (w.boneIndex[k] >= s->bones.size()) return;
    }

    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<Mat4> bindposes;
    std::vector<Ref<Transform>> bones;
    std::vector<uint32_t> triangles;
    std::vector<Ref<Animator>> animators;
    // Merged vertices are stored in this object's space, which is also the child's space because
    // its local transform is identity.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    for (const Ref<SkinnedMeshRenderer>& ref : sources) {
        const SkinnedMeshRenderer& s = *ref.get();
        const Mesh& m = *s.sharedMesh;
        const Mat4 M = toLocal * s.transform().localToWorldMatrix();
        const Mat4 Minv = M.inverse();
        // A negative determinant means the matrix mirrors, which reverses triangle winding. With
        // scale (-1, 1, 1) the determinant is -1, and triangle 0, 1, 2 is written as 0, 2, 1 to
        // face the same way again.
        const bool mirrored = render_util::determinant3(M) < 0;
        const uint32_t vertexBase = static_cast<uint32_t>(positions.size());
        const size_t boneBase = bones.size();
        for (size_t v = 0; v < m.vertices().size(); ++v) {
            positions.push_back(M.transformPoint(m.vertices()[v]));
            normals.push_back(normalisedOrZero(M.transformVector(m.normals()[v])));
            uvs.push_back(m.uv()[v]);
            BoneWeight w = m.boneWeights()[v];
            // Shifts indices past the bones already merged: after a source with 20 bones, index 3
            // becomes 23. The 16-bit cast could wrap only with far more than kMaxBones bones, and
            // such a merge is discarded below.
            for (int k = 0; k < 4; ++k) w.boneIndex[k] = static_cast<uint16_t>(w.boneIndex[k] + boneBase);
            weights.push_back(w);
        }
        const std::vector<uint32_t> tris = m.getTriangles(0);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            triangles.push_back(tris[t] + vertexBase);
            triangles.push_back(tris[t + (mirrored ? 2 : 1)] + vertexBase);
            triangles.push_back(tris[t + (mirrored ? 1 : 2)] + vertexBase);
        }
        // Cancels the move into merged space: a vertex is now M * v, and b * Minv * M * v = b * v,
        // so each bone receives the same input as before.
        for (const Mat4& b : m.bindposes()) bindposes.push_back(b * Minv);
        bones.insert(bones.end(), s.bones.begin(), s.bones.end());
        if (Animator* a = s.gameObject().getComponentInParent<Animator>()) {
            // Characters made of several sources share an animator; listing it once gives it one
            // saved culling mode.
            const bool known = std::any_of(animators.begin(), animators.end(),
                                           [a](const Ref<Animator>& x) { return x.get() == a; });
            if (!known) animators.emplace_back(a);
        }
    }
    // Checked before the child object is created, so an oversized crowd leaves nothing to tidy up.
    if (positions.size() > static_cast<size_t>(kMaxVertices) || bones.size() > static_cast<size_t>(kMaxBones))
        return;

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Transient crowd skin batch";
    mesh->setVertices(std::move(positions));
    mesh->setNormals(std::move(normals));
    mesh->setUVs(std::move(uvs));
    mesh->setBoneWeights(std::move(weights));
    mesh->setBindposes(std::move(bindposes));
    mesh->setTriangles(std::move(triangles), 0);

    GameObject* o = createObject("Combined crowd visual", &transform());
    o->setLayer(first->gameObject().layer());
    o->transform().setLocalPosition(Vec3{});
    o->transform().setLocalRotation(Quat{});
    o->transform().setLocalScale(Vec3::one());
    auto* r = o->addComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->sharedMaterials = {material};
    r->bones = std::move(bones);
    r->rootBone = Ref<Transform>(&transform());
    r->quality = first->quality;
    r->shadowCastingMode = first->shadowCastingMode;
    r->receiveShadows = first->receiveShadows;
    r->lightProbeUsage = first->lightProbeUsage;
    r->reflectionProbeUsage = first->reflectionProbeUsage;
    r->renderingLayerMask = first->renderingLayerMask;
    r->skinnedMotionVectors = first->skinnedMotionVectors;
    // Check() supplies the bounds from the sources instead.
    r->updateWhenOffscreen = false;

    oldForced_.clear();
    expectedMeshes_.clear();
    for (const Ref<SkinnedMeshRenderer>& ref : sources) {
        oldForced_.push_back(ref.get()->forceRenderingOff);
        // Kept only for comparing addresses; the pointers are not dereferenced.
        expectedMeshes_.push_back(ref.get()->sharedMesh.get());
    }
    animators_ = std::move(animators);
    oldCulling_.clear();
    for (const Ref<Animator>& a : animators_) oldCulling_.push_back(a.get()->cullingMode);
    mesh->uploadMeshData(true);
    // Starts hidden; the next Check() decides whether it may replace the sources.
    r->setEnabled(false);
    combined_ = Ref<SkinnedMeshRenderer>(r);
    mesh_ = std::move(mesh);
}

void RoomCrowdSkinBatch::lateUpdate() {
    if (combined_.get()) Check();
}

void RoomCrowdSkinBatch::Check() {
    SkinnedMeshRenderer* merged = combined_.get();
    // A changed number of sources makes the merge invalid, and the loop stops at the first source
    // that fails.
    bool valid = sources.size() == oldForced_.size();
    for (size_t k = 0; valid && k < sources.size(); ++k) {
        const SkinnedMeshRenderer* s = sources[k].get();
        // A source that was already forced off when merged keeps the merged renderer hidden. The
        // live flag is not tested, since this method sets it itself.
        valid = s && s->enabled() && s->gameObject().activeInHierarchy() && !oldForced_[k] &&
                s->sharedMesh.get() == expectedMeshes_[k] && s->sharedMaterial() == merged->sharedMaterial();
    }
    if (valid) {
        bool any = false;
        Bounds u;
        for (const Ref<SkinnedMeshRenderer>& ref : sources) {
            const Bounds b = ref.get()->bounds();
            // Starts from the first source's box, so the default box does not stretch the union.
            if (!any) u = b;
            any = true;
            u.encapsulate(b.min());
            u.encapsulate(b.max());
        }
        const Mat4 toLocal = transform().worldToLocalMatrix();
        const Vec3 c = toLocal.transformPoint(u.center);
        const Vec3 ax = toLocal.transformVector({u.extents.x, 0, 0});
        const Vec3 ay = toLocal.transformVector({0, u.extents.y, 0});
        const Vec3 az = toLocal.transformVector({0, 0, u.extents.z});
        // Summing absolute values gives the axis-aligned box around the transformed one. With a
        // quarter turn about Y and no scaling, extents (3, 1, 2) become (2, 1, 3).
        const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                     std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        merged->setLocalBounds({c, e});
    }
    if (merged->enabled() != valid) merged->setEnabled(valid);
    // Exactly one side draws: sources are forced off while the merge is valid, otherwise they get
    // their recorded flag back.
    for (size_t k = 0; k < sources.size() && k < oldForced_.size(); ++k)
        if (SkinnedMeshRenderer* s = sources[k].get()) s->forceRenderingOff = valid ? true : oldForced_[k] != 0;
    // The merged mesh still follows the sources' skeletons, so these must keep animating although
    // their own renderers are off.
    for (size_t a = 0; a < animators_.size(); ++a)
        if (Animator* an = animators_[a].get())
            an->cullingMode = valid ? AnimatorCullingMode::AlwaysAnimate : oldCulling_[a];
}

bool RoomCrowdSkinBatch::Shown() const {
    const SkinnedMeshRenderer* r = combined_.get();
    return r && r->enabled();
}

// Drops the merge without restoring sources or animators; a caller that wants them restored must
// do so first.
void RoomCrowdSkinBatch::Forget() {
    if (GameObject* o = combined_.get() ? &combined_.get()->gameObject() : nullptr) destroy(o);
    combined_ = {};
    mesh_.reset();
    oldForced_.clear();
    expectedMeshes_.clear();
    animators_.clear();
    oldCulling_.clear();
}

void RoomCrowdSkinBatch::onDisable() {
    building_ = false;
    if (SkinnedMeshRenderer* r = combined_.get()) r->setEnabled(false);
    // Has to come before Forget(), which clears the recorded values read here.
    for (size_t k = 0; k < sources.size() && k < oldForced_.size(); ++k)
        if (SkinnedMeshRenderer* s = sources[k].get()) s->forceRenderingOff = oldForced_[k] != 0;
    for (size_t a = 0; a < animators_.size(); ++a)
        if (Animator* an = animators_[a].get()) an->cullingMode = oldCulling_[a];
    Forget();
}

void RoomCrowdSkinBatch::onDestroy() { Forget(); }

void RoomCrowdSkinBatch::reflect(Reflect<RoomCrowdSkinBatch>& r) {
    r.order(1000).field("sources", &RoomCrowdSkinBatch::sources).field("warmupFrames", &RoomCrowdSkinBatch::warmupFrames);
}

}  // namespace hn
