#pragma once
// The kit rig's mover on the player's body: walking by the on-screen stick (or W/A/S/D and the arrows),
// sprint (its button or Shift, which alone runs straight ahead), jump (button or Space), crouch (button or
// C, a toggle), gravity, a short loss of speed on hard landings, head bobbing of the camera and footsteps.
// Each physics step it also drains or refills the stamina bar and drops the run speed to the walk speed
// while the bar is empty.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioClip;

class MovementController : public Component {
public:
    float m_WalkSpeed = 1;       ///< m/s
    float m_RunSpeed = 3;        ///< m/s while sprint is held; the walk speed while stamina is out
    float runSpeedNew = 0;       ///< the run speed captured at start
    float m_CrouchSpeed = 0.6f;  ///< m/s
    float m_Acceleration = 10;   ///< m/s² per axis towards the target velocity
    float m_JumpSpeed = 4;       ///< m/s upwards at take-off
    float m_Gravity = 15;        ///< m/s² downwards
    float m_CrouchHeight = 1.1f;    ///< capsule height while crouching, m
    float m_CrouchEyeDrop = 0.6f;   ///< how much lower the camera sits while crouching, m
    float m_LandingSpeedLoss = 0.06f;  ///< fraction of speed lost per m/s of landing fall speed
    float m_LandingRecovery = 1.5f;    ///< fraction of speed regained per second after a landing
    float m_BobAmount = 0.035f;    ///< head bob height, m
    float m_BobFrequency = 1.8f;   ///< bobs per second at walk speed
    float m_StepDistance = 0.75f;  ///< metres walked per footstep (longer strides when running)
    Ref<Transform> m_Camera;       ///< the head the bobbing moves
    std::vector<std::shared_ptr<AudioClip>> m_FootstepSounds;
    std::shared_ptr<AudioClip> m_JumpSound;
    std::shared_ptr<AudioClip> m_LandSound;

    // Input, as the on-screen controls and the keyboard set it.
    Vec2 Input_Movement;         ///< the move stick, -1..1 per axis
    bool Input_Sprint = false;   ///< sprint held (button or Shift)
    bool Input_Crouch = false;   ///< crouching
    // State, for watching.
    bool m_Grounded = false;
    Vec3 m_Velocity;             ///< m/s
    float m_LandingMomentum = 1; ///< 0..1 speed factor after a landing

    /// The on-screen stick.
    void setJoystick(Vec2 value) { stick_ = value; }
    void setSprintButton(bool held) { sprintButton_ = held; }
    void Jump() { jumpRequest_ = true; }
    void Crouch() { Input_Crouch = !Input_Crouch; }

    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void reflect(Reflect<MovementController>& r);

private:
    void readInput();
    void bob(float dt, float horizontalSpeed);
    void footsteps(float moved);

    Vec2 stick_;
    bool sprintButton_ = false;
    bool jumpRequest_ = false;
    bool wasGrounded_ = true;
    float standHeight_ = 0;
    Vec3 standCenter_;
    Vec3 cameraBase_;
    bool cameraBaseKnown_ = false;
    float bobPhase_ = 0;
    float eyeDrop_ = 0;
    float stepTravel_ = 0;
};

}  // namespace hn
