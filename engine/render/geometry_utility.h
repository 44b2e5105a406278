#pragma once
// Planes and frustum tests: the six planes of a camera's view volume and the box-against-planes test the
// culling uses (and game code may use for its own visibility checks).

#include <array>

#include "engine/core/math.h"

namespace hn {

class Camera;

/// Points with dot(normal, p) + distance >= 0 are on the positive (inner, for frustum planes) side.
struct Plane {
    Vec3 normal{0, 1, 0};  ///< unit length
    float distance = 0;    ///< metres

    Plane() = default;
    Plane(Vec3 n, float d) : normal(n), distance(d) {}
    /// The plane through `point` facing `n`.
    Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-dot(n.normalized(), point)) {}

    /// Signed distance, metres (positive on the normal's side).
    float getDistanceToPoint(Vec3 p) const { return dot(normal, p) + distance; }
    bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0; }
    /// Where along the ray it meets the plane: true with `enter` >= 0 when it does; parallel rays miss.
    bool raycast(const Ray& ray, float& enter) const;
};

class GeometryUtility {
public:
    /// Left, right, bottom, top, near, far; normals point into the volume.
    static std::array<Plane, 6> calculateFrustumPlanes(const Camera& camera);
    /// The planes of the volume a world-to-clip matrix (projection * view, GL clip space) keeps.
    static std::array<Plane, 6> calculateFrustumPlanes(const Mat4& worldToClip);
    /// False only when the box lies wholly behind one plane (conservative: corners of the frustum may pass).
    static bool testPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    /// Same for a sphere (point and spot lights by range).
    static bool testPlanesSphere(const std::array<Plane, 6>& planes, Vec3 centre, float radius);
};

}  // namespace hn
