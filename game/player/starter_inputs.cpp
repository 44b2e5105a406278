/*
 * Merges the stick, the sprint button and the keyboard into the public input values once per
 * frame. StickOutput feeds the sticks in, and Shift also drives the scene's Stamina.
 */
#include "game/player/starter_inputs.h"

#include "engine/input/input.h"
#include "game/player/stamina.h"

namespace hn {

namespace {
float axis(Key plus, Key plusAlt, Key minus, Key minusAlt) {
    // Opposite keys cancel to 0, and both keys of one direction still give 1.
    return (Input::getKey(plus) || Input::getKey(plusAlt) ? 1.0f : 0.0f) -
           (Input::getKey(minus) || Input::getKey(minusAlt) ? 1.0f : 0.0f);
}
}  // namespace

void StarterInputs::update() {
    Vec2 v = stickMove_ + Vec2{axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down)};
    // W and D together give (1, 1), length 1.41, cut to about (0.71, 0.71); a half-pushed stick
    // keeps its length.
    if (float l = v.length(); l > 1) v = v / l;
    move = v;
    // Shift is the run button: pressed and released like it.
    bool shift = Input::getKey(Key::LeftShift);
    // Acts on changes only, so a held Shift does not press the run button again every frame.
    if (shift != shiftHeld_) {
        shiftHeld_ = shift;
        if (Stamina* s = Stamina::instance.get()) shift ? s->OnPointerDown() : s->OnPointerUP();
    }
    sprint = sprintButton_ || shiftHeld_;
    if (Input::getKeyDown(Key::Space)) jump = true;
}

void StarterInputs::reflect(Reflect<StarterInputs>& r) {
    r.field("move", &StarterInputs::move)
        .field("look", &StarterInputs::look)
        .field("jump", &StarterInputs::jump)
        .field("sprint", &StarterInputs::sprint)
        .field("analogMovement", &StarterInputs::analogMovement)
        .method("VirtualJumpInput", &StarterInputs::VirtualJumpInput)
        .method("VirtualSprintInput", &StarterInputs::VirtualSprintInput);
}

void StickOutput::send(Vec2 v) const {
    StarterInputs* in = target.get();
    if (!in) return;
    if (value == StickValue::Move)
        in->VirtualMoveInput(v);
    else
        in->VirtualLookInput(v);
}

}  // namespace hn
