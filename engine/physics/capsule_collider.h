#pragma once
// A capsule in its object's local space.

#include "engine/physics/collider.h"

namespace hn {

class CapsuleCollider : public Collider {
public:
    Vec3 center;          ///< local m
    float radius = 0.5f;  ///< local m
    float height = 2.0f;  ///< end to end including the caps, local m
    int direction = 1;    ///< axis: 0 = x, 1 = y, 2 = z

    ShapeDesc shape() const override { return ShapeDesc::capsule(radius, height, direction, center); }
    static void reflect(Reflect<CapsuleCollider>& r) {
        reflectBase(r);
        r.field("center", &CapsuleCollider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace hn
