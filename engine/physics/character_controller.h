#pragma once
// A player-style mover: an upright capsule moved by move(), which sweeps it through the world, slides along
// walls, climbs steps up to stepOffset and refuses slopes steeper than slopeLimit. Triggers do not block
// it but report it. Not pushed by physics; it pushes nothing either.

#include "engine/physics/collider.h"

namespace hn {

class CharacterController : public Collider {
public:
    float radius = 0.5f;       ///< m
    float height = 2.0f;       ///< end to end including the caps, m
    Vec3 center;               ///< capsule centre from the object's position, local m
    float stepOffset = 0.3f;   ///< m
    float slopeLimit = 45.0f;  ///< degrees
    float skinWidth = 0.02f;   ///< gap kept to the world, m

    /// Moves by `motion` (world m) now and places the object; returns CollisionFlags bits.
    uint32_t move(Vec3 motion);
    /// Moves at `speed` (m/s, its vertical part ignored) for this frame with gravity applied;
    /// returns whether it is grounded.
    bool simpleMove(Vec3 speed);
    /// Touched ground during the last move.
    bool isGrounded() const;
    /// Displacement of the last move over that frame's time, m/s.
    Vec3 velocity() const;
    uint32_t collisionFlags() const;

    ShapeDesc shape() const override { return ShapeDesc::capsule(radius, height, 1, center); }
    static void reflect(Reflect<CharacterController>& r) {
        reflectBase(r);
        r.field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("center", &CharacterController::center)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("skinWidth", &CharacterController::skinWidth);
    }

private:
    float fallSpeed_ = 0;  // m/s, simpleMove's own gravity
};

}  // namespace hn
