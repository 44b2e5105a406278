#pragma once
// World-space triangle soup collected for a navmesh bake (floors, ramps, obstacle boxes).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace hn {

/// Triangles in world space; winding does not matter (the bake turns upward-facing triangles up).
struct NavGeometry {
    std::vector<Vec3> vertices;       ///< world space, m
    std::vector<uint32_t> triangles;  ///< three vertex indices per triangle

    /// Appends a mesh transformed by `transform`; indices are relative to `verts`.
    void addMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& tris,
                 const Mat4& transform = Mat4::identity());
    /// Appends a closed box of half size `halfExtents` (m) centred on the origin of `transform`.
    void addTransformedBox(const Mat4& transform, Vec3 halfExtents);
    /// Appends a closed box at `center` (m) with half size `halfExtents` (m), rotated by `rotation`.
    void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity());
    /// Appends a horizontal rectangle at `center`, `sizeX` by `sizeZ` m.
    void addPlane(Vec3 center, float sizeX, float sizeZ);
    /// Box around every vertex (zero box when empty).
    Bounds bounds() const;
    bool empty() const { return triangles.empty(); }
    void clear();
};

}  // namespace hn
