#pragma once
// Bakes a navmesh from world-space triangles with Recast (one solo tile for the whole level).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_settings.h"

namespace hn {

/// Turns a level's static triangles into a NavMesh.
class NavMeshBuilder {
public:
    /// Bakes `tris` (three indices into `verts` per triangle, world space). Upward-facing triangles walk in
    /// either winding; closed obstacle boxes cut holes in the floor below them. On failure returns an
    /// invalid mesh and, when `error` is given, says why.
    static NavMesh build(const std::vector<Vec3>& verts, const std::vector<uint32_t>& tris,
                         const NavMeshSettings& settings = {}, std::string* error = nullptr);
    /// Same, from collected geometry, through a small cache keyed by the geometry's and the settings' content:
    /// loading a scene again (or another with the same walkable geometry) reuses the bake.
    static NavMesh buildCached(const NavGeometry& geometry, const NavMeshSettings& settings = {},
                               std::string* error = nullptr);
    /// Bakes the cache answered (tests, benchmarks).
    static int cacheHits();
    /// Same, from collected geometry.
    static NavMesh build(const NavGeometry& geometry, const NavMeshSettings& settings = {},
                         std::string* error = nullptr);
};

}  // namespace hn
