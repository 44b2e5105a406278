/*
 * Forces off a view's listed renderers while one camera draws. The hook calls Apply() before a
 * camera and Restore() after it; Apply() finds the view by camera and position, checks the
 * blockers, then hides. changed_ holds only what this component forced off, so Restore() can
 * simply clear the flag.
 */
#include "game/render/room_fixed_camera_visibility.h"

#include "engine/core/transform.h"

namespace hn {

using render_util::drawable;

void RoomFixedCameraVisibility::onEnable() {
    hook_.registerOn([this](Camera& c) { Apply(&c); }, [this] { Restore(); });
}

void RoomFixedCameraVisibility::onDisable() {
    // Unhooked first, so no later camera callback can hide something after the restore.
    hook_.unregister();
    Restore();
}

bool RoomFixedCameraVisibility::Unmoved(const HiddenVisual& visual) {
    Renderer* r = visual.renderer.get();
    return r && render_util::sameMatrix(r->transform().localToWorldMatrix(), visual.bakedTransform);
}

void RoomFixedCameraVisibility::Apply(Camera* camera) {
    Restore();
    if (!render_util::gamePlaying() || views.empty() || !camera) return;
    const Vec3 p = camera->transform().position();
    const View* view = nullptr;
    for (const View& v : views) {
        if (v.camera.get() != camera) continue;
        Vec3 d = v.bakedPosition - p;
        // 0.0004 is 0.02 squared: a camera 0.01 away gives 0.0001 and matches, one 0.03 away gives
        // 0.0009 and does not.
        if (dot(d, d) <= 0.0004f) {
            view = &v;
            break;
        }
    }
    if (!view) return;
    if (changed_.capacity() < view->hiddenIndices.size()) changed_.reserve(view->hiddenIndices.size());
    // Scene arrays are always present (an absent field reads as empty), so only the tests below can stop.
    for (const HiddenVisual& b : blockers) {
        // One failing blocker cancels the hiding altogether; nothing has been hidden yet, so
        // nothing needs undoing.
        Renderer* r = b.renderer.get();
        if (!r || !drawable(*r) || !Unmoved(b)) return;
    }
    for (int index : view->hiddenIndices) {
        if (!render_util::inRange(index, visuals.size())) continue;
        const HiddenVisual& v = visuals[static_cast<size_t>(index)];
        Renderer* r = v.renderer.get();
        // Renderers already forced off are skipped and not recorded, otherwise Restore() would
        // switch on something hidden elsewhere.
        if (!r || !drawable(*r) || r->forceRenderingOff || !Unmoved(v)) continue;
        r->forceRenderingOff = true;
        changed_.push_back(v.renderer);
    }
}

void RoomFixedCameraVisibility::Restore() {
    for (const Ref<Renderer>& ref : changed_)
        if (Renderer* r = ref.get()) r->forceRenderingOff = false;
    changed_.clear();
}

void RoomFixedCameraVisibility::reflect(Reflect<RoomFixedCameraVisibility>& r) {
    r.field("views", &RoomFixedCameraVisibility::views)
        .field("visuals", &RoomFixedCameraVisibility::visuals)
        .field("blockers", &RoomFixedCameraVisibility::blockers);
}

}  // namespace hn
