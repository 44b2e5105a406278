/*
 * Runs the player's body once per frame in update: vertical speed first, then the ground check,
 * then the horizontal move, footsteps, and last the two looks. Move leaves movingl, isrun and
 * speedSteps behind for StepSound, so it has to run before it. Input comes from StarterInputs on
 * the same object, while the touch panel only says which of the two looks may use it. Pitch tilts
 * CameraTarget and yaw turns the whole body, so the walking direction follows the yaw but not the
 * pitch.
 */
#include "game/player/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "game/player/stamina.h"
#include "game/player/starter_inputs.h"
#include "game/player/stored_sens.h"
#include "game/player/touch_field.h"

namespace hn {

namespace {
constexpr float kTerminalVelocity = 53;  // m/s
// Small downward speed rather than 0, so each move still presses the body onto the floor.
constexpr float kStickToGround = -2;     // m/s while grounded

// Folds the angle by one full turn at most, then limits it: 370 becomes 10, and 95 with limits -90
// and 90 becomes 90. std::clamp needs lo not above hi, so BottomClamp must not exceed TopClamp.
float clampAngle(float a, float lo, float hi) {
    if (a < -360) a += 360;
    if (a > 360) a -= 360;
    return std::clamp(a, lo, hi);
}
}  // namespace

void FirstPersonController::awake() {
    instance = self<FirstPersonController>();
    if (!CameraTarget)
        if (GameObject* cam = Engine::current()->findWithTag("MainCamera")) CameraTarget = &cam->transform();
}

// The jump countdown starts full, so a jump is refused until the body has stood for JumpTimeout.
// The sensitivities are read here and again only when lookSensSet is called, so a changed setting
// needs that call.
void FirstPersonController::start() {
    jumpTimeoutDelta_ = JumpTimeout;
    fallTimeoutDelta_ = FallTimeout;
    lookSensSet();
}

void FirstPersonController::lookSensSet() {
    RotationSpeed = storedSens("sens0", 1.0f);
    RotationShoot = storedSens("sens1", 0.02f);
}

// Clears the input once and latches nothing, so a caller that wants to hold the player in place
// has to call it again whenever new input may have arrived. The stick's pressedStick flag is left
// alone.
void FirstPersonController::ControllerDontMove() {
    if (auto* in = getComponent<StarterInputs>()) {
        in->VirtualMoveInput({0, 0});
        in->move = {0, 0};
    }
    if (TouchField* t = TouchField::instance.get()) t->pressed = false;
    isrun = false;
}

void FirstPersonController::update() {
    StarterInputs* in = getComponent<StarterInputs>();
    float dt = Time::deltaTime();
    // Uses Grounded from the previous frame, since the check below comes after it; Move and
    // StepSound then see the fresh value. With the CharacterController off, Grounded keeps its
    // last value.
    JumpAndGravity(in, dt);
    if (auto* cc = getComponent<CharacterController>(); cc && cc->isActiveAndEnabled()) Grounded = cc->isGrounded();
    Move(in, dt);
    StepSound();
    TouchField* panel = touch_panel.get();
    // Without a panel or input only the looks are skipped; moving and gravity have already run
    // with a possibly null input.
    if (!panel || !in) return;
    Vec2 look = in->look;
    // The test is on the squared length, so 0.01 means a look shorter than 0.1 is ignored. No
    // frame time is applied to the look here.
    if (panel->pressed && look.x * look.x + look.y * look.y >= 0.01f)
        turn(pitch_ - look.y * RotationSpeed, look.x * RotationSpeed);
    look = in->look;
    // Not an else: with both flags set, both looks apply in one frame, the second starting from
    // the pitch the first has stored. Vertical input has the opposite sign here and a fifth of the
    // horizontal strength.
    if (panel->pressedStick && look.x * look.x + look.y * look.y >= 0.01f)
        turn(pitch_ + look.y * RotationShoot * 0.2f, look.x * RotationShoot);
}

// The two arguments differ in kind: pitch is the new absolute angle, yaw is a step added to the
// current heading. The pitch is kept in pitch_ and written whole, so it never has to be read back
// from a quaternion.
void FirstPersonController::turn(float pitch, float yaw) {
    pitch_ = clampAngle(pitch, BottomClamp, TopClamp);
    if (Transform* head = CameraTarget.get()) head->setLocalRotation(Quat::euler({pitch_, 0, 0}));
    transform().rotate({0, yaw, 0});
}

void FirstPersonController::JumpAndGravity(StarterInputs* in, float dt) {
    if (Grounded) {
        fallTimeoutDelta_ = FallTimeout;
        // Only a falling speed is replaced, so the upward speed of a jump survives a frame that
        // still reports ground.
        if (verticalVelocity < 0) verticalVelocity = kStickToGround;
        if (in && in->jump && jumpTimeoutDelta_ <= 0) {
            // Launch speed that just reaches JumpHeight, from v² = 2gh: 1.2 m with gravity -15
            // gives sqrt(36) = 6 m/s. Gravity must be negative and JumpHeight not negative, or the
            // root is not a number.
            verticalVelocity = std::sqrt(JumpHeight * -2 * Gravity);
            in->jump = false;
        }
        // Counts down only on the ground and is refilled in the air, so the pause between jumps
        // starts at landing. A press during the pause stays set and fires when it ends.
        if (jumpTimeoutDelta_ >= 0) jumpTimeoutDelta_ -= dt;
    } else {
        jumpTimeoutDelta_ = JumpTimeout;
        if (fallTimeoutDelta_ >= 0) fallTimeoutDelta_ -= dt;
        // A press made in the air is dropped, not saved for the landing.
        if (in) in->jump = false;
    }
    if (verticalVelocity < kTerminalVelocity) verticalVelocity += Gravity * dt;
}

void FirstPersonController::Move(StarterInputs* in, float dt) {
    Vec2 move = in ? in->move : Vec2{};
    Stamina* st = Stamina::instance.get();
    bool sprintInput = in && in->sprint;
    float targetSpeed;
    // Leaving the ground ends the sprint, so the target falls back to MoveSpeed in mid-air.
    if (st && st->isrunning && sprintInput && Grounded) {
        isrun = true;
        speedSteps = 0.3f;
        targetSpeed = SprintSpeed;
    } else {
        isrun = false;
        speedSteps = 0.65f;
        targetSpeed = MoveSpeed;
    }
    if (move.x == 0 && move.y == 0) targetSpeed = 0;

    CharacterController* cc = getComponent<CharacterController>();
    Vec3 v = cc ? cc->velocity() : Vec3{};
    // Easing starts from the speed the body really had, not from the stored one, so after being
    // stopped by a wall it builds up again from there.
    float current = std::sqrt(v.x * v.x + v.z * v.z);
    float magnitude = in && in->analogMovement ? move.length() : 1.0f;
    if (current < targetSpeed - 0.1f || current > targetSpeed + 0.1f) {
        // Capped at 1 so a long frame lands on the target instead of past it. From 0 towards 4
        // with dt 0.02 and rate 10, t is 0.2 and the speed becomes 0.8.
        float t = std::min(dt * SpeedChangeRate, 1.0f);
        speed = current + (targetSpeed * magnitude - current) * t;
        speed = static_cast<float>(std::nearbyint(static_cast<double>(speed) * 1000.0) / 1000.0);
    } else {
        // Within 0.1 m/s the target is taken exactly, which ends the easing.
        speed = targetSpeed;
    }

    Vec3 direction;
    movingl = move.x != 0 || move.y != 0;
    if (movingl) direction = transform().right() * move.x + transform().forward() * move.y;
    // The direction is normalized, so a diagonal is no faster than a straight walk.
    if (cc && cc->isActiveAndEnabled())
        cc->move(direction.normalized() * (speed * dt) + Vec3{0, verticalVelocity * dt, 0});
}

void FirstPersonController::StepSound() {
    Animator* anim = anim_camera.get();
    if (movingl && Grounded) {
        if (anim) anim->setInteger("walk", 1);
        stepTimer += Time::deltaTime();
        // The interval is compared afresh each frame: a timer at 0.4 s is short of the walking
        // 0.65, but sounds at once when a sprint lowers it to 0.3. Standing still pauses the timer
        // without clearing it.
        if (stepTimer >= speedSteps) {
            AudioSource* a = audioSource.get();
            if (a && !stepsAudio.empty()) {
                const auto& c = stepsAudio[static_cast<size_t>(Random::range(0, static_cast<int>(stepsAudio.size())))];
                if (c) a->playOneShot(c);
            }
            stepTimer = 0;
        }
    }
    // Must follow the block above, which has just set 1 for the same frame. Moving in the air sets
    // nothing, so the animator keeps its last value.
    if (isrun && movingl && anim) anim->setInteger("walk", 2);
    if (!movingl && anim) anim->setInteger("walk", 0);
}

void FirstPersonController::reflect(Reflect<FirstPersonController>& r) {
    r.field("touch_panel", &FirstPersonController::touch_panel)
        .field("MoveSpeed", &FirstPersonController::MoveSpeed)
        .field("SprintSpeed", &FirstPersonController::SprintSpeed)
        .field("RotationSpeed", &FirstPersonController::RotationSpeed)
        .field("RotationShoot", &FirstPersonController::RotationShoot)
        .field("SpeedChangeRate", &FirstPersonController::SpeedChangeRate)
        .field("Grounded", &FirstPersonController::Grounded)
        .field("TopClamp", &FirstPersonController::TopClamp)
        .field("BottomClamp", &FirstPersonController::BottomClamp)
        .field("movingl", &FirstPersonController::movingl)
        .field("isrun", &FirstPersonController::isrun)
        .field("stepsAudio", &FirstPersonController::stepsAudio)
        .field("audioSource", &FirstPersonController::audioSource)
        .field("anim_camera", &FirstPersonController::anim_camera)
        .field("stepTimer", &FirstPersonController::stepTimer)
        .field("speedSteps", &FirstPersonController::speedSteps)
        .field("JumpHeight", &FirstPersonController::JumpHeight)
        .field("Gravity", &FirstPersonController::Gravity)
        .field("JumpTimeout", &FirstPersonController::JumpTimeout)
        .field("FallTimeout", &FirstPersonController::FallTimeout)
        .field("CameraTarget", &FirstPersonController::CameraTarget)
        .field("verticalVelocity", &FirstPersonController::verticalVelocity)
        .field("speed", &FirstPersonController::speed)
        .method("lookSensSet", &FirstPersonController::lookSensSet)
        .method("ControllerDontMove", &FirstPersonController::ControllerDontMove)
        .method("StepSound", &FirstPersonController::StepSound);
}

}  // namespace hn
