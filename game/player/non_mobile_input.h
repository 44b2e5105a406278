#pragma once
// The kit rig's desktop input holder, here only the keeper of the look sensitivity slider and of the
// sensitivity it stores (times 50/3; nothing reads that copy).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class CameraLook;
class MovementController;
class Image;
class Slider;

class nonMobileInput : public Component {
public:
    Vec2 _Sensitivity{50, 50};  ///< the stored sensitivity times 50/3, both axes
    Ref<Slider> slider_sens;    ///< the look sensitivity slider
    Ref<MovementController> movementController;
    Ref<CameraLook> cameraLook;

    float Sensitivity_X() const { return _Sensitivity.x; }
    float Sensitivity_Y() const { return _Sensitivity.y; }
    void setSensitivity_X(float v) { _Sensitivity.x = v * 50.0f / 3.0f; }
    void setSensitivity_Y(float v) { _Sensitivity.y = v * 50.0f / 3.0f; }

    /// `_Sensitivity` = valueSens × 50/3; stored as "sens"; the slider shows it.
    void changeSens(float valueSens);

    void start() override;
    static void reflect(Reflect<nonMobileInput>& r);
};

/// The kit rig's stamina bar, drained and refilled by the movement controller every physics step.
class StaminScr : public Component {
public:
    static inline Ref<StaminScr> instance;
    Ref<Image> staminaImage;        ///< the bar; its fill is the stamina
    float staminaSpeed = 0.0001f;   ///< fill drained per physics step while sprint is held

    void awake() override { instance = self<StaminScr>(); }
    static void reflect(Reflect<StaminScr>& r);
};

}  // namespace hn
