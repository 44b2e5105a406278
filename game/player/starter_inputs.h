#pragma once
// The starter rig's input values (move, look, sprint, jump) and the bridge the on-screen controls write
// them through. In the window it also reads the keyboard: W/A/S/D or the arrows move, Shift holds the run
// button (through the scene's Stamina), Space jumps.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class StarterInputs : public Component {
public:
    Vec2 move;                    ///< -1..1 per axis
    Vec2 look;                    ///< pixels (touch field) or stick units (look stick)
    bool jump = false;            ///< a jump is asked for (cleared by the controller when it jumps)
    bool sprint = false;          ///< the run button is held
    bool analogMovement = true;   ///< the move magnitude scales the speed

    void VirtualMoveInput(Vec2 v) { stickMove_ = v; }
    void VirtualLookInput(Vec2 v) { look = v; }
    void VirtualJumpInput(bool v) { jump = v; }
    void VirtualSprintInput(bool v) { sprintButton_ = v; }

    void update() override;
    static void reflect(Reflect<StarterInputs>& r);

private:
    Vec2 stickMove_;
    bool sprintButton_ = false;
    bool shiftHeld_ = false;
};

/// Which value of the starter rig's input a stick writes.
enum class StickValue { Move = 0, Look = 1 };

/// A stick's output: the 2-vector it produces goes to one value of an input component.
struct StickOutput {
    Ref<StarterInputs> target;
    StickValue value = StickValue::Look;
    void send(Vec2 v) const;
    static void reflect(Record<StickOutput>& r) {
        r.field("target", &StickOutput::target).field("value", &StickOutput::value);
    }
};

}  // namespace hn

HN_ENUM_NAMES(hn::StickValue, "Move", "Look");
