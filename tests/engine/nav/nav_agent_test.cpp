/*
 * Runs NavMeshAgent components inside a real Engine and checks what they do to their objects'
 * transforms. The fixture registers a geometry source that hands the walled test level to each
 * bake and counts the bakes. Tests place an agent, give it a destination, step frames of 1/30 s
 * and read back position, velocity and path state. Fields such as speed and isStopped are written
 * directly and acted on by later frames. The last test takes the same route through a scene file,
 * where a destination is set while loading is still going on.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_module.h"
#include "engine/nav/register_nav.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/nav/nav_test_level.h"

namespace hn {
namespace {

using test::kNorth;
using test::kSouth;
using test::kWall;

constexpr double kFrame = 1.0 / 30.0;

// Sets out for the north side as soon as it is switched on, before the scene has finished loading.
class EagerChaser : public Component {
public:
    // Keeps the answer setDestination gave during the load, for the test to read afterwards. It
    // stays false if no agent was found on the object.
    bool accepted = false;
    void onEnable() override {
        if (auto* a = getComponent<NavMeshAgent>()) accepted = a->setDestination(kNorth);
    }
};

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        bakes_ = 0;
        // The source captures this fixture, so TearDown has to take it out again; left in place, a
        // bake in a later test would call into a destroyed object.
        source_ = NavModule::addGeometrySource([this](Engine&, NavGeometry& g) {
            ++bakes_;
            const NavGeometry level = test::wallLevel();
            g.addMesh(level.vertices, level.triangles);
        });
    }
    void TearDown() override { NavModule::removeGeometrySource(source_); }

    // The position is set before the component is added, so the agent begins at that spot and not
    // at the object's default place.
    NavMeshAgent* spawn(Vec3 at, const char* name = "Agent") {
        GameObject* o = engine_.createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    // Steps frames until `done` holds or `seconds` pass; returns the seconds taken (seconds + 1 on timeout).
    template <typename Done>
    double runUntil(double seconds, Done done) {
        // The condition is checked before each step, so one that already holds returns 0 without a
        // frame. After the last frame it is checked once more; success there returns exactly
        // `seconds`, which the callers' strict EXPECT_LT rejects just like a timeout.
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return t;
            engine_.frame(kFrame);
        }
        return done() ? seconds : seconds + 1;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine_.frame(kFrame);
    }

    Engine engine_;
    int source_ = 0;
    int bakes_ = 0;
};

TEST_F(NavAgentTest, MovesAndTurnsItsObjectRoundTheWall) {
    NavMeshAgent* agent = spawn(kSouth);
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->setDestination(kNorth));
    Transform& t = agent->transform();
    bool hitWall = false;
    float facing = -1;
    double elapsed = 0;
    const double took = runUntil(15, [&] {
        // Looked at on every frame, since an agent cutting the corner would show inside the wall
        // for only a few of them.
        hitWall |= test::insideFootprint(t.position(), kWall, 0.3f);
        // facing starts at -1 as "not measured yet". The first sample above -0.5 ends the
        // measuring, so a later turn round the wall's corner does not replace it.
        if (elapsed >= 1.5 && facing < -0.5f) {  // well along the first leg: facing where it goes
            const Vec3 v = agent->velocity();
            // The velocity is flattened and normalized, which makes the dot product the cosine of
            // the angle between heading and travel. The 0.95 asked for below allows about 18
            // degrees.
            facing = dot(t.forward(), Vec3{v.x, 0, v.z}.normalized());
        }
        elapsed += kFrame;
        // The path is dropped once the agent is within its stopping distance, so losing it counts
        // as arrival here.
        return !agent->hasPath();
    });
    EXPECT_LT(took, 15);
    EXPECT_FALSE(hitWall);
    EXPECT_GT(facing, 0.95f);
    EXPECT_NEAR(t.forward().y, 0, 1e-4f);  // turns about the vertical only
    EXPECT_LE(distance(t.position(), kNorth), 1.05f);
    EXPECT_NEAR(t.position().y, 0, 0.02f);
    EXPECT_LE(agent->remainingDistance(), 1.0f + 1e-3f);
    // The destination can still be read after arrival, although the path is gone.
    EXPECT_NEAR(distance(agent->destination(), kNorth), 0, 0.1f);
}

TEST_F(NavAgentTest, FieldsTakeEffectNextFrame) {
    NavMeshAgent* agent = spawn(kSouth);
    ASSERT_TRUE(agent->setDestination(kNorth));
    run(1.0);
    agent->isStopped = true;
    // A second to brake before the position is noted; taken at once, it would include the way
    // still rolled.
    run(1.0);
    const Vec3 held = agent->transform().position();
    run(1.0);
    EXPECT_LT(distance(agent->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(distance(agent->destination(), kNorth), 0, 0.1f);

    agent->speed = 1.0f;
    agent->isStopped = false;
    run(2.0);
    // Two seconds leave time to get going again, so this measures the new top speed and not the
    // acceleration.
    EXPECT_NEAR(agent->velocity().length(), 1.0f, 0.05f);
    agent->speed = 6.0f;
    EXPECT_LT(runUntil(20, [&] { return !agent->hasPath(); }), 20);
    EXPECT_LT(distance(agent->transform().position(), kNorth), 0.1f);
}

TEST_F(NavAgentTest, DisabledAgentStandsAndComesBackWithoutAPath) {
    NavMeshAgent* agent = spawn(kSouth);
    ASSERT_TRUE(agent->setDestination(kNorth));
    run(0.5);
    agent->setEnabled(false);
    const Vec3 at = agent->transform().position();
    // While disabled, the agent refuses orders and reports itself off the mesh.
    EXPECT_FALSE(agent->setDestination(kNorth));
    EXPECT_FALSE(agent->isOnNavMesh());
    run(1.0);
    EXPECT_EQ(agent->transform().position(), at);

    // Moved while switched off: on enabling, the agent must take up the object's new place, not
    // pull it back to where it left the crowd.
    agent->transform().setPosition({-20, 0, 20});
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    run(0.5);
    EXPECT_NEAR(agent->transform().position().x, -20, 0.01f);
}

TEST_F(NavAgentTest, MovingTheObjectCarriesTheAgentAlong) {
    NavMeshAgent* agent = spawn(kSouth);
    ASSERT_TRUE(agent->setDestination(kNorth));
    run(0.5);
    agent->transform().setPosition({15, 0, 5});  // on the north side already
    engine_.frame(kFrame);
    EXPECT_LT(distance(agent->transform().position(), Vec3{15, 0, 5}), 0.5f);
    EXPECT_TRUE(agent->hasPath());
    // From the new spot the way is nearly straight. A path still planned from the old position
    // would lead round the wall and be longer than this.
    EXPECT_LT(agent->remainingDistance(), distance(Vec3{15, 0, 5}, kNorth) + 0.5f);

    // Unlike setting the position, which keeps the destination, warp also drops the path.
    ASSERT_TRUE(agent->warp({-15, 0, -15}));
    EXPECT_NEAR(agent->transform().position().x, -15, 0.01f);  // at once, not next frame
    EXPECT_FALSE(agent->hasPath());
    run(0.5);
    EXPECT_NEAR(agent->transform().position().z, -15, 0.01f);
}

TEST_F(NavAgentTest, ZeroTimeScaleFreezesAgents) {
    NavMeshAgent* agent = spawn(kSouth);
    ASSERT_TRUE(agent->setDestination(kNorth));
    run(0.5);
    engine_.time().timeScale = 0;
    // Frames go on being stepped at zero scale, so exact equality shows that not even a small
    // drift gets through.
    const Vec3 at = agent->transform().position();
    run(1.0);
    EXPECT_EQ(agent->transform().position(), at);
    engine_.time().timeScale = 1;
    run(0.5);
    EXPECT_GT(distance(agent->transform().position(), at), 0.5f);
}

TEST_F(NavAgentTest, CrowdGrowsPastItsFirstSize) {
    engine_.frame(kFrame);  // baked: from here on each new agent joins the running crowd
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // Rows of 20, 2 m apart. Agent 57 is in column 17 of row 2, so x = -20 + 34 = 14, the
        // value checked below after the crowd has grown.
        const float x = -20.0f + static_cast<float>(i % 20) * 2.0f,
                    z = -20.0f + static_cast<float>(i / 20) * 2.0f;
        agents.push_back(spawn({x, 0, z}));
        // Only the first agent gets a destination, and before the other 99 join, so its path has
        // to survive each growth.
        if (i == 0) {
            ASSERT_TRUE(agents.front()->setDestination({-20, 0, 20}));
        }
    }
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(agents.front()->hasPath());  // kept through the crowd being rebuilt bigger
    EXPECT_NEAR(agents[57]->transform().position().x, -20.0f + 17 * 2.0f, 0.01f);
    run(0.5);
    EXPECT_GT(agents.front()->transform().position().z, -19.6f);  // under way, threading through the others
}

TEST_F(NavAgentTest, SceneLoadBakesAndKeepsEarlyDestinations) {
    registerNavTypes();
    // Makes the component known by name, so the JSON below can ask for it.
    Reflection::add<EagerChaser>("EagerChaser");
    // The process id in the name keeps test runs going on side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("hn_nav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "chase.json";
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << R"({"name": "Chase", "objects": [
        {"id": "m", "name": "Monster", "transform": {"position": [0, 0, -8]},
         "components": [{"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1, "isStopped": true},
                        {"type": "EagerChaser"}]}]})";
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine_.loadSceneFileNow(file.string(), 0, &reports));
    ASSERT_TRUE(reports.empty()) << reports[0].toString();
    std::filesystem::remove_all(dir);

    // Noted after the load and compared at the end, so the test does not depend on how many bakes
    // a load takes.
    const int bakesAfterLoad = bakes_;
    EXPECT_GE(bakesAfterLoad, 1);
    GameObject* monster = engine_.find("Monster");
    ASSERT_TRUE(monster);
    auto* agent = monster->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_TRUE(monster->getComponent<EagerChaser>()->accepted);
    EXPECT_TRUE(agent->hasPath());  // planned during the load, still there after the final bake
    run(1.0);
    EXPECT_LT(distance(monster->transform().position(), kSouth), 0.01f);  // loaded stopped
    agent->isStopped = false;
    EXPECT_LT(runUntil(10, [&] { return !agent->hasPath(); }), 10);
    EXPECT_LE(distance(monster->transform().position(), kNorth), 1.05f);
    EXPECT_EQ(bakes_, bakesAfterLoad);  // frames do not bake again
}

}  // namespace
}  // namespace hn
