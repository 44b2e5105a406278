#pragma once
// The physics service of an engine: one PhysicsWorld holding a body per enabled collider (and per rigid body
// without one). At each physics step (frame step 2, after the components' fixedUpdate) it pushes moved
// transforms and changed fields into the world, simulates, writes dynamic bodies back to their objects and
// delivers trigger and collision events.

#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace hn {

class Collider;
class Rigidbody;

class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    void fixedStep(float dt) override;
    /// Pushes every moved transform and changed field into the world now (queries call it first).
    void syncTransforms();
    /// The collider a world body stands for, or null.
    Collider* colliderOf(BodyId id) const;
    /// World-space triangles of the enabled, solid static colliders (for a navmesh bake): boxes as their
    /// twelve triangles, meshes as themselves; spheres and capsules are left out.
    void collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<uint32_t>& triangles) const;

    // --- registration (collider and rigid body hooks) ---
    void addCollider(Collider& c);
    void setColliderEnabled(Collider& c, bool on);
    /// Destroyed: the other side of each touching pair gets its exit now.
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& r);
    void setRigidbodyEnabled(Rigidbody& r, bool on);
    void removeRigidbody(Rigidbody& r);
    /// Pushes one collider's (or rigid body's) pose and fields into the world.
    void syncCollider(Collider& c);
    void syncRigidbody(Rigidbody& r);

private:
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    void createBody(Collider& c);
    void destroyBody(Collider& c);
    /// Gives every registered collider the body kind its rigid body (or lack of one) calls for.
    void rebind();
    void writeBack();
    void deliver(const ContactEvent& e);
    void exitPairsOf(Collider& gone);

    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    std::unordered_map<BodyId, Collider*> byBody_;
    std::unordered_map<uint64_t, Pair> pairs_;  ///< touching pairs by (lower body id, higher body id)
};

}  // namespace hn
