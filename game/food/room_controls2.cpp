/*
 * Moves the kitchen seat between its views in two halves that share only camPos. A button handler
 * calls goTo, which stores the view and has chekPos switch the buttons at once. The seat follows
 * later, as fixedUpdate glides it towards the waypoint with the same index. Code that sets camPos
 * by another route must also call chekPos, or the previous view's buttons stay up.
 */
#include "game/food/room_controls2.h"

#include "engine/core/transform.h"
#include "game/night/look_timer.h"
#include "game/night/night_objects.h"
#include "game/night/room_controls.h"

namespace hn {

void RoomControls2::goTo(int view) {
    // A press during the lock is dropped, not queued: the view and its buttons stay as they were.
    if (turnLocked()) return;
    beginTurnLock();
    camPos = view;
    chekPos();
}

void RoomControls2::chekPos() {
    // Hiding everything first lets each case name only what it shows. Going from kTable to kTesto,
    // rightButton and buttonsTable go off here and testoButtons comes on below.
    for (const Ref<GameObject>* g :
         {&leftButton, &rightButton, &buttonsKitchen, &buttonsTable, &testoButtons, &zharkaButtons,
          &pelmenButtons, &rezkaButtons, &butterButtons, &chaiButtons})
        setActive(*g, false);
    switch (camPos) {
        case kKitchen:
            setActive(leftButton, true);
            setActive(buttonsKitchen, true);
            break;
        case kTable:
            setActive(rightButton, true);
            setActive(buttonsTable, true);
            break;
        case kTesto:
            setActive(testoButtons, true);
            break;
        case kZharka:
            setActive(zharkaButtons, true);
            break;
        case kPelmen:
            setActive(pelmenButtons, true);
            break;
        case kRezka:
            setActive(rezkaButtons, true);
            break;
        case kButer:
            setActive(butterButtons, true);
            break;
        case kChai:
            setActive(chaiButtons, true);
            break;
        // An index outside the list leaves all the buttons hidden.
        default:
            break;
    }
}

void RoomControls2::fixedUpdate() {
    // Copied before the early return, so it stays current even for a view without a pose.
    camposNew = camPos;
    // A view without a pose (or outside the list) leaves the seat where it is.
    Transform* target = at(waypoints, camPos);
    if (!target) return;
    // No frame time enters here, so the pace of the glide depends on the physics step rate.
    glideTowards(transform(), *target, speed);
}

void RoomControls2::reflect(Reflect<RoomControls2>& r) {
    r.field("camPos", &RoomControls2::camPos)
        .field("camposNew", &RoomControls2::camposNew)
        .field("speed", &RoomControls2::speed)
        .field("waypoints", &RoomControls2::waypoints)
        .field("leftButton", &RoomControls2::leftButton)
        .field("rightButton", &RoomControls2::rightButton)
        .field("buttonsKitchen", &RoomControls2::buttonsKitchen)
        .field("buttonsTable", &RoomControls2::buttonsTable)
        .field("testoButtons", &RoomControls2::testoButtons)
        .field("zharkaButtons", &RoomControls2::zharkaButtons)
        .field("pelmenButtons", &RoomControls2::pelmenButtons)
        .field("rezkaButtons", &RoomControls2::rezkaButtons)
        .field("butterButtons", &RoomControls2::butterButtons)
        .field("chaiButtons", &RoomControls2::chaiButtons)
        .method("OnRightButtonClick", &RoomControls2::OnRightButtonClick)
        .method("OnLeftButtonClick", &RoomControls2::OnLeftButtonClick)
        .method("OnTestoButtonClick", &RoomControls2::OnTestoButtonClick)
        .method("OnSkovorodaButtonClick", &RoomControls2::OnSkovorodaButtonClick)
        .method("OnPelmeniButtonClick", &RoomControls2::OnPelmeniButtonClick)
        .method("OnRezkaButtonClick", &RoomControls2::OnRezkaButtonClick)
        .method("OnButterButtonClick", &RoomControls2::OnButterButtonClick)
        .method("OnChaiButtonClick", &RoomControls2::OnChaiButtonClick);
}

}  // namespace hn
