/*
 * Opens the door on a mouse press or a new touch and shuts it again from a coroutine. update()
 * passes each press to pointerOnDoor(), which casts a ray from the main camera, and a hit leads to
 * tap(). canOpen links tap() and shut(): the first clears it, the second sets it again after the
 * wait.
 */
#include "game/night/door_gloam.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr double kOpenSeconds = 2;
}

void DoorGloam::update() {
    // Returning after a tap limits the door to one per frame, even when a finger is reported both
    // as mouse and as touch.
    if (Input::getMouseButtonDown(0) && pointerOnDoor(Input::mousePosition(), kMousePointerId)) {
        tap();
        return;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        if (t.phase == TouchPhase::Began && pointerOnDoor(t.position, t.fingerId)) {
            tap();
            return;
        }
    }
}

bool DoorGloam::pointerOnDoor(Vec2 screen, int pointerId) const {
    // A press on a button drawn over the door belongs to the button.
    if (EventSystem* ui = EventSystem::current(); ui && ui->isPointerOverGameObject(pointerId)) return false;
    Camera* view = Camera::main();
    if (!view) return false;
    RaycastHit hit;
    if (!Physics::raycast(view->screenPointToRay(screen), hit)) return false;
    GameObject* touched = hit.gameObject();
    // The collider may sit on the door's object or on any object below it, such as a moving leaf.
    return touched && (touched == &gameObject() || touched->transform().isChildOf(&transform()));
}

void DoorGloam::tap() {
    if (!canOpen) return;
    // Cleared before shut() starts, so only one shutting coroutine is pending at a time.
    canOpen = false;
    if (Animator* a = doorAnim.get()) a->setBool("opened", true);
    if (AudioSource* s = getComponent<AudioSource>()) s->play();
    setActive(pods, false);
    startRoutine(shut());
}

Routine DoorGloam::shut() {
    co_await WaitForSeconds(kOpenSeconds);
    canOpen = true;
    if (AudioSource* s = getComponent<AudioSource>()) s->play();
    if (Animator* a = doorAnim.get()) a->setBool("opened", false);
}

void DoorGloam::reflect(Reflect<DoorGloam>& r) {
    r.field("doorAnim", &DoorGloam::doorAnim)
        .field("pods", &DoorGloam::pods)
        .field("canOpen", &DoorGloam::canOpen)
        .method("tap", &DoorGloam::tap);
}

}  // namespace hn
