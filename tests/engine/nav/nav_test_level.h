#pragma once
// Small levels shared by the navigation tests: a 50 x 50 m floor with a wall across it and a closed room.

#include <algorithm>
#include <utility>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_builder.h"

namespace hn::test {

/// A wall 20 m long across the floor at z = 0, from x = -10 to 10.
inline const Bounds kWall{{0, 1, 0}, {10, 1, 0.25f}};
/// Start and goal on either side of the wall.
inline constexpr Vec3 kSouth{0, 0, -8}, kNorth{0, 0, 8};
/// A closed 6 x 6 m room; its inside is walkable but cut off from the rest of the floor.
inline constexpr Vec3 kRoomCentre{15, 0, 15};

inline NavGeometry wallLevel() {
    NavGeometry g;
    g.addPlane({0, 0, 0}, 50, 50);
    g.addBox(kWall.center, kWall.extents);
    const float h = 3.2f, t = 0.2f;  // room half size to the wall centres, wall half thickness
    const Vec3 c = kRoomCentre;
    g.addBox(c + Vec3{0, 1, h}, {h + t, 1, t});
    g.addBox(c + Vec3{0, 1, -h}, {h + t, 1, t});
    g.addBox(c + Vec3{h, 1, 0}, {t, 1, h + t});
    g.addBox(c + Vec3{-h, 1, 0}, {t, 1, h + t});
    return g;
}

inline NavMesh buildWallLevel() { return NavMeshBuilder::build(wallLevel()); }

/// True when segment a-b crosses the box's footprint grown by `margin` (m), seen from above.
inline bool segmentCrossesFootprint(Vec3 a, Vec3 b, const Bounds& box, float margin) {
    const float lo[2] = {box.min().x - margin, box.min().z - margin};
    const float hi[2] = {box.max().x + margin, box.max().z + margin};
    const float p[2] = {a.x, a.z}, d[2] = {b.x - a.x, b.z - a.z};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

inline bool insideFootprint(Vec3 p, const Bounds& box, float margin) {
    return segmentCrossesFootprint(p, p, box, margin);
}

}  // namespace hn::test
