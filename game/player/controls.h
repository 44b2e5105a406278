#pragma once
// On-screen controls of both rigs: the move stick and the sprint, jump and crouch buttons. Each writes the
// kit's movement controller or the starter rig's input, whichever it is given.

#include "engine/core/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"
#include "game/player/starter_inputs.h"

namespace hn {

class MovementController;
class RectTransform;

/// A stick whose knob follows the finger within `range`; its value is the knob offset over the range.
class MoveStick : public Component,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public InitializePotentialDragHandler,
                  public DragHandler {
public:
    Ref<RectTransform> containerRect;  ///< the stick's area
    Ref<RectTransform> handleRect;     ///< the knob
    float range = 60;                  ///< knob travel for a full push, UI units
    Ref<MovementController> movement;  ///< the kit rig's mover
    StickOutput output;                ///< the starter rig's move input
    Vec2 value;                        ///< -1..1 per axis, length at most 1

    void onPointerDown(PointerEventData& e) override { onDrag(e); }
    void onInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void onDrag(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDisable() override;
    static void reflect(Reflect<MoveStick>& r);

private:
    void set(Vec2 v);
};

enum class ControlAction { Sprint = 0, Jump = 1, Crouch = 2, None = 3 };

/// A hold button: sprint while held, jump or crouch (a toggle) on press; onPress / onRelease for the rest.
class ControlButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    ControlAction action = ControlAction::None;
    Ref<MovementController> movement;
    Ref<StarterInputs> inputs;
    EventList onPress;
    EventList onRelease;
    bool pressed = false;

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDisable() override;
    static void reflect(Reflect<ControlButton>& r);

private:
    void release();
};

}  // namespace hn

HN_ENUM_NAMES(hn::ControlAction, "Sprint", "Jump", "Crouch", "None");
