/*
 * Moves the player from keys, stick and buttons through a CharacterController, with crouching,
 * stamina-limited running, jumps and landings that cost speed. update reads the input, eases
 * m_Velocity towards a target, moves the body once, then compares the ground state before and
 * after to detect a landing. Camera bob and footsteps run last, because they are driven by the
 * distance really covered. fixedUpdate works beside this and changes m_RunSpeed as the stamina bar
 * empties and refills.
 */
#include "game/player/movement_controller.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "game/player/non_mobile_input.h"

namespace hn {

namespace {
// Given as a positive size and negated where it is used, since upward is positive in m_Velocity.y.
constexpr float kStickToGround = 2;   // m/s downwards while grounded, so slopes and steps keep contact
constexpr float kHardLanding = 3;     // m/s of fall speed from which a landing costs speed

// Gives -1, 0 or 1. Opposite keys cancel out, and holding both keys of one direction counts once.
float axis(Key plus, Key plusAlt, Key minus, Key minusAlt) {
    return (Input::getKey(plus) || Input::getKey(plusAlt) ? 1.0f : 0.0f) -
           (Input::getKey(minus) || Input::getKey(minusAlt) ? 1.0f : 0.0f);
}
}  // namespace

void MovementController::start() {
    // Keeps the configured run speed, because fixedUpdate overwrites m_RunSpeed when stamina runs
    // out.
    runSpeedNew = m_RunSpeed;
    if (auto* cc = getComponent<CharacterController>()) {
        standHeight_ = cc->height;
        standCenter_ = cc->center;
    }
    if (Transform* cam = m_Camera.get()) {
        // The rest pose that bob adds its offset to. Until it is known, bob leaves the camera
        // alone.
        cameraBase_ = cam->localPosition();
        cameraBaseKnown_ = true;
    }
}

// Stamina changes by a fixed amount per physics step and refills at 35% of the drain rate. The
// sprint flag alone drains it, even when the body is blocked or crouched.
void MovementController::fixedUpdate() {
    StaminScr* st = StaminScr::instance.get();
    Image* bar = st ? st->staminaImage.get() : nullptr;
    if (!bar) return;
    if (Input_Sprint)
        bar->setFillAmount(bar->fillAmount() - st->staminaSpeed);
    else
        bar->setFillAmount(bar->fillAmount() + st->staminaSpeed * 0.35f);
    // Two thresholds keep the run speed from flickering: it is lost at 0 and returns only above
    // 0.05. In between, the last choice stands. With staminaSpeed 0.01 a refill step adds 0.0035,
    // so running returns after 15 steps.
    if (bar->fillAmount() == 0) m_RunSpeed = m_WalkSpeed;
    if (bar->fillAmount() > 0.05f) m_RunSpeed = runSpeedNew;
}

void MovementController::readInput() {
    Vec2 keys{axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down)};
    Vec2 move = stick_ + keys;
    // Limits the sum of stick and keys to length 1 but leaves a gentler push as it is: W and D
    // together give (1, 1), which becomes about (0.71, 0.71).
    if (float l = move.length(); l > 1) move = move / l;
    Input_Movement = move;
    Input_Sprint = sprintButton_ || Input::getKey(Key::LeftShift);
    // Only ever set here, and used up in update, so a press is not lost when update returns early
    // on a zero time step.
    if (Input::getKeyDown(Key::Space)) jumpRequest_ = true;
    if (Input::getKeyDown(Key::C)) Crouch();
}

void MovementController::update() {
    readInput();
    CharacterController* cc = getComponent<CharacterController>();
    if (!cc || !cc->isActiveAndEnabled()) {
        // Drops the press, so a jump asked for while the body is switched off does not fire when
        // it comes back.
        jumpRequest_ = false;
        return;
    }
    float dt = Time::deltaTime();
    // Guards the division by dt further down, as well as skipping frames in which no time passes.
    if (dt <= 0) return;

    // Crouching shortens the capsule from the feet up and lowers the eyes.
    float wantHeight = Input_Crouch ? std::min(m_CrouchHeight, standHeight_) : standHeight_;
    // The centre drops by half the lost height, which keeps the bottom in place. A height of 2
    // centred at 1 spans 0 to 2; crouched to 1.2 the centre is 0.6 and the span 0 to 1.2.
    if (standHeight_ > 0 && cc->height != wantHeight) {
        cc->height = wantHeight;
        cc->center = standCenter_ - Vec3{0, (standHeight_ - wantHeight) / 2, 0};
    }
    eyeDrop_ = moveTowardsF(eyeDrop_, Input_Crouch ? m_CrouchEyeDrop : 0.0f, 3 * dt);

    bool moving = Input_Movement.x != 0 || Input_Movement.y != 0;
    // Crouching outranks sprinting. A sprint has a speed even without direction input, which the
    // sprint-alone case below depends on.
    float speed = Input_Crouch ? m_CrouchSpeed : Input_Sprint ? m_RunSpeed : moving ? m_WalkSpeed : 0.0f;
    Vec3 fwd = transform().forward(), right = transform().right();
    // Flattened and then normalized, so a tilted body still walks at full speed and along the
    // ground.
    fwd.y = right.y = 0;
    fwd = fwd.normalized();
    right = right.normalized();
    Vec3 target = fwd * (Input_Movement.y * speed) + right * (Input_Movement.x * speed);
    if (Input_Sprint && target.x == 0 && target.z == 0) target = fwd * speed;  // sprint alone runs ahead

    float step = m_Acceleration * dt;
    m_Velocity.x = moveTowardsF(m_Velocity.x, target.x, step);
    m_Velocity.z = moveTowardsF(m_Velocity.z, target.z, step);
    m_LandingMomentum = moveTowardsF(m_LandingMomentum, 1, m_LandingRecovery * dt);

    m_Grounded = cc->isGrounded();
    if (m_Grounded) {
        // Only a faster fall is cut back, so the speed does not pile up while standing and an
        // upward speed is kept.
        if (m_Velocity.y < -kStickToGround) m_Velocity.y = -kStickToGround;
        if (jumpRequest_ && !Input_Crouch) {
            m_Velocity.y = m_JumpSpeed;
            if (auto* a = getComponent<AudioSource>(); a && m_JumpSound) a->playOneShot(m_JumpSound);
        }
    }
    // Cleared whether or not it was used, so a press in the air or while crouched is not saved for
    // later.
    jumpRequest_ = false;
    m_Velocity.y -= m_Gravity * dt;

    // The landing penalty scales the move but not the stored velocity, so speed comes back at
    // m_LandingRecovery and does not have to be accelerated again.
    Vec3 horizontal{m_Velocity.x * m_LandingMomentum, 0, m_Velocity.z * m_LandingMomentum};
    Vec3 before = transform().position();
    // Taken before the landing code resets m_Velocity.y, which would hide how hard the fall was.
    float fallSpeed = -m_Velocity.y;
    cc->move((horizontal + Vec3{0, m_Velocity.y, 0}) * dt);
    bool grounded = cc->isGrounded();
    if (grounded && !wasGrounded_) {
        if (fallSpeed > kHardLanding) {
            // The share of speed kept, never under 0.3. With a loss of 0.05, a fall at 10 m/s
            // keeps 0.5, and one at 20 m/s would keep 0 and is raised to 0.3.
            m_LandingMomentum = std::max(0.3f, 1 - m_LandingSpeedLoss * fallSpeed);
            if (auto* a = getComponent<AudioSource>(); a && m_LandSound) a->playOneShot(m_LandSound);
        }
        m_Velocity.y = -kStickToGround;
    }
    if (!grounded && m_Velocity.y > 0 && (cc->collisionFlags() & CollisionFlags::Above)) m_Velocity.y = 0;  // head hit a ceiling
    wasGrounded_ = grounded;
    // Has to be updated before bob, which reads it.
    m_Grounded = grounded;

    // Measured from the positions, so walking against a wall gives neither bob nor footsteps.
    Vec3 moved = transform().position() - before;
    float travelled = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    bob(dt, travelled / dt);
    if (grounded) footsteps(travelled);
}

void MovementController::bob(float dt, float horizontalSpeed) {
    Transform* cam = m_Camera.get();
    if (!cam || !cameraBaseKnown_) return;
    float amount = 0;
    if (m_Grounded && horizontalSpeed > 0.1f && m_WalkSpeed > 0) {
        float pace = horizontalSpeed / m_WalkSpeed;
        // The phase runs from 0 to 1 and wraps. The square root makes the rhythm grow slower than
        // the pace: four times the walking speed only doubles it.
        bobPhase_ = std::fmod(bobPhase_ + dt * m_BobFrequency * std::sqrt(pace), 1.0f);
        amount = m_BobAmount * std::min(pace, 2.0f);
    } else {
        // Settle back to the rest pose through the nearest half cycle.
        bobPhase_ = moveTowardsF(bobPhase_, bobPhase_ < 0.5f ? 0.0f : 1.0f, dt * 2);
        amount = m_BobAmount;
    }
    // Its absolute value lifts the camera twice per cycle, at phase 0.25 and again at 0.75, once
    // for each foot.
    float s = std::sin(bobPhase_ * 2 * kPi);
    float sway = std::sin(bobPhase_ * kPi) * 0.5f * amount * (bobPhase_ < 0.5f ? 1 : -1);
    // Written from the rest pose each frame, so offsets cannot add up over time. The crouch drop
    // is taken off here too.
    cam->setLocalPosition(cameraBase_ + Vec3{sway, std::abs(s) * amount - eyeDrop_, 0});
}

// Steps are counted by distance, not time, so they follow the real speed by themselves.
void MovementController::footsteps(float moved) {
    if (m_FootstepSounds.empty() || m_StepDistance <= 0) return;
    stepTravel_ += moved;
    // Sprinting lengthens the stride: a step distance of 2 m becomes 3.2 m.
    float stride = Input_Sprint && !Input_Crouch ? m_StepDistance * 1.6f : m_StepDistance;
    if (stepTravel_ < stride) return;
    // The excess is discarded, so a long frame gives one step sound and not several.
    stepTravel_ = 0;
    auto* a = getComponent<AudioSource>();
    const auto& clip = m_FootstepSounds[static_cast<size_t>(Random::range(0, static_cast<int>(m_FootstepSounds.size())))];
    if (a && clip) a->playOneShot(clip);
}

// Input_Movement and Input_Sprint are recomputed by readInput each update, so a value written to
// them from outside lasts only until then.
void MovementController::reflect(Reflect<MovementController>& r) {
    r.field("m_WalkSpeed", &MovementController::m_WalkSpeed)
        .field("m_RunSpeed", &MovementController::m_RunSpeed)
        .field("runSpeedNew", &MovementController::runSpeedNew)
        .field("m_CrouchSpeed", &MovementController::m_CrouchSpeed)
        .field("m_Acceleration", &MovementController::m_Acceleration)
        .field("m_JumpSpeed", &MovementController::m_JumpSpeed)
        .field("m_Gravity", &MovementController::m_Gravity)
        .field("m_CrouchHeight", &MovementController::m_CrouchHeight)
        .field("m_CrouchEyeDrop", &MovementController::m_CrouchEyeDrop)
        .field("m_LandingSpeedLoss", &MovementController::m_LandingSpeedLoss)
        .field("m_LandingRecovery", &MovementController::m_LandingRecovery)
        .field("m_BobAmount", &MovementController::m_BobAmount)
        .field("m_BobFrequency", &MovementController::m_BobFrequency)
        .field("m_StepDistance", &MovementController::m_StepDistance)
        .field("m_Camera", &MovementController::m_Camera)
        .field("m_FootstepSounds", &MovementController::m_FootstepSounds)
        .field("m_JumpSound", &MovementController::m_JumpSound)
        .field("m_LandSound", &MovementController::m_LandSound)
        .field("Input_Movement", &MovementController::Input_Movement)
        .field("Input_Sprint", &MovementController::Input_Sprint)
        .field("Input_Crouch", &MovementController::Input_Crouch)
        .field("m_Grounded", &MovementController::m_Grounded)
        .field("m_Velocity", &MovementController::m_Velocity)
        .field("m_LandingMomentum", &MovementController::m_LandingMomentum)
        .method("Jump", &MovementController::Jump)
        .method("Crouch", &MovementController::Crouch);
}

}  // namespace hn
