#pragma once
// Colliders: the shapes objects collide and overlap with. A collider on an object with a Rigidbody (or under
// one) belongs to that body; without one it is a static collider. Fields may be changed at any time and
// reach the physics world at the next physics step or query.
//
// Events go to every component of the collider's object (and of its rigid body's object when that is
// another one), disabled components included, at frame step 2. An exit is also reported when a collider
// is disabled or its object deactivated (at the next physics step) or destroyed (at once, to the other
// side only).

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/reflect.h"

namespace hn {

class PhysicsModule;
class Rigidbody;

/// One contact of a collision, seen from the object receiving the event.
struct ContactPoint {
    Vec3 point;   ///< world m
    Vec3 normal;  ///< unit, from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What onCollisionEnter/Stay/Exit receive: the other side of the pair. Valid during the call only.
struct Collision {
    Collider* collider = nullptr;        ///< the other collider
    Rigidbody* rigidbody = nullptr;      ///< the other side's rigid body, if any
    GameObject* gameObject = nullptr;    ///< the other rigid body's object, else the other collider's
    Transform* transform = nullptr;      ///< gameObject's transform
    Vec3 relativeVelocity;               ///< the other side's velocity minus ours, m/s
    Vec3 impulse;                        ///< total impulse of the contact this step, N s
    std::vector<ContactPoint> contacts;  ///< empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// Contact i, or a blank one when out of range.
    ContactPoint getContact(int i) const {
        return i >= 0 && i < contactCount() ? contacts[static_cast<size_t>(i)] : ContactPoint{};
    }
};

class Collider : public Component {
public:
    /// Overlaps others (trigger events) instead of colliding with them.
    bool isTrigger = false;

    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape (empty while the collider is not in the world).
    Bounds bounds() const;
    /// The shape in the object's local space (before its scale).
    virtual ShapeDesc shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("isTrigger", &T::isTrigger);
    }

    // --- engine bookkeeping (the physics module) ---
    /// False when the shape differs from what the world was last given. Cheap for primitives.
    virtual bool sameShape(const ShapeDesc& applied) const;
    BodyId body_ = kNoBody;
    PhysicsModule* module_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;  ///< the body it belongs to (cleared when that goes away)
    bool primary_ = false;            ///< simulated as its rigid body's own shape
    uint64_t syncedVersion_ = 0;      ///< transform version last pushed to (or read from) the world
    ShapeDesc applied_;
    Vec3 appliedScale_ = Vec3::one();
    bool appliedTrigger_ = false;
    int appliedLayer_ = 0;
};

}  // namespace hn
