#pragma once
// An axis-aligned box in its object's local space.

#include "engine/physics/collider.h"

namespace hn {

class BoxCollider : public Collider {
public:
    Vec3 center;              ///< local m
    Vec3 size = Vec3::one();  ///< full size, local m

    ShapeDesc shape() const override { return ShapeDesc::box(size * 0.5f, center); }
    static void reflect(Reflect<BoxCollider>& r) {
        reflectBase(r);
        r.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
    }
};

}  // namespace hn
