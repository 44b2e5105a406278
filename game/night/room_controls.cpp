/*
 * Turns button presses into a seat position and moves the view after it. The handlers only change
 * `camPos`; fixedUpdate() maps it to a view point and glides there over many steps. Turns pass
 * through the shared lock and then refresh the buttons with chekPos(), while the television
 * handlers skip both and invoke their event lists instead.
 */
#include "game/night/room_controls.h"

#include "game/night/look_timer.h"
#include "game/night/night_hooks.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr int kFoodSlots = 6;  // slots 0 to 5 of the inventory may be thrown
}

// Both -2 and 2 are the back view, reached by two left or two right turns, so they share view
// point 2.
int RoomControls::waypointOf(int camPos) {
    switch (camPos) {
        case -2:
            return 2;
        case -1:
            return 3;
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 4;
        default:
            return -1;
    }
}

// The position moves at a constant pace, but the rotation covers a fraction of what remains and so
// slows down: with a step of 0.1, a 90 degree turn advances 9 degrees, then 8.1.
void glideTowards(Transform& view, const Transform& target, float step) {
    view.setPosition(moveTowards(view.position(), target.position(), step));
    view.setRotation(Quat::slerp(view.rotation(), target.rotation(), step));
}

void RoomControls::fixedUpdate() {
    // A position without a view point leaves `camposNew` alone, so the view keeps gliding to the
    // last valid one.
    if (int w = waypointOf(camPos); w >= 0) camposNew = w;
    if (Transform* target = at(waypoints, camposNew)) glideTowards(transform(), *target, speed);
}

void RoomControls::OnLeftButtonClick() {
    if (turnLocked()) return;
    beginTurnLock();
    camPos = turnedLeft(camPos);
    chekPos();
}

void RoomControls::OnRightButtonClick() {
    if (turnLocked()) return;
    beginTurnLock();
    camPos = turnedRight(camPos);
    chekPos();
}

// Must run after `camPos` has changed. Away from the front, the throw button appears only for a
// selected slot from 0 to 5; with -1 its state is left as it was.
void RoomControls::chekPos() {
    bool front = camPos == 0;
    setActive(pirogButton, !front);
    setActive(camButton, front);
    setActive(handObject, !front);
    if (front) {
        NightHooks::setThrowButton(false);
    } else if (int food = NightHooks::currentFood(); food >= 0 && food < kFoodSlots) {
        NightHooks::setThrowButton(true);
    }
}

void RoomControls::OnOpenTVClick() {
    camPos = 4;
    onTVOpen.invoke();
}

void RoomControls::OnCloseTVClick() {
    camPos = 0;
    onTVClose.invoke();
}

void RoomControls::reflect(Reflect<RoomControls>& r) {
    r.field("camPos", &RoomControls::camPos)
        .field("camposNew", &RoomControls::camposNew)
        .field("speed", &RoomControls::speed)
        .field("waypoints", &RoomControls::waypoints)
        .field("camButton", &RoomControls::camButton)
        .field("pirogButton", &RoomControls::pirogButton)
        .field("handObject", &RoomControls::handObject)
        .field("onTVOpen", &RoomControls::onTVOpen)
        .field("onTVClose", &RoomControls::onTVClose)
        .method("OnLeftButtonClick", &RoomControls::OnLeftButtonClick)
        .method("OnRightButtonClick", &RoomControls::OnRightButtonClick)
        .method("OnOpenTVClick", &RoomControls::OnOpenTVClick)
        .method("OnCloseTVClick", &RoomControls::OnCloseTVClick);
}

}  // namespace hn
