/*
 * Turns pointer movement into look input in two ways. The touch field sends the pointer's offset
 * between frames, while the look stick sends its deflection from the centre of its area; both
 * write the same kind of input component. rotateRunning passes its own presses to the touch field,
 * so that field tracks the finger from then on.
 */
#include "game/player/touch_field.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace hn {

void TouchField::onPointerDown(PointerEventData& e) {
    pressed = true;
    pointerId = e.pointerId;
    // Starting from the press position keeps the first offset from jumping from where the last
    // drag ended.
    lastPosition = e.position;
}

void TouchField::onPointerUp(PointerEventData&) { pressed = false; }

void TouchField::update() {
    if (!pressed) {
        touchOffset = {};
        return;
    }
    // The pressing finger by its id; the mouse (or a finger no longer down) follows the mouse pointer.
    Vec2 position = Input::mousePosition();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        // A negative id never matches a touch, so such a pointer keeps the mouse position read
        // above.
        if (t.fingerId == pointerId && pointerId >= 0) {
            position = t.position;
            break;
        }
    }
    touchOffset = position - lastPosition;
    lastPosition = position;
    timer += Time::deltaTime();
    // With timerSmooth at 0 this passes on every pressed frame.
    if (timer >= timerSmooth) {
        if (StarterInputs* in = cont.get()) in->VirtualLookInput(touchOffset);
        timer = 0;
    }
}

void TouchField::reflect(Reflect<TouchField>& r) {
    r.field("touchOffset", &TouchField::touchOffset)
        .field("lastPosition", &TouchField::lastPosition)
        .field("timerSmooth", &TouchField::timerSmooth)
        .field("timer", &TouchField::timer)
        .field("cont", &TouchField::cont)
        .field("pressed", &TouchField::pressed)
        .field("pressedStick", &TouchField::pressedStick)
        .field("pointerId", &TouchField::pointerId);
}

void UIVirtualJoystickLook::start() { setKnob({0, 0}); }

void UIVirtualJoystickLook::setKnob(Vec2 p) {
    if (RectTransform* h = handleRect.get()) h->anchoredPosition = p;
}

void UIVirtualJoystickLook::onPointerDown(PointerEventData& e) {
    // A press counts as a drag to that point, so the stick answers before the finger moves.
    onDrag(e);
    if (TouchField* t = touch.get()) t->pressedStick = true;
}

void UIVirtualJoystickLook::onDrag(PointerEventData& e) {
    RectTransform* box = containerRect.get();
    Vec2 local;
    if (!box || !box->screenPointToLocalPoint(e.position, local)) return;
    Vec2 size = box->size();
    // An area without size would make the divisions below divide by zero.
    if (size.x <= 0 || size.y <= 0) return;
    // Full deflection lies at 0.4 of the size: in an area 200 wide, 80 units from the local origin
    // give 80 / 200 × 2.5 = 1.
    Vec2 p{local.x / size.x * 2.5f, local.y / size.y * 2.5f};
    float l = p.length();
    // Only the knob is held inside the circle. At 160 units in that area p.x is 2: the knob stops
    // at joystickRange, while the value sent is 2 times the multiplier.
    setKnob((l > 1 ? p / l : p) * joystickRange);
    Vec2 out{invertXOutputValue ? -p.x : p.x, invertYOutputValue ? -p.y : p.y};
    joystickOutputEvent.send(out * magnitudeMultiplier);
}

void UIVirtualJoystickLook::onPointerUp(PointerEventData&) {
    if (TouchField* t = touch.get()) t->pressedStick = false;
    // The input keeps the last value written to it, so without this zero the view would go on
    // turning.
    joystickOutputEvent.send({0, 0});
    setKnob({0, 0});
}

void UIVirtualJoystickLook::reflect(Reflect<UIVirtualJoystickLook>& r) {
    r.field("containerRect", &UIVirtualJoystickLook::containerRect)
        .field("handleRect", &UIVirtualJoystickLook::handleRect)
        .field("joystickRange", &UIVirtualJoystickLook::joystickRange)
        .field("magnitudeMultiplier", &UIVirtualJoystickLook::magnitudeMultiplier)
        .field("invertXOutputValue", &UIVirtualJoystickLook::invertXOutputValue)
        .field("invertYOutputValue", &UIVirtualJoystickLook::invertYOutputValue)
        .field("joystickOutputEvent", &UIVirtualJoystickLook::joystickOutputEvent)
        .field("touch", &UIVirtualJoystickLook::touch);
}

void rotateRunning::start() { touch = Engine::current()->findObjectOfType<TouchField>(); }

void rotateRunning::onPointerDown(PointerEventData& e) {
    if (TouchField* t = touch.get()) t->onPointerDown(e);
}

void rotateRunning::onPointerUp(PointerEventData& e) {
    if (TouchField* t = touch.get()) t->onPointerUp(e);
}

void rotateRunning::reflect(Reflect<rotateRunning>& r) { r.field("touch", &rotateRunning::touch); }

}  // namespace hn
