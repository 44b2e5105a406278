#pragma once
// The starter rig's look surfaces: the touch field (the screen area whose drag turns the view, which also
// carries the look stick's held flag), the look stick, and rotateRunning, which lets a drag that starts on
// the run button turn the view too.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"
#include "game/player/starter_inputs.h"

namespace hn {

class RectTransform;

class TouchField : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static inline Ref<TouchField> instance;

    Vec2 touchOffset;        ///< pointer movement since the last frame, pixels
    Vec2 lastPosition;       ///< pointer position last frame, pixels
    float timerSmooth = 0;   ///< seconds between hand-overs of the offset to the look input
    float timer = 0;         ///< seconds since the last hand-over
    Ref<StarterInputs> cont; ///< the input whose look value is written
    bool pressed = false;    ///< a pointer is down on the area
    bool pressedStick = false;  ///< the look stick is held
    int pointerId = -1;      ///< the pointer that pressed the area

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void awake() override { instance = self<TouchField>(); }
    void update() override;
    static void reflect(Reflect<TouchField>& r);
};

class UIVirtualJoystickLook : public Component,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public InitializePotentialDragHandler,
                              public DragHandler {
public:
    Ref<RectTransform> containerRect;  ///< the stick's area
    Ref<RectTransform> handleRect;     ///< the knob
    float joystickRange = 50;          ///< knob travel, UI units
    float magnitudeMultiplier = 1;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;
    StickOutput joystickOutputEvent;   ///< where the stick's value goes (the look input)
    Ref<TouchField> touch;

    void start() override;
    void onPointerDown(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void onDrag(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    static void reflect(Reflect<UIVirtualJoystickLook>& r);

private:
    void setKnob(Vec2 p);
};

class rotateRunning : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<TouchField> touch;  ///< found at start

    void start() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    static void reflect(Reflect<rotateRunning>& r);
};

}  // namespace hn
