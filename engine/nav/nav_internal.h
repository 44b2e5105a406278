#pragma once
// Private to engine/nav: the Detour objects behind NavMesh, shared with NavCrowd. Never include this from
// outside the folder.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace hn::detail {

/// Search nodes for path queries; a solo mesh of a level has a few thousand polygons at most.
constexpr int kQueryNodes = 4096;
/// Longest polygon corridor a query keeps.
constexpr int kMaxPathPolys = 1024;
/// Most corners a straight path reports.
constexpr int kMaxStraightPoints = 512;

struct NavMeshData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavMeshSettings settings;
    Bounds bounds;
    int polygonCount = 0;

    NavMeshData() = default;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

using DtVec = std::array<float, 3>;
inline DtVec toDt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }
inline const DtVec& snapExtents() {
    static const DtVec kExtents = {NavMesh::kSnapDistance, NavMesh::kSnapDistance, NavMesh::kSnapDistance};
    return kExtents;
}

/// Length (m) of the straight path through `polys` from `start` to `end`; -1 when it cannot be formed.
inline float straightPathLength(const dtNavMeshQuery& query, const float* start, const float* end,
                                const dtPolyRef* polys, int count) {
    static thread_local float points[kMaxStraightPoints * 3];
    int n = 0;
    if (dtStatusFailed(query.findStraightPath(start, end, polys, count, points, nullptr, nullptr, &n,
                                              kMaxStraightPoints)) ||
        n == 0)
        return -1.0f;
    float total = 0;
    for (int i = 1; i < n; ++i) total += distance(fromDt(&points[(i - 1) * 3]), fromDt(&points[i * 3]));
    return total;
}

}  // namespace hn::detail
