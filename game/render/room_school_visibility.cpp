/*
 * Hides props that precomputed data lists as hidden from the camera's position, and shows them
 * again afterwards. Apply finds the coarse cell around the camera, prefers a matching local
 * refinement, checks that the blockers still stand where the data expects them, and then forces
 * the listed targets off. update() works ahead of it, deciding a few targets at a time which of
 * them may use the finer sets; the others fall back on the coarse cell. changed_ records what was
 * switched off, so that Restore reverts exactly that.
 */
#include "game/render/room_school_visibility.h"

#include <typeindex>
#include <unordered_set>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_names.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/lod_group.h"
#include "game/render/engine_types.h"

namespace hn {

using render_util::drawable;

namespace {
// The shaders whose output depends on nothing but the mesh, its material and lights: the pipeline's lit,
// simple-lit and unlit shaders and the built-in standard, legacy diffuse and mobile diffuse shaders.
constexpr const char* kPlainShaders[] = {"Render Pipeline/Lit", "Render Pipeline/Simple Lit",
                                         "Render Pipeline/Unlit", "Standard",
                                         "Legacy Shaders/Diffuse", "Mobile/Diffuse"};

template <class T>
bool onSelfOrAncestor(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<T>()) return true;
    return false;
}
}  // namespace

void RoomSchoolVisibility::onEnable() {
    // Forgets earlier verdicts, so update() checks the targets again from the first one.
    refinementEligible_.clear();
    hasEligible_ = false;
    refinementPrepared_ = 0;
    hook_.registerOn([this](Camera& c) { Apply(&c); }, [this] { Restore(); });
}

void RoomSchoolVisibility::onDisable() {
    LastStatus = VisibilityStatus::Disabled;
    hook_.unregister();
    Restore();
}

void RoomSchoolVisibility::update() {
    if (!render_util::gamePlaying()) return;
    const size_t n = targets.size();
    if (!hasEligible_ || refinementEligible_.size() != n) {
        refinementEligible_.assign(n, false);
        hasEligible_ = true;
        refinementPrepared_ = 0;
    }
    // Spreads the hierarchy walks over several updates: 200 targets are done after four (64, 128,
    // 192, 200). A verdict is then kept until the component is enabled again or the number of
    // targets changes.
    const size_t end = std::min(static_cast<size_t>(refinementPrepared_) + 64, n);
    for (size_t k = static_cast<size_t>(refinementPrepared_); k < end; ++k) {
        refinementEligible_[k] = SafeToRefine(targets[k].get());
        refinementPrepared_ = static_cast<int32_t>(k + 1);
    }
}

bool RoomSchoolVisibility::Unmoved(const Transform& t, const Mat4& baked) {
    return render_util::sameMatrix(t.localToWorldMatrix(), baked);
}

bool RoomSchoolVisibility::rendererCompanion(const Component& c) {
    return TypeNames::nameOf(typeid(c)) == "falseObjectTime" || engine_types::isEngineType(typeid(c));
}

// Answers true only if nothing found on the renderer or its ancestors could move it or alter how
// it is drawn. Any doubt gives false, which merely costs the finer set, since Apply then uses the
// coarse one.
bool RoomSchoolVisibility::SafeToRefine(const MeshRenderer* r) {
    if (!r) return false;
    if (r->additionalVertexStreams) return false;
    if (r->hasPropertyBlock()) return false;
    const GameObject& o = r->gameObject();
    if (onSelfOrAncestor<Animator>(o) || onSelfOrAncestor<Animation>(o) || onSelfOrAncestor<Rigidbody>(o) ||
        onSelfOrAncestor<LODGroup>(o))
        return false;
    // One unrecognised component on any ancestor is enough to refuse, since it might change the
    // object at run time.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c && !rendererCompanion(*c)) return false;
    // Rules out null materials for the whole list first, as the loops below dereference them
    // unchecked.
    for (const auto& m : r->sharedMaterials)
        if (!m || m->shader().empty()) return false;
    for (const auto& m : r->sharedMaterials) {
        bool known = false;
        for (const char* s : kPlainShaders) known = known || m->shader() == s;
        if (!known) return false;
    }
    for (const auto& m : r->sharedMaterials)
        if (m->hasProperty("_ZTest")) {
            int z = m->getInt("_ZTest");
            if (z != 4 && z != 2) return false;
        }
    return true;
}

void RoomSchoolVisibility::Apply(Camera* camera) {
    Restore();
    // Leaves before the statistics are reset, so they go on describing the last game camera. A
    // null camera passes this test and ends as UnsupportedCamera.
    if (camera && !render_util::isGameCamera(*camera)) return;
    LastHiddenCount = 0;
    UsedRefinement = false;
    // The status is set to the reason for failure before each stage, so that an early return
    // leaves the right one behind.
    LastStatus = VisibilityStatus::UnsupportedCamera;
    LastGameCamera = camera;
    LastInvalidBlocker.reset();
    // Written as !(value <= limit) so that a NaN is rejected as well.
    if (!render_util::gamePlaying() || !camera || camera->orthographic || camera->stereoEnabled ||
        camera->usePhysicalProperties || !(camera->nearClipPlane <= 0.3f) || !(camera->fieldOfView <= 90) ||
        !(camera->aspect() <= 2.5f))
        return;

    LastStatus = VisibilityStatus::InvalidData;
    const RoomSchoolVisibilityData* d = data.get();
    // Recorded matrices are matched to targets and blockers by index, so differing lengths make
    // the data unusable.
    if (!d || !d->cells || !d->minY || !d->targetTransforms || !d->blockerTransforms ||
        d->targetTransforms->size() != targets.size() || d->blockerTransforms->size() != blockers.size() ||
        !d->geometryValid())
        return;

    LastStatus = VisibilityStatus::OutsideVolume;
    const Vec3 p = camera->transform().position();
    const int64_t coarse = d->coarseIndex(p);
    if (coarse < 0) return;
    const std::optional<RoomSchoolVisibilityData::Cell>& base = (*d->cells)[static_cast<size_t>(coarse)];
    const size_t T = targets.size();
    if (changed_.capacity() < T) changed_.reserve(T);  // never grows while a camera is handled

    const RoomSchoolVisibilityData::Cell* chosen = nullptr;
    if (useLocalRefinements && d->refinements) {
        // The first refinement in list order that suits the lens, contains the position and covers
        // all targets wins.
        for (const auto& ref : *d->refinements) {
            if (!ref) continue;
            if (!(camera->fieldOfView <= ref->maxFieldOfView) || !(camera->nearClipPlane <= ref->maxNearClip) ||
                !(camera->aspect() <= ref->maxAspect))
                continue;
            const int64_t j = ref->cellIndex(p);
            if (j < 0) continue;
            const auto& cell = (*ref->cells)[static_cast<size_t>(j)];
            if (!cell || !cell->covers(T)) continue;
            chosen = &*cell;
            UsedRefinement = true;
            break;
        }
    }
    if (!chosen) {
        if (!base || !base->hidden) return;
        chosen = &*base;
        if (!chosen->covers(T)) return;
    }

    // The hidden sets hold only while every blocker is in place, so a single missing, undrawable
    // or moved one cancels hiding for this camera. Restore has already run, so nothing stays
    // hidden.
    for (size_t j = 0; j < blockers.size(); ++j) {
        MeshRenderer* b = blockers[j].get();
        if (!b || !drawable(*b) || !Unmoved(b->transform(), (*d->blockerTransforms)[j])) {
            LastStatus = VisibilityStatus::ChangedBlocker;
            LastInvalidBlocker = blockers[j];
            return;
        }
    }

    // Only targets whose bit is set in the chosen set, or with a refinement in the coarse one, can be hidden:
    // whole bytes with neither are passed over.
    const std::vector<uint8_t>& chosenBits = *chosen->hidden;
    const std::vector<uint8_t>* baseBits = UsedRefinement && base && base->covers(T) ? &*base->hidden : nullptr;
    for (size_t k = 0; k < T; ++k) {
        if (k % 8 == 0) {
            const uint8_t any = static_cast<uint8_t>(chosenBits[k / 8] | (baseBits ? (*baseBits)[k / 8] : 0));
            if (any == 0) {
                // Together with the loop's own increment this moves on by eight, for example from
                // target 16 to 24.
                k += 7;
                continue;
            }
        }
        const RoomSchoolVisibilityData::Cell* set = chosen;
        // Targets not yet checked or refused by SafeToRefine use the coarse cell: with 64
        // prepared, target 70 does. Without a coarse cell they stay visible.
        if (UsedRefinement && !(static_cast<int64_t>(k) < refinementPrepared_ && k < refinementEligible_.size() &&
                                refinementEligible_[k]))
            set = base ? &*base : nullptr;
        if (!set || !set->covers(T) || !set->has(k)) continue;
        MeshRenderer* t = targets[k].get();
        // A renderer that something else has forced off must not enter changed_, or Restore would
        // switch it on.
        if (!t || !drawable(*t) || t->forceRenderingOff) continue;
        // A moved target only loses its own hiding, whereas a moved blocker stops the whole pass.
        if (!Unmoved(t->transform(), (*d->targetTransforms)[k])) continue;
        t->forceRenderingOff = true;
        changed_.push_back(targets[k]);
    }
    LastStatus = VisibilityStatus::Applied;
    LastHiddenCount = static_cast<int32_t>(changed_.size());
}

void RoomSchoolVisibility::Restore() {
    for (const Ref<MeshRenderer>& ref : changed_)
        if (MeshRenderer* r = ref.get()) r->forceRenderingOff = false;
    changed_.clear();
}

void RoomSchoolVisibility::reflect(Reflect<RoomSchoolVisibility>& r) {
    r.field("data", &RoomSchoolVisibility::data)
        .field("useLocalRefinements", &RoomSchoolVisibility::useLocalRefinements)
        .field("targets", &RoomSchoolVisibility::targets)
        .field("blockers", &RoomSchoolVisibility::blockers)
        .field("LastHiddenCount", &RoomSchoolVisibility::LastHiddenCount)
        .field("UsedRefinement", &RoomSchoolVisibility::UsedRefinement)
        .field("LastStatus", &RoomSchoolVisibility::LastStatus)
        .field("LastGameCamera", &RoomSchoolVisibility::LastGameCamera)
        .field("LastInvalidBlocker", &RoomSchoolVisibility::LastInvalidBlocker);
}

}  // namespace hn
