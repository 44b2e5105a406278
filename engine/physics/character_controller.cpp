/*
 * Turns requested motion into a capsule sweep in the physics world and copies the resulting
 * position to the object. simpleMove builds its motion from a horizontal speed and its own fall
 * speed, then goes through move.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_module.h"

namespace hn {

uint32_t CharacterController::move(Vec3 motion) {
    if (!module_ || body_ == kNoBody || !isActiveAndEnabled()) return CollisionFlags::None;
    module_->syncCollider(*this);  // a teleport or a changed field applies before the sweep
    PhysicsWorld& w = module_->world();
    // The motion is already a displacement; the frame time only serves to derive velocity.
    const uint32_t flags = w.moveCharacter(body_, motion, Time::deltaTime());
    transform().setPosition(w.position(body_));
    syncedVersion_ = transform().worldVersion();
    return flags;
}

bool CharacterController::simpleMove(Vec3 speed) {
    if (!module_ || body_ == kNoBody) return false;
    const float dt = Time::deltaTime();
    // Gravity is still added after the reset: at -9.81 and 0.02 s the capsule moves down about
    // 0.004 m, which keeps the down pass running and ground contact detected.
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += module_->world().gravity().y * dt;
    move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    return isGrounded();
}

bool CharacterController::isGrounded() const { return module_ && module_->world().isGrounded(body_); }

Vec3 CharacterController::velocity() const { return module_ ? module_->world().velocity(body_) : Vec3{}; }

uint32_t CharacterController::collisionFlags() const {
    return module_ ? module_->world().collisionFlags(body_) : CollisionFlags::None;
}

}  // namespace hn
