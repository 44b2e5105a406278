#pragma once
// A simpler drag look: the finger pressed on the panel turns `player` (yaw) and tilts this camera (pitch).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"

namespace hn {

class CameraControllerPanel : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool pressed = false;
    int fingerId = 0;

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData&) override { pressed = false; }
    static void reflect(Reflect<CameraControllerPanel>& r);
};

class CameraController : public Component {
public:
    float sensitivity = 2;             ///< degrees per unit of movement
    Ref<GameObject> player;            ///< the body that is yawed
    float sensitivityPanelRotate = 1;  ///< scales the finger's movement
    float maxYAngle = 80;              ///< degrees
    Ref<CameraControllerPanel> cameraControllerPanel;
    float rotationX = 0;               ///< pitch, degrees

    void update() override;
    static void reflect(Reflect<CameraController>& r);
};

}  // namespace hn
