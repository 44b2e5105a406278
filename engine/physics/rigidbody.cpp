/*
 * Forwards velocity, force, pose and sleep requests to the physics world, addressed to whichever
 * body stands for this component at that moment. While module_ is null the velocity and force
 * setters do nothing and the getters return zero, false or the transform's pose. The setters have
 * the module sync the component first and write to the world second.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"

namespace hn {

BodyId Rigidbody::body() const { return primary_ ? primary_->body_ : ownBody_; }

Vec3 Rigidbody::velocity() const { return module_ ? module_->world().velocity(body()) : Vec3{}; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!module_) return;
    module_->syncRigidbody(*this);
    // body() is evaluated after the sync, so if the sync gives this component a different body,
    // the new one receives the velocity.
    module_->world().setVelocity(body(), v);
}

Vec3 Rigidbody::angularVelocity() const {
    return module_ ? module_->world().angularVelocity(body()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!module_) return;
    module_->syncRigidbody(*this);
    module_->world().setAngularVelocity(body(), w);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!module_) return;
    module_->syncRigidbody(*this);
    module_->world().addForce(body(), force, mode);
}

Vec3 Rigidbody::position() const {
    return module_ && body() != kNoBody ? module_->world().position(body()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return module_ && body() != kNoBody ? module_->world().rotation(body()) : transform().rotation();
}

void Rigidbody::movePosition(Vec3 p) {
    // The sync receives only the component, so the new pose must already be in the transform when
    // it runs.
    transform().setPosition(p);
    if (module_) module_->syncRigidbody(*this);
}

void Rigidbody::moveRotation(Quat q) {
    transform().setRotation(q);
    if (module_) module_->syncRigidbody(*this);
}

bool Rigidbody::isSleeping() const { return module_ && module_->world().isSleeping(body()); }

void Rigidbody::wakeUp() {
    if (module_) module_->world().wakeUp(body());
}

void Rigidbody::onEnable() {
    // A set module_ means the body is already registered and only needs switching back on;
    // otherwise it is added to the current engine's module, or left alone when there is no engine.
    if (module_) {
        module_->setRigidbodyEnabled(*this, true);
    } else if (Engine* e = Engine::current()) {
        e->module<PhysicsModule>().addRigidbody(*this);
    }
}

void Rigidbody::onDisable() {
    if (module_) module_->setRigidbodyEnabled(*this, false);
}

void Rigidbody::onDestroy() {
    if (module_) module_->removeRigidbody(*this);
}

}  // namespace hn
