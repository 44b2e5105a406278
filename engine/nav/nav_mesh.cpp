/*
 * Answers path and nearest-point queries through the Detour objects in the shared bake data. A
 * query first snaps its input points to polygons, then works on those polygons, and returns an
 * empty result as soon as a step finds nothing. The methods are const, yet the Detour query object
 * they use keeps search state that each path search overwrites.
 */
#include "engine/nav/nav_mesh.h"

#include <vector>

#include "engine/nav/nav_internal.h"

namespace hn {

using detail::DtVec;
using detail::fromDt;
using detail::toDt;

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::NavMesh(std::shared_ptr<detail::NavMeshData> data) : data_(std::move(data)) {}

// A default-constructed or moved-from handle has a null `data_`, so that is tested first; the
// queries dereference it only after this check.
bool NavMesh::valid() const { return data_ && data_->mesh && data_->polygonCount > 0; }

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    if (!valid()) return {};
    const dtNavMeshQuery& q = *data_->query;
    const DtVec a = toDt(from), b = toDt(to);
    DtVec start{}, end{};
    dtPolyRef startRef = 0, endRef = 0;
    // A ref of 0 means no polygon lay inside the search box. Otherwise `start` receives the
    // snapped point, and the path is planned from there rather than from the caller's raw
    // position.
    q.findNearestPoly(a.data(), detail::snapExtents().data(), &data_->filter, &startRef, start.data());
    q.findNearestPoly(b.data(), detail::snapExtents().data(), &data_->filter, &endRef, end.data());
    if (!startRef || !endRef) return {};

    std::vector<dtPolyRef> polys(detail::kMaxPathPolys);
    int count = 0;
    const dtStatus status = q.findPath(startRef, endRef, start.data(), end.data(), &data_->filter,
                                       polys.data(), &count, detail::kMaxPathPolys);
    // A partial result means the search never reached the goal's polygon: it is not connected.
    if (dtStatusFailed(status) || count == 0 || (status & DT_PARTIAL_RESULT) || polys[count - 1] != endRef)
        return {};

    // The search yields only a corridor of polygons; findStraightPath pulls a line tight through
    // it and keeps the turning points, three floats each.
    std::vector<float> points(detail::kMaxStraightPoints * 3);
    int n = 0;
    if (dtStatusFailed(q.findStraightPath(start.data(), end.data(), polys.data(), count, points.data(),
                                          nullptr, nullptr, &n, detail::kMaxStraightPoints)))
        return {};
    std::vector<Vec3> corners;
    corners.reserve(n);
    for (int i = 0; i < n; ++i) corners.push_back(fromDt(&points[i * 3]));
    return corners;
}

std::optional<Vec3> NavMesh::closestPoint(Vec3 p, float maxDistance) const {
    // Written as a negated comparison so that NaN is refused too; `maxDistance < 0` would let it
    // through.
    if (!valid() || !(maxDistance >= 0)) return std::nullopt;
    // The extents are half sizes of a cube. For maxDistance 1 a corner of it is about 1.73 m away,
    // hence the distance test further down.
    const DtVec c = toDt(p), ext = {maxDistance, maxDistance, maxDistance};
    DtVec nearest{};
    dtPolyRef ref = 0;
    data_->query->findNearestPoly(c.data(), ext.data(), &data_->filter, &ref, nearest.data());
    if (!ref) return std::nullopt;
    const Vec3 result = fromDt(nearest.data());
    // The search box reaches farther along its diagonals than a sphere does.
    if (distance(result, p) > maxDistance) return std::nullopt;
    return result;
}

int NavMesh::polygonCount() const { return data_ ? data_->polygonCount : 0; }

Bounds NavMesh::bounds() const { return data_ ? data_->bounds : Bounds{}; }

const NavMeshSettings& NavMesh::settings() const {
    // Static, so the returned reference stays valid for a handle that has no data.
    static const NavMeshSettings kDefaults;
    return data_ ? data_->settings : kDefaults;
}

float pathLength(const std::vector<Vec3>& corners) {
    float total = 0;
    // Starting at 1 makes an empty or single-corner list measure 0. Corners (0,0,0), (3,0,0),
    // (3,0,4) give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace hn
