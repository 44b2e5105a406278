#pragma once
// A simulated body. It takes its shape from the first collider on its object; further colliders on the
// object or its children move with it (they collide and trigger, but only the first one gives it mass and
// contact response). Without any collider it still falls. Its object's transform follows the simulation
// after every physics step; setting the transform between steps teleports it.

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/reflect.h"

namespace hn {

class PhysicsModule;
class Collider;

class Rigidbody : public Component {
public:
    float mass = 1;             ///< kg
    float drag = 0;             ///< linear damping, 1/s
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool useGravity = true;
    /// Moved only by its transform (and movePosition); pushes dynamic bodies, ignores forces.
    bool isKinematic = false;
    bool freezeRotation = false;

    /// m/s
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// rad/s, world axes
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// The body's pose in the world (its object's after each step).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the body (and its object) now; a kinematic body pushes what it meets on the next step.
    void movePosition(Vec3 p);
    void moveRotation(Quat q);
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void reflect(Reflect<Rigidbody>& r) {
        r.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("freezeRotation", &Rigidbody::freezeRotation)
            .method("wakeUp", &Rigidbody::wakeUp);
    }

    // --- engine bookkeeping (the physics module) ---
    /// The world body standing for this rigid body (its first collider's, or its own shapeless one).
    BodyId body() const;
    PhysicsModule* module_ = nullptr;
    Collider* primary_ = nullptr;  ///< the collider whose body is this body
    BodyId ownBody_ = kNoBody;     ///< while it has no collider
    uint64_t syncedVersion_ = 0;
    // Settings the world was last given.
    float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
    bool appliedGravity_ = true, appliedKinematic_ = false, appliedFreeze_ = false;
};

}  // namespace hn
