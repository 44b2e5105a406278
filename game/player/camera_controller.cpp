/*
 * The panel records which finger pressed it, and the camera looks that finger up among the current
 * touches on every update. Its movement becomes yaw on the player body and pitch on this object's
 * own transform.
 */
#include "game/player/camera_controller.h"

#include <algorithm>

#include "engine/input/input.h"

namespace hn {

void CameraControllerPanel::onPointerDown(PointerEventData& e) {
    // A press whose topmost object is something else, such as a child of the panel, does not start
    // a look.
    if (e.pointerCurrentRaycast.gameObject.get() != &gameObject()) return;
    pressed = true;
    fingerId = e.pointerId;
}

void CameraControllerPanel::reflect(Reflect<CameraControllerPanel>& r) {
    r.field("pressed", &CameraControllerPanel::pressed).field("fingerId", &CameraControllerPanel::fingerId);
}

void CameraController::update() {
    float dx = 0, dy = 0;
    CameraControllerPanel* panel = cameraControllerPanel.get();
    if (panel && panel->pressed) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::getTouch(i);
            if (t.fingerId != panel->fingerId) continue;
            if (t.phase == TouchPhase::Moved) {
                dx = t.deltaPosition.x * sensitivityPanelRotate;
                dy = t.deltaPosition.y * sensitivityPanelRotate;
            }
            break;
        }
    }
    if (GameObject* body = player.get()) body->transform().rotate({0, dx * sensitivity, 0});
    // Pitch is accumulated and clamped before use, so it cannot run past the limit: at sensitivity
    // 2, a dy of 10 takes -70 to -90, which is stored as -80.
    rotationX = std::clamp(rotationX - dy * sensitivity, -maxYAngle, maxYAngle);
    transform().setLocalRotation(Quat::euler({rotationX, 0, 0}));
}

void CameraController::reflect(Reflect<CameraController>& r) {
    r.field("sensitivity", &CameraController::sensitivity)
        .field("player", &CameraController::player)
        .field("sensitivityPanelRotate", &CameraController::sensitivityPanelRotate)
        .field("maxYAngle", &CameraController::maxYAngle)
        .field("cameraControllerPanel", &CameraController::cameraControllerPanel)
        .field("rotationX", &CameraController::rotationX);
}

}  // namespace hn
