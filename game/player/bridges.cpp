/*
 * Both button bridges poll their input once per update and fire the click handlers of the button
 * they refer to, while the flashlight method flips its light object on each call.
 */
#include "game/player/bridges.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace hn {

void EButton::update() {
    if (!Input::getKeyDown(Key::E)) return;
    if (Button* b = button.get()) b->onClick.invoke();
}

void EButton::reflect(Reflect<EButton>& r) { r.field("button", &EButton::button); }

void Mouse1Button::update() {
    if (!Input::getMouseButtonDown(0) || Input::isMobile()) return;
    if (Button* b = button.get()) b->onClick.invoke();
}

void Mouse1Button::reflect(Reflect<Mouse1Button>& r) { r.field("button", &Mouse1Button::button); }

void FlashLight::flashLight() {
    // The object's own active flag is the only state, so nothing here can disagree with it.
    if (GameObject* l = sLight.get()) l->setActive(!l->activeSelf());
}

void FlashLight::reflect(Reflect<FlashLight>& r) {
    r.field("sLight", &FlashLight::sLight).method("flashLight", &FlashLight::flashLight);
}

}  // namespace hn
