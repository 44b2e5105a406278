/*
 * Pointer events become movement input for whichever rig is connected. Stick changes from a press,
 * drag, release or disable go through one setter that keeps the stored value, the knob and both
 * outputs in step. A button latches its pressed state, so a press takes effect once and is
 * followed by at most one release.
 */
#include "game/player/controls.h"

#include "engine/ui/rect_transform.h"
#include "game/player/movement_controller.h"

namespace hn {

void MoveStick::onDrag(PointerEventData& e) {
    RectTransform* box = containerRect.get();
    Vec2 local;
    // Testing the range here also protects the division below from zero.
    if (!box || range <= 0 || !box->screenPointToLocalPoint(e.position, local)) return;
    Vec2 v = local / range;
    // Beyond full travel only the direction counts: with range 60, a local point of (90, 120)
    // gives (1.5, 2), length 2.5, and becomes (0.6, 0.8), which puts the knob at (36, 48). Shorter
    // pushes keep their strength.
    if (float l = v.length(); l > 1) v = v / l;
    set(v);
}

void MoveStick::onPointerUp(PointerEventData&) { set({0, 0}); }

void MoveStick::onDisable() {
    // A stick already at rest sends nothing when it is disabled.
    if (value.x != 0 || value.y != 0) set({0, 0});
}

void MoveStick::set(Vec2 v) {
    value = v;
    if (RectTransform* h = handleRect.get()) h->anchoredPosition = v * range;
    if (MovementController* m = movement.get()) m->setJoystick(v);
    output.send(v);
}

void MoveStick::reflect(Reflect<MoveStick>& r) {
    r.field("containerRect", &MoveStick::containerRect)
        .field("handleRect", &MoveStick::handleRect)
        .field("range", &MoveStick::range)
        .field("movement", &MoveStick::movement)
        .field("output", &MoveStick::output)
        .field("value", &MoveStick::value);
}

void ControlButton::onPointerDown(PointerEventData&) {
    // A second finger on a held button must not jump again or flip the crouch toggle back.
    if (pressed) return;
    pressed = true;
    MovementController* m = movement.get();
    StarterInputs* in = inputs.get();
    switch (action) {
        case ControlAction::Sprint:
            if (m) m->setSprintButton(true);
            if (in) in->VirtualSprintInput(true);
            break;
        case ControlAction::Jump:
            if (m) m->Jump();
            if (in) in->VirtualJumpInput(true);
            break;
        case ControlAction::Crouch:
            if (m) m->Crouch();
            break;
        case ControlAction::None: break;
    }
    onPress.invoke();
}

void ControlButton::onPointerUp(PointerEventData&) { release(); }

// A button hidden while held may get no pointer-up, and sprint would stay on without this.
void ControlButton::onDisable() { release(); }

void ControlButton::release() {
    // Makes a pointer-up followed by a disable invoke onRelease once.
    if (!pressed) return;
    pressed = false;
    if (action == ControlAction::Sprint) {
        if (MovementController* m = movement.get()) m->setSprintButton(false);
        if (StarterInputs* in = inputs.get()) in->VirtualSprintInput(false);
    }
    onRelease.invoke();
}

void ControlButton::reflect(Reflect<ControlButton>& r) {
    r.field("action", &ControlButton::action)
        .field("movement", &ControlButton::movement)
        .field("inputs", &ControlButton::inputs)
        .field("onPress", &ControlButton::onPress)
        .field("onRelease", &ControlButton::onRelease)
        .field("pressed", &ControlButton::pressed);
}

}  // namespace hn
