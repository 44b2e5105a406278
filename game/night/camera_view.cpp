/*
 * Keeps the parts of one feed in step with its camera's enabled flag, which is set from outside.
 * update() looks after the shadow object, while light and listener change only when audchek() is
 * called, so code that flips the camera must call it afterwards. For a shown feed audchek() also
 * starts hah(), which may play an ambient clip chosen by CCTV's current level.
 */
#include "game/night/camera_view.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/night/cctv.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr int kQuietClips = 4;  // what a calm enemy (level 1) lets the house play
}

bool CameraView::cameraOn() const {
    hn::Camera* c = camera.get();
    return c && c->enabled();
}

bool CameraView::VarrowVisible() const {
    GameObject* v = varrowObject.get();
    return v && v->activeSelf();
}

void CameraView::VarrowVisible(bool visible) { setActive(varrowObject, visible); }

void CameraView::update() {
    if (GameObject* s = cameraShadow.get(); s && s->activeSelf() != cameraOn()) s->setActive(cameraOn());
}

void CameraView::audchek() {
    if (cameraOn()) {
        if (AudioListener* l = audList.get()) l->setEnabled(true);
        setActive(light, true);
        startRoutine(hah());
    } else {
        setActive(light, false);
        if (AudioListener* l = audList.get()) l->setEnabled(false);
    }
}

Routine CameraView::hah() {
    if (Random::range(0, 10) < 3) co_return;  // three times in ten the house stays quiet
    co_await WaitForSeconds(Random::range(0, 3));
    if (clips.empty()) co_return;
    CCTV* tv = CCTV::instance.get();
    int level = tv ? tv->day : 1;
    int n = static_cast<int>(clips.size());
    int pick = 0;
    // Level 1 draws from at most the first four clips: with 9 clips pick is 0 to 3, with 2 it is 0
    // or 1. Below level 1 pick stays 0. The level is read after the wait, so a hunger change in
    // the meantime counts.
    if (level == 1)
        pick = Random::range(0, std::min(kQuietClips, n));
    else if (level >= 2)
        pick = Random::range(0, n);
    AudioSource* s = audS.get();
    if (!s || !clips[static_cast<size_t>(pick)]) co_return;
    s->clip = clips[static_cast<size_t>(pick)];
    s->play();
}

void CameraView::ChangeVarrowPose() {
    GameObject* v = varrowObject.get();
    // An empty pose list must stop here, as there would be no valid index to draw.
    if (!v || enemyTransforms.empty()) return;
    const VarrowPose& p =
        enemyTransforms[static_cast<size_t>(Random::range(0, static_cast<int>(enemyTransforms.size())))];
    v->transform().setLocalPosition(p.position);
    v->transform().setLocalRotation(p.rotation);
}

void CameraView::reflect(Reflect<CameraView>& r) {
    r.field("camera", &CameraView::camera)
        .field("light", &CameraView::light)
        .field("varrowObject", &CameraView::varrowObject)
        .field("enemyTransforms", &CameraView::enemyTransforms)
        .field("audList", &CameraView::audList)
        .field("cameraShadow", &CameraView::cameraShadow)
        .field("clips", &CameraView::clips)
        .field("audS", &CameraView::audS)
        .method("audchek", &CameraView::audchek)
        .method("ChangeVarrowPose", &CameraView::ChangeVarrowPose);
}

}  // namespace hn
