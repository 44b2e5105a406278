#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_builder.h"
#include "tests/engine/nav/nav_test_level.h"

namespace hn {
namespace {

using test::kNorth;
using test::kRoomCentre;
using test::kSouth;
using test::kWall;

// Either winding of a floor must walk; Recast on its own only walks one of them.
TEST(NavMeshBuild, FloorWalksInEitherWinding) {
    const std::vector<Vec3> quad = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    const struct {
        const char* name;
        std::vector<uint32_t> tris;
    } cases[] = {
        {"counter-clockwise from above", {0, 2, 1, 0, 3, 2}},
        {"clockwise from above", {0, 1, 2, 0, 2, 3}},
        {"one of each", {0, 2, 1, 0, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        NavMesh mesh = NavMeshBuilder::build(quad, c.tris, {}, &error);
        ASSERT_TRUE(mesh.valid()) << error;
        EXPECT_TRUE(error.empty());
        const std::vector<Vec3> path = mesh.findPath({-8, 0, -8}, {8, 0, 8});
        ASSERT_EQ(path.size(), 2u);  // open floor: straight there
        EXPECT_NEAR(pathLength(path), distance(Vec3{-8, 0, -8}, Vec3{8, 0, 8}), 0.05f);
        // The walkable area stops an agent radius (rounded up to whole cells) short of the edge, and lies
        // on the floor rather than a voxel above it.
        const Bounds b = mesh.bounds();
        const float r = mesh.settings().agentRadius, cell = mesh.settings().cellSize;
        EXPECT_LE(b.max().x, 10 - r + 0.01f);
        EXPECT_GE(b.max().x, 10 - r - 2 * cell);
        EXPECT_GE(b.min().z, -10 + r - 0.01f);
        EXPECT_LE(b.min().z, -10 + r + 2 * cell);
        EXPECT_NEAR(b.min().y, 0, 1e-3f);
        EXPECT_NEAR(b.max().y, 0, 1e-3f);
    }
}

TEST(NavMeshBuild, BadInputGivesInvalidMeshWithReason) {
    const std::vector<Vec3> quad = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    const std::vector<uint32_t> floor = {0, 2, 1, 0, 3, 2};
    NavMeshSettings badCell;
    badCell.cellSize = 0;
    NavMeshSettings badSlope;
    badSlope.maxSlope = 95;
    const std::vector<Vec3> wallOnly = {{-5, 0, 0}, {5, 0, 0}, {5, 3, 0}, {-5, 3, 0}};
    const struct {
        const char* name;
        std::vector<Vec3> verts;
        std::vector<uint32_t> tris;
        NavMeshSettings settings;
    } cases[] = {
        {"no triangles", quad, {}, {}},
        {"index past the vertices", quad, {0, 2, 4}, {}},
        {"a triangle cut short", quad, {0, 2, 1, 0}, {}},
        {"zero cell size", quad, floor, badCell},
        {"slope past vertical", quad, floor, badSlope},
        {"nothing to stand on", wallOnly, {0, 1, 2, 0, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        NavMesh mesh = NavMeshBuilder::build(c.verts, c.tris, c.settings, &error);
        EXPECT_FALSE(mesh.valid());
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(mesh.findPath({0, 0, 0}, {1, 0, 1}).empty());
        EXPECT_FALSE(mesh.closestPoint({0, 0, 0}, 5).has_value());
    }
}

// A scene loaded again bakes nothing: the cache answers by content, and what it answers is the same mesh a
// fresh bake gives; other geometry or other settings bake anew.
TEST(NavMeshBuild, CachedBakeEqualsAFreshOne) {
    const NavGeometry level = test::wallLevel();
    NavMesh fresh = NavMeshBuilder::build(level);
    const int hits = NavMeshBuilder::cacheHits();
    NavMesh first = NavMeshBuilder::buildCached(level);
    NavMesh again = NavMeshBuilder::buildCached(test::wallLevel());
    EXPECT_EQ(NavMeshBuilder::cacheHits(), hits + 1);
    for (const NavMesh* m : {&first, &again}) {
        ASSERT_TRUE(m->valid());
        EXPECT_EQ(m->polygonCount(), fresh.polygonCount());
        EXPECT_EQ(m->bounds().center.x, fresh.bounds().center.x);
        EXPECT_EQ(m->bounds().extents.z, fresh.bounds().extents.z);
        EXPECT_EQ(m->findPath(kSouth, kNorth), fresh.findPath(kSouth, kNorth));
        EXPECT_EQ(m->closestPoint({3, 1, 3}, 3), fresh.closestPoint({3, 1, 3}, 3));
    }
    NavMeshSettings wide;
    wide.agentRadius = 1.0f;
    NavMesh other = NavMeshBuilder::buildCached(level, wide);
    NavGeometry moved = level;
    moved.vertices[0].x += 0.5f;
    NavMesh changed = NavMeshBuilder::buildCached(moved);
    EXPECT_EQ(NavMeshBuilder::cacheHits(), hits + 1);
    EXPECT_EQ(other.settings().agentRadius, 1.0f);
    EXPECT_TRUE(changed.valid());
}

TEST(NavMeshPath, CornersGoRoundTheWall) {
    NavMesh mesh = test::buildWallLevel();
    ASSERT_TRUE(mesh.valid());
    const std::vector<Vec3> path = mesh.findPath(kSouth, kNorth);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(distance(path.front(), kSouth), 0, 0.1f);
    EXPECT_NEAR(distance(path.back(), kNorth), 0, 0.1f);
    // Clear of the wall by about an agent radius (less a voxel of rounding), on every leg.
    const float clearance = mesh.settings().agentRadius - mesh.settings().cellSize;
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_FALSE(test::insideFootprint(path[i], kWall, clearance)) << "corner " << i;
        if (i > 0) {
            EXPECT_FALSE(test::segmentCrossesFootprint(path[i - 1], path[i], kWall, clearance)) << i;
        }
    }
    // Round an end of the wall: at least the two legs to and from x = +-10.5.
    const float around = 2 * std::sqrt(10.5f * 10.5f + 8.0f * 8.0f);
    EXPECT_GT(pathLength(path), around - 0.5f);
    EXPECT_LT(pathLength(path), around + 1.5f);
}

TEST(NavMeshPath, ClosedRoomIsReachableOnlyFromInside) {
    NavMesh mesh = test::buildWallLevel();
    const Vec3 inside = kRoomCentre + Vec3{1, 0, 1};
    EXPECT_TRUE(mesh.findPath(kSouth, kRoomCentre).empty());
    EXPECT_TRUE(mesh.findPath(kRoomCentre, kSouth).empty());
    // The room has floor of its own; it is the walls that cut it off.
    ASSERT_TRUE(mesh.closestPoint(kRoomCentre, 0.5f).has_value());
    EXPECT_EQ(mesh.findPath(kRoomCentre, inside).size(), 2u);
}

TEST(NavMeshPath, OffMeshEndsGiveNoPath) {
    NavMesh mesh = test::buildWallLevel();
    EXPECT_TRUE(mesh.findPath(kSouth, {100, 0, 0}).empty());
    EXPECT_TRUE(mesh.findPath({0, 20, -8}, kNorth).empty());
}

TEST(NavMeshPath, StepsUpToMaxClimbOnly) {
    const struct {
        float height;  // m
        bool reachable;
    } cases[] = {{0.2f, true}, {0.35f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        NavGeometry g;
        g.addPlane({0, 0, 0}, 30, 30);
        g.addBox({8, c.height * 0.5f, 0}, {4, c.height * 0.5f, 4});
        NavMesh mesh = NavMeshBuilder::build(g);
        ASSERT_TRUE(mesh.valid());
        // The top is walkable, at its own height rather than a voxel or two above it.
        auto top = mesh.closestPoint({8, c.height + 0.5f, 0}, 1.0f);
        ASSERT_TRUE(top.has_value());
        EXPECT_NEAR(top->y, c.height, 0.02f);
        EXPECT_EQ(!mesh.findPath({-8, 0, 0}, {8, c.height, 0}).empty(), c.reachable);
    }
}

TEST(NavMeshQuery, ClosestPoint) {
    NavMesh mesh = test::buildWallLevel();
    const float r = mesh.settings().agentRadius;

    auto above = mesh.closestPoint({3, 0.5f, -5}, 1.0f);
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->x, 3, 0.01f);
    EXPECT_NEAR(above->y, 0, 0.25f);
    EXPECT_NEAR(above->z, -5, 0.01f);

    EXPECT_FALSE(mesh.closestPoint({40, 0, 0}, 5.0f).has_value());  // beyond the floor's edge
    EXPECT_FALSE(mesh.closestPoint({3, 0.5f, -5}, -1.0f).has_value());

    // From inside the wall: out to one of its faces, an agent radius clear.
    auto out = mesh.closestPoint({2, 0, 0.1f}, 2.0f);
    ASSERT_TRUE(out.has_value());
    EXPECT_FALSE(test::insideFootprint(*out, kWall, r - mesh.settings().cellSize));
    EXPECT_LT(std::fabs(out->z), kWall.extents.z + r + 0.3f);
    EXPECT_FALSE(mesh.closestPoint({2, 0, 0.1f}, 0.3f).has_value());
}

}  // namespace
}  // namespace hn
