/*
 * Tests NavCrowd directly, without an engine or scene objects. The fixture builds one NavMesh of
 * the walled level for the whole suite, and each test sets up its own crowd on it. Agents are
 * added at a point and from then on addressed by the integer id that addAgent returns. A test
 * gives orders by id, steps the crowd by 1/30 s at a time and reads back position, velocity,
 * remaining distance and path state. The last two tests stand outside the fixture because they are
 * about the mesh itself: an empty one, and one destroyed while the crowd still uses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "tests/engine/nav/nav_test_level.h"

namespace hn {
namespace {

using test::kNorth;
using test::kRoomCentre;
using test::kSouth;
using test::kWall;

constexpr float kDt = 1.0f / 30.0f;

class NavCrowdTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, not before each one. Since the mesh is shared, a
    // test must not change it.
    static void SetUpTestSuite() { mesh_ = new NavMesh(test::buildWallLevel()); }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }

    // Steps until `done` holds or `seconds` run out; returns the time taken (or seconds + 1 on timeout).
    template <typename Done>
    float runUntil(NavCrowd& crowd, float seconds, Done done) {
        // The condition is checked before each step and once more after the last, so callers may
        // also use it to sample values along the way. It then sees the starting state and every
        // state after an update.
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return t;
            crowd.update(kDt);
        }
        return done() ? seconds : seconds + 1;
    }
    void run(NavCrowd& crowd, float seconds) {
        for (float t = 0; t < seconds; t += kDt) crowd.update(kDt);
    }

    static NavMesh* mesh_;
};
NavMesh* NavCrowdTest::mesh_ = nullptr;

TEST_F(NavCrowdTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    // Zero asks the agent to reach the point itself, 1.5 to halt short of it; both must end the
    // path.
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavCrowd crowd(*mesh_);
        ASSERT_TRUE(crowd.valid());
        NavAgentParams p;
        p.stoppingDistance = stopping;
        const int id = crowd.addAgent(kSouth, p);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(crowd.setDestination(id, kNorth));
        // No update has run yet: the path is planned inside setDestination and is ready when it
        // returns.
        EXPECT_TRUE(crowd.hasPath(id));
        EXPECT_FALSE(crowd.pathPending(id));

        // The time for the route at full speed. Starting, cornering and braking may add up to
        // three seconds. A run that never arrives returns this plus 6, so it fails the check
        // below.
        const float pathSeconds = pathLength(mesh_->findPath(kSouth, kNorth)) / p.speed;
        bool hitWall = false;
        const float t = runUntil(crowd, pathSeconds + 5, [&] {
            hitWall |= test::insideFootprint(crowd.position(id), kWall, 0.3f);
            return !crowd.hasPath(id);
        });
        EXPECT_FALSE(hitWall);
        EXPECT_LT(t, pathSeconds + 3);
        EXPECT_LE(crowd.remainingDistance(id), stopping + 1e-3f);
        run(crowd, 1.0f);  // it stays put once there
        // Measured a second after arrival, so it includes any rolling on. With a stopping distance
        // of 1.5 it must lie between 1.1 and 1.55.
        const float left = distance(crowd.position(id), kNorth);
        EXPECT_NEAR(crowd.position(id).y, 0, 0.02f);  // on the floor, not hovering
        EXPECT_LE(left, stopping + 0.05f);
        // With zero the lower bound would be negative and could not fail.
        if (stopping > 0) {
            EXPECT_GT(left, stopping - 0.4f);  // halted short of the goal, not on it
        }
        EXPECT_LT(crowd.velocity(id).length(), 0.01f);
        EXPECT_LE(crowd.remainingDistance(id), stopping + 1e-3f);
        // Tested first, as the next line dereferences the optional.
        ASSERT_TRUE(crowd.destination(id).has_value());
        EXPECT_NEAR(distance(*crowd.destination(id), kNorth), 0, 0.1f);
    }
}

TEST_F(NavCrowdTest, SpeedAndAccelerationAreLimits) {
    NavCrowd crowd(*mesh_);
    NavAgentParams p;
    p.speed = 2.0f;
    p.acceleration = 4.0f;
    const int id = crowd.addAgent({-15, 0, -15}, p);
    ASSERT_TRUE(crowd.setDestination(id, {15, 0, -15}));
    crowd.update(kDt);
    // After a single step from rest the speed can be at most 4 / 30, about 0.13 m/s. An agent that
    // jumped straight to its full speed would show 2.
    EXPECT_LE(crowd.velocity(id).length(), p.acceleration * kDt + 1e-4f);
    float top = 0;
    // The result is not needed; the callback records the highest speed of the walk. The 30 m take
    // about 15 s at 2 m/s, well inside the 25.
    runUntil(crowd, 25, [&] {
        top = std::max(top, crowd.velocity(id).length());
        return !crowd.hasPath(id);
    });
    EXPECT_LE(top, p.speed * 1.01f);
    // The lower bound matters as well: an agent that crept along would satisfy the limit without
    // ever reaching it.
    EXPECT_GT(top, p.speed * 0.95f);

    // Changes the limit of an agent already in the crowd. At 4 m/s² it reaches 5 m/s after about
    // 3.1 m, so the way back is long enough to show it.
    crowd.setSpeed(id, 5.0f);
    ASSERT_TRUE(crowd.setDestination(id, {-15, 0, -15}));
    top = 0;
    runUntil(crowd, 25, [&] {
        top = std::max(top, crowd.velocity(id).length());
        return !crowd.hasPath(id);
    });
    EXPECT_GT(top, 4.5f);
    EXPECT_LE(top, 5.0f * 1.01f);
}

TEST_F(NavCrowdTest, StoppedAgentHoldsAndKeepsItsDestination) {
    NavCrowd crowd(*mesh_);
    const int id = crowd.addAgent(kSouth);
    ASSERT_TRUE(crowd.setDestination(id, kNorth));
    run(crowd, 1.0f);
    const float before = crowd.remainingDistance(id);

    crowd.setStopped(id, true);
    EXPECT_TRUE(crowd.isStopped(id));
    run(crowd, 1.0f);  // braking
    const Vec3 held = crowd.position(id);
    // Two further seconds after braking, so a slow creep would add up and show.
    run(crowd, 2.0f);
    EXPECT_LT(distance(crowd.position(id), held), 1e-3f);
    EXPECT_LT(crowd.velocity(id).length(), 1e-3f);
    ASSERT_TRUE(crowd.destination(id).has_value());
    EXPECT_NEAR(distance(*crowd.destination(id), kNorth), 0, 0.1f);
    // Stopping is a pause: destination, path and remaining distance all stay, so the agent can go
    // on without a new order.
    EXPECT_TRUE(crowd.hasPath(id));
    EXPECT_GT(crowd.remainingDistance(id), before - 4.0f);  // braking covers well under 4 m

    // A new destination while stopped is taken, but the agent still stands.
    const Vec3 west{-20, 0, 10};
    ASSERT_TRUE(crowd.setDestination(id, west));
    run(crowd, 1.0f);
    EXPECT_LT(distance(crowd.position(id), held), 1e-3f);

    crowd.setStopped(id, false);
    // On release it heads for the destination given while it stood, not the one it was walking to
    // when stopped.
    const float t = runUntil(crowd, 30, [&] { return !crowd.hasPath(id); });
    EXPECT_LT(t, 30);
    EXPECT_LT(distance(crowd.position(id), west), 0.1f);
}

TEST_F(NavCrowdTest, UnreachableOrOffMeshDestinationIsRefused) {
    // Each target is tried twice: by an agent with no destination, and by one already under way.
    const struct {
        const char* name;
        Vec3 target;
    } cases[] = {
        {"inside the closed room", kRoomCentre},
        {"beyond the floor", {60, 0, 0}},
        {"high above the floor", {0, 15, -8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavCrowd crowd(*mesh_);
        const int id = crowd.addAgent(kSouth);
        EXPECT_FALSE(crowd.setDestination(id, c.target));
        EXPECT_FALSE(crowd.hasPath(id));
        EXPECT_FALSE(crowd.destination(id).has_value());
        // Without a path the distance reads as exactly 0, the same as for an agent that has
        // arrived; hasPath and destination tell the two apart.
        EXPECT_EQ(crowd.remainingDistance(id), 0.0f);

        // A refused destination leaves the current one in force.
        ASSERT_TRUE(crowd.setDestination(id, kNorth));
        run(crowd, 0.5f);
        EXPECT_FALSE(crowd.setDestination(id, c.target));
        ASSERT_TRUE(crowd.destination(id).has_value());
        EXPECT_NEAR(distance(*crowd.destination(id), kNorth), 0, 0.1f);
        EXPECT_TRUE(crowd.hasPath(id));
        const float before = crowd.remainingDistance(id);
        run(crowd, 0.5f);
        // Covering more than half a metre in half a second shows that the agent is still walking
        // its old path, not merely remembering it.
        EXPECT_LT(crowd.remainingDistance(id), before - 0.5f);
    }
}

TEST_F(NavCrowdTest, RemainingDistanceFollowsThePath) {
    NavCrowd crowd(*mesh_);
    const int id = crowd.addAgent(kSouth);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
    ASSERT_TRUE(crowd.setDestination(id, kNorth));
    // The mesh's own route between the same points is the yardstick, so the test holds no fixed
    // length that depends on the level.
    const float planned = pathLength(mesh_->findPath(kSouth, kNorth));
    EXPECT_NEAR(crowd.remainingDistance(id), planned, 0.3f);
    EXPECT_GT(crowd.remainingDistance(id), distance(kSouth, kNorth) + 5);  // round the wall, not through
    float last = crowd.remainingDistance(id);
    for (int i = 0; i < 4; ++i) {
        run(crowd, 1.0f);
        // Strictly less each second, so it must not arrive within these four seconds: the distance
        // would stop falling and the check would fail.
        EXPECT_LT(crowd.remainingDistance(id), last);
        last = crowd.remainingDistance(id);
    }
    crowd.resetPath(id);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
    EXPECT_FALSE(crowd.hasPath(id));
    // resetPath clears the path and the distance at once, but the speed is given up over the
    // following updates.
    run(crowd, 2.0f);
    EXPECT_LT(crowd.velocity(id).length(), 1e-3f);
}

TEST_F(NavCrowdTest, DestinationWithinStoppingDistanceNeedsNoWalk) {
    NavCrowd crowd(*mesh_);
    NavAgentParams p;
    p.stoppingDistance = 2.0f;
    const int id = crowd.addAgent({-15, 0, -15}, p);
    const Vec3 start = crowd.position(id);
    // The goal is 1 m away and the stopping distance is 2, so the order is accepted (true) and
    // already fulfilled. A caller must not read the missing path as a refusal.
    ASSERT_TRUE(crowd.setDestination(id, {-14, 0, -15}));
    EXPECT_FALSE(crowd.hasPath(id));
    run(crowd, 1.0f);
    EXPECT_LT(distance(crowd.position(id), start), 1e-3f);
}

TEST_F(NavCrowdTest, AgentsPassingHeadOnKeepApart) {
    NavCrowd crowd(*mesh_);
    const Vec3 west{-6, 0, -15}, east{6, 0, -15};
    // Each walks to the other's start along the same line, 12 m apart, so without avoidance they
    // would run through one another.
    const int a = crowd.addAgent(west), b = crowd.addAgent(east);
    ASSERT_TRUE(crowd.setDestination(a, east));
    ASSERT_TRUE(crowd.setDestination(b, west));
    float closest = 1e9f;
    const float t = runUntil(crowd, 20, [&] {
        // Taken on every step, because the closest moment falls in the middle of the walk.
        closest = std::min(closest, distance(crowd.position(a), crowd.position(b)));
        // Both must arrive: agents that blocked each other would keep their distance, but run into
        // the timeout.
        return !crowd.hasPath(a) && !crowd.hasPath(b);
    });
    EXPECT_LT(t, 20);
    EXPECT_GT(closest, 0.8f);  // two 0.5 m radii, allowing a little squeeze
}

TEST_F(NavCrowdTest, IdsAreStableAndReused) {
    // Room for three agents. Ids count up from 0 and a fourth request gets -1.
    NavCrowd crowd(*mesh_, 3);
    const int a = crowd.addAgent({-5, 0, -15});
    const int b = crowd.addAgent({0, 0, -15});
    const int c = crowd.addAgent({5, 0, -15});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(crowd.addAgent({10, 0, -15}), -1);  // full

    ASSERT_TRUE(crowd.setDestination(c, {5, 0, -20}));
    // Takes out the middle one, so a crowd that closed the gap by shifting agents down would be
    // caught by the checks on c.
    crowd.removeAgent(b);
    EXPECT_FALSE(crowd.contains(b));
    EXPECT_EQ(crowd.agentCount(), 2);
    // Removing one agent leaves the others' ids, places and plans alone.
    EXPECT_NEAR(crowd.position(a).x, -5, 0.01f);
    EXPECT_TRUE(crowd.hasPath(c));
    const int d = crowd.addAgent({0, 0, -10});
    // The freed id is handed out again. Code that keeps an id after removeAgent may therefore end
    // up addressing another agent.
    EXPECT_EQ(d, b);
    EXPECT_NEAR(crowd.position(d).z, -10, 0.01f);
    // The newcomer on a reused id starts without a path of its own.
    EXPECT_FALSE(crowd.hasPath(d));

    // Unknown ids read as nothing and change nothing.
    for (int bad : {-1, 7}) {
        EXPECT_FALSE(crowd.setDestination(bad, kNorth));
        EXPECT_FALSE(crowd.warp(bad, kNorth));
        crowd.setStopped(bad, true);
        crowd.removeAgent(bad);
        EXPECT_EQ(crowd.position(bad), Vec3{});
        EXPECT_EQ(crowd.remainingDistance(bad), 0.0f);
    }
    // Agents a, c and d: the removals with bad ids took none of them.
    EXPECT_EQ(crowd.agentCount(), 3);
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndForgetsThePath) {
    NavCrowd crowd(*mesh_);
    const int id = crowd.addAgent(kSouth);
    ASSERT_TRUE(crowd.setDestination(id, kNorth));
    run(crowd, 1.0f);
    const Vec3 walked = crowd.position(id);

    // A refused warp changes neither place nor path, so the agent just walks on.
    EXPECT_FALSE(crowd.warp(id, {80, 0, 0}));  // off the mesh: nothing happens
    EXPECT_EQ(crowd.position(id), walked);
    EXPECT_TRUE(crowd.hasPath(id));

    // The target floats 0.3 above the floor and is brought onto the mesh. The checks that follow
    // come before any update, so the move and the cleared path are immediate.
    ASSERT_TRUE(crowd.warp(id, {-20, 0.3f, 20}));
    EXPECT_NEAR(crowd.position(id).x, -20, 0.01f);
    EXPECT_NEAR(crowd.position(id).z, 20, 0.01f);
    EXPECT_NEAR(crowd.position(id).y, 0, 0.25f);
    EXPECT_FALSE(crowd.hasPath(id));
    EXPECT_EQ(crowd.velocity(id).length(), 0.0f);
    // Steps on to show that no remainder of the old walk carries the agent away from its new
    // place.
    run(crowd, 1.0f);
    EXPECT_NEAR(crowd.position(id).x, -20, 0.01f);
    // The id still works for new orders.
    ASSERT_TRUE(crowd.setDestination(id, {-15, 0, 20}));
    EXPECT_LT(runUntil(crowd, 10, [&] { return !crowd.hasPath(id); }), 10);
}

TEST_F(NavCrowdTest, AgentAddedOffTheMeshWaitsForAWarp) {
    NavCrowd crowd(*mesh_);
    const int id = crowd.addAgent({0, 30, 0});
    // Off the mesh it still gets a valid id, unlike in a full crowd. It keeps the position it was
    // given but refuses destinations.
    ASSERT_GE(id, 0);
    EXPECT_FALSE(crowd.isOnNavMesh(id));
    EXPECT_EQ(crowd.position(id), (Vec3{0, 30, 0}));
    EXPECT_FALSE(crowd.setDestination(id, kNorth));
    // Updating with such an agent in the crowd must do no harm and leave it fit to be warped.
    run(crowd, 0.5f);
    ASSERT_TRUE(crowd.warp(id, kSouth));
    EXPECT_TRUE(crowd.isOnNavMesh(id));
    EXPECT_TRUE(crowd.setDestination(id, kNorth));
}

TEST(NavCrowd, InvalidMeshMakesAnEmptyCrowd) {
    NavMesh none;
    NavCrowd crowd(none);
    // A crowd on an empty mesh can be constructed, but valid() is false, adding an agent gives -1
    // and update has nothing to do.
    EXPECT_FALSE(crowd.valid());
    EXPECT_EQ(crowd.addAgent({0, 0, 0}), -1);
    crowd.update(kDt);
}

TEST(NavCrowd, CrowdKeepsItsMeshAlive) {
    auto mesh = std::make_unique<NavMesh>(test::buildWallLevel());
    NavCrowd crowd(*mesh);
    const int id = crowd.addAgent(kSouth);
    // Destroys the NavMesh object before the first path is asked for. Planning and all 30 updates
    // then depend on what the crowd itself holds on to, so a crowd that kept only a reference
    // would be reading freed memory.
    mesh.reset();
    ASSERT_TRUE(crowd.setDestination(id, {5, 0, -8}));
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    // The goal lies at x = 5, and after about a second the agent must have made real progress
    // towards it.
    EXPECT_GT(crowd.position(id).x, 0.5f);
}

}  // namespace
}  // namespace hn
