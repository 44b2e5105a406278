/*
 * Runs the seat's turns with the position rules and glide step borrowed from RoomControls, so a
 * change to those affects both. A press changes `camPos` at once, and update() brings the view
 * after it.
 */
#include "game/night/room_controls_new.h"

#include "game/night/look_timer.h"
#include "game/night/night_objects.h"
#include "game/night/room_controls.h"

namespace hn {

void RoomControlsNEW::update() {
    if (int w = RoomControls::waypointOf(camPos); w >= 0) camposNew_ = w;
    if (Transform* target = at(waypoints, camposNew_)) glideTowards(transform(), *target, speed);
}

// The lock is shared with RoomControls, so a turn made there also blocks this one. Without a
// lookTimer, every press turns. Four left presses from the front give -1, -2, 1 and 0.
void RoomControlsNEW::OnLeftButtonClick() {
    if (turnLocked()) return;
    beginTurnLock();
    camPos = RoomControls::turnedLeft(camPos);
}

void RoomControlsNEW::OnRightButtonClick() {
    if (turnLocked()) return;
    beginTurnLock();
    camPos = RoomControls::turnedRight(camPos);
}

void RoomControlsNEW::reflect(Reflect<RoomControlsNEW>& r) {
    r.field("camPos", &RoomControlsNEW::camPos)
        .field("speed", &RoomControlsNEW::speed)
        .field("waypoints", &RoomControlsNEW::waypoints)
        .method("OnLeftButtonClick", &RoomControlsNEW::OnLeftButtonClick)
        .method("OnRightButtonClick", &RoomControlsNEW::OnRightButtonClick);
}

}  // namespace hn
