/*
 * Passes a component's enable, disable and destroy calls on to the physics module, which creates
 * and removes the body behind it. An enable that finds module_ null registers the collider; later
 * ones just switch its body on.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace hn {

Rigidbody* Collider::attachedRigidbody() const { return rigidbody_; }

Bounds Collider::bounds() const {
    if (!module_ || body_ == kNoBody || !isActiveAndEnabled()) return {};
    // Pushes pending field and transform changes first, so the box fits the object as it is now.
    module_->syncCollider(const_cast<Collider&>(*this));
    return module_->world().bounds(body_);
}

bool Collider::sameShape(const ShapeDesc& a) const {
    const ShapeDesc s = shape();
    return s.type == a.type && s.halfExtents == a.halfExtents && s.radius == a.radius &&
           s.height == a.height && s.axis == a.axis && s.center == a.center;
}

void Collider::onEnable() {
    if (module_) {
        module_->setColliderEnabled(*this, true);
    } else if (Engine* e = Engine::current()) {
        e->module<PhysicsModule>().addCollider(*this);
    }
}

void Collider::onDisable() {
    if (module_) module_->setColliderEnabled(*this, false);
}

void Collider::onDestroy() {
    if (module_) module_->removeCollider(*this);
}

}  // namespace hn
