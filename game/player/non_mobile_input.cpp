/*
 * Loads the stored look sensitivity at start and passes it through changeSens, which sets the
 * scaled copy, the preference and the slider in one go, so the three agree after each call.
 */
#include "game/player/non_mobile_input.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/player/camera_look.h"
#include "game/player/movement_controller.h"
#include "game/player/stored_sens.h"

namespace hn {

void nonMobileInput::start() {
    if (!Camera::main()) Log::error("Can't find any main camera in scene!\n(Set your camera tag as MainCamera)");
    movementController = getComponent<MovementController>();
    cameraLook = getComponent<CameraLook>();
    // A missing or non-finite "sens" loads as 7, and changeSens writes that back, so the key holds
    // a usable number afterwards.
    changeSens(storedSens("sens", 7.0f));
}

void nonMobileInput::changeSens(float valueSens) {
    // Both axes get the same value: 7 becomes 7 × 50/3, about 116.7.
    _Sensitivity = Vec2{valueSens, valueSens} * (50.0f / 3.0f);
    PlayerPrefs::setFloat("sens", valueSens);
    if (Slider* s = slider_sens.get()) s->setValue(valueSens);
}

void nonMobileInput::reflect(Reflect<nonMobileInput>& r) {
    r.field("_Sensitivity", &nonMobileInput::_Sensitivity)
        .field("slider_sens", &nonMobileInput::slider_sens)
        .field("movementController", &nonMobileInput::movementController)
        .field("cameraLook", &nonMobileInput::cameraLook)
        .method("changeSens", &nonMobileInput::changeSens);
}

void StaminScr::reflect(Reflect<StaminScr>& r) {
    r.field("staminaImage", &StaminScr::staminaImage).field("staminaSpeed", &StaminScr::staminaSpeed);
}

}  // namespace hn
