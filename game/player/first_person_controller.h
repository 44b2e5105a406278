#pragma once
// The starter rig's controller on the player's body: walk and sprint with speed easing, jump, gravity and
// the ground check, footsteps and the camera's walk animation, and two looks: a drag on the touch field
// (RotationSpeed, "sens0") and the look stick (RotationShoot, "sens1"). Sprinting needs the run button's
// Stamina.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class AudioClip;
class AudioSource;
class StarterInputs;
class TouchField;

class FirstPersonController : public Component {
public:
    static inline Ref<FirstPersonController> instance;

    Ref<TouchField> touch_panel;  ///< the look area; its flags gate the two looks
    float MoveSpeed = 4;          ///< m/s
    float SprintSpeed = 6;        ///< m/s
    float RotationSpeed = 1;      ///< touch look, degrees per pixel ("sens0")
    float RotationShoot = 1;      ///< stick look ("sens1")
    float SpeedChangeRate = 10;   ///< speed easing factor
    bool Grounded = true;
    float TopClamp = 90;          ///< degrees
    float BottomClamp = -90;      ///< degrees
    bool movingl = false;         ///< the move input is not zero this frame
    bool isrun = false;           ///< sprinting this frame
    std::vector<std::shared_ptr<AudioClip>> stepsAudio;
    Ref<AudioSource> audioSource;
    Ref<Animator> anim_camera;    ///< int "walk": 0 still, 1 walking, 2 running
    float stepTimer = 0;          ///< seconds since the last footstep
    float speedSteps = 0.65f;     ///< seconds between footsteps
    // The package's own values.
    float JumpHeight = 1.2f;      ///< m
    float Gravity = -15;          ///< m/s²
    float JumpTimeout = 0.1f;     ///< s between jumps
    float FallTimeout = 0.15f;    ///< s in the air before falling counts
    Ref<Transform> CameraTarget;  ///< the head the pitch tilts (the main camera when unset)
    float verticalVelocity = 0;   ///< m/s
    float speed = 0;              ///< m/s, horizontal

    /// Re-reads the look sensitivities: "sens0" (1.0 when absent) and "sens1" (0.02 when absent).
    void lookSensSet();
    /// Stops the body for this frame: no move input, no touch look, no sprint.
    void ControllerDontMove();
    void StepSound();

    void awake() override;
    void start() override;
    void update() override;
    static void reflect(Reflect<FirstPersonController>& r);

private:
    void JumpAndGravity(StarterInputs* in, float dt);
    void Move(StarterInputs* in, float dt);
    void turn(float pitchStep, float yaw);

    float pitch_ = 0;
    float jumpTimeoutDelta_ = 0;
    float fallTimeoutDelta_ = 0;
};

}  // namespace hn
