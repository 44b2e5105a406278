/*
 * Turns a projection * view matrix into six planes and tests rays, boxes and spheres by signed
 * distance. The volume tests need inward, unit-length normals, because they compare plane
 * distances directly with box and sphere sizes.
 */
#include "engine/render/geometry_utility.h"

#include <cmath>

#include "engine/render/camera.h"

namespace hn {

bool Plane::raycast(const Ray& ray, float& enter) const {
    float d = dot(normal, ray.direction);
    if (std::fabs(d) < 1e-9f) {
        enter = 0;
        return false;
    }
    // Solves distance + enter * d = 0: from 5 above a floor, heading straight down, d is -1 and
    // enter is 5. A plane behind the origin leaves enter negative and returns false.
    enter = -getDistanceToPoint(ray.origin) / d;
    return enter >= 0;
}

std::array<Plane, 6> GeometryUtility::calculateFrustumPlanes(const Camera& camera) {
    return calculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::calculateFrustumPlanes(const Mat4& m) {
    // Rows of the column-major matrix; a clip-space point is inside when -w <= x, y, z <= w.
    auto row = [&m](int r) { return Vec4(m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 v) {
        Vec3 n = v.xyz();
        float l = n.length();
        return l > 1e-12f ? Plane(n / l, v.w / l) : Plane(n, v.w);
    };
    auto add = [](Vec4 a, Vec4 b) { return Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
    auto sub = [](Vec4 a, Vec4 b) { return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
    // The condition x >= -w becomes (row 3 + row 0) . p >= 0, and x <= w becomes (row 3 - row 0) .
    // p >= 0.
    return {make(add(r3, r0)), make(sub(r3, r0)), make(add(r3, r1)),
            make(sub(r3, r1)), make(add(r3, r2)), make(sub(r3, r2))};
}

bool GeometryUtility::testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // Half the box's length along the normal: extents (1, 2, 3) with normal (0.6, 0.8, 0)
        // reach 2.2, so a centre at -2 passes and one at -3 fails.
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        if (p.getDistanceToPoint(b.center) + reach < 0) return false;
    }
    return true;
}

bool GeometryUtility::testPlanesSphere(const std::array<Plane, 6>& planes, Vec3 c, float r) {
    for (const Plane& p : planes)
        if (p.getDistanceToPoint(c) < -r) return false;
    return true;
}

}  // namespace hn
