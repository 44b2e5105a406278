#pragma once
// A sphere in its object's local space; a non-uniform scale uses its largest axis.

#include "engine/physics/collider.h"

namespace hn {

class SphereCollider : public Collider {
public:
    Vec3 center;          ///< local m
    float radius = 0.5f;  ///< local m

    ShapeDesc shape() const override { return ShapeDesc::sphere(radius, center); }
    static void reflect(Reflect<SphereCollider>& r) {
        reflectBase(r);
        r.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
    }
};

}  // namespace hn
