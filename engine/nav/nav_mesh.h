#pragma once
// A baked navigation mesh and the queries the game asks of it (paths, nearest walkable point).

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh_settings.h"

namespace hn {

namespace detail {
struct NavMeshData;
}

/// A baked navmesh. Built by NavMeshBuilder; a default-constructed one is empty and answers every query
/// with "nothing". Queries are not thread-safe (they share one search buffer).
class NavMesh {
public:
    /// Path ends and agent targets farther than this from the mesh (per axis, m) count as off the mesh.
    static constexpr float kSnapDistance = 2.0f;

    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// True when the mesh holds at least one walkable polygon.
    bool valid() const;
    /// Corners of the shortest path from `from` to `to`, both ends included after snapping them onto the
    /// mesh; empty when either end is off the mesh or the goal cannot be reached.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    /// Nearest point on the mesh within `maxDistance` (m) of `p`, if any.
    std::optional<Vec3> closestPoint(Vec3 p, float maxDistance) const;
    /// Number of walkable polygons.
    int polygonCount() const;
    /// Box around the walkable surface.
    Bounds bounds() const;
    /// The settings the mesh was baked with.
    const NavMeshSettings& settings() const;
    /// Another handle on the same baked mesh (the bake is shared, not copied).
    NavMesh share() const { return NavMesh(data_); }

private:
    friend class NavMeshBuilder;
    friend class NavCrowd;
    explicit NavMesh(std::shared_ptr<detail::NavMeshData> data);
    std::shared_ptr<detail::NavMeshData> data_;  // shared with crowds so they never outlive the mesh
};

/// Length (m) of a polyline, e.g. the corners returned by NavMesh::findPath.
float pathLength(const std::vector<Vec3>& corners);

}  // namespace hn
