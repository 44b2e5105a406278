#pragma once
// Small builders shared by the physics tests.

#include "engine/physics/physics_world.h"

namespace hn::test {

inline BodyId addBox(PhysicsWorld& w, Vec3 pos, Vec3 half, BodyKind kind = BodyKind::Static,
                     bool trigger = false, int layer = 0) {
    BodyDesc d;
    d.kind = kind;
    d.shape = ShapeDesc::box(half);
    d.position = pos;
    d.isTrigger = trigger;
    d.layer = layer;
    return w.addBody(d);
}

/// A 100 x 100 m slab whose top face is y = 0.
inline BodyId addFloor(PhysicsWorld& w) { return addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50}); }

inline BodyId addSphere(PhysicsWorld& w, Vec3 pos, float radius, BodyKind kind = BodyKind::Rigid,
                        bool gravity = true) {
    BodyDesc d;
    d.kind = kind;
    d.shape = ShapeDesc::sphere(radius);
    d.position = pos;
    d.useGravity = gravity;
    return w.addBody(d);
}

/// A character whose pivot is at its feet (centre offset half its height).
inline BodyId addCharacter(PhysicsWorld& w, Vec3 feet, float radius = 0.5f, float height = 2.0f) {
    BodyDesc d;
    d.kind = BodyKind::Character;
    d.shape = ShapeDesc::capsule(radius, height, 1, {0, height * 0.5f, 0});
    d.position = feet;
    return w.addBody(d);
}

}  // namespace hn::test
