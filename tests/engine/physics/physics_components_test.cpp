// Colliders, rigid bodies and controllers on game objects, driven by the engine's frame.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

namespace hn {
namespace {

// Drives colliders, rigid bodies and character controllers through Engine::frame and checks the
// events, positions and query results that come out. Listener components append the hooks they
// receive to one shared log, and changes() turns that log into a string and empties it, so a test
// sees what happened since its last look. The box() and ball() helpers build objects with a
// Listener already attached. The expected strings fix the order of delivery too, not just which
// events occur. Physics and Time settings are reached through static calls, not through the
// fixture's engine.
constexpr double kStep = 0.02;  // one physics step per frame

// The list is a function-local static, so it outlives each test and has to be emptied between
// them. Returning a reference lets listeners append to it and tests clear it in place.
std::vector<std::string>& log() {
    static std::vector<std::string> l;
    return l;
}

/// Writes "<object>.<hook>(<other object>)" for every physics event it receives, and its frame steps.
class Listener : public Component {
public:
    // Off by default, so the strings that tests compare hold physics events only.
    bool logSteps = false;
    void fixedUpdate() override {
        if (logSteps) log().push_back(gameObject().name() + ".fixed");
    }
    void update() override {
        if (logSteps) log().push_back(gameObject().name() + ".update");
    }
    void onTriggerEnter(Collider& o) override { put("triggerEnter", o.gameObject().name()); }
    void onTriggerStay(Collider& o) override { put("triggerStay", o.gameObject().name()); }
    void onTriggerExit(Collider& o) override { put("triggerExit", o.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        put("collisionEnter", c.gameObject->name());
        // The collider is null until the first enter is stored, so later enters, such as a ball
        // landing again after a bounce, leave the first one in place.
        if (!firstEnter.collider) firstEnter = c;
    }
    void onCollisionStay(const Collision& c) override { put("collisionStay", c.gameObject->name()); }
    void onCollisionExit(const Collision& c) override { put("collisionExit", c.gameObject->name()); }
    Collision firstEnter;

private:
    void put(const char* what, const std::string& other) {
        log().push_back(gameObject().name() + "." + what + "(" + other + ")");
    }
};

/// Events of the last frame(s) with stays dropped (they are counted apart).
std::string changes(int* stays = nullptr) {
    std::string s;
    for (const std::string& e : log()) {
        // The bracket is part of the search text, so this matches both "triggerStay(" and
        // "collisionStay(". The count is added to whatever the caller passed in and is not reset
        // here, which lets a loop total it over many frames.
        if (e.find("Stay(") != std::string::npos) {
            if (stays) ++*stays;
            continue;
        }
        s += (s.empty() ? "" : " ") + e;
    }
    // Emptying the log here means two calls in a row without a frame between them give "" the
    // second time, unless something logs in between.
    log().clear();
    return s;
}

// GoogleTest builds a new fixture object for each test, so the engine and its objects start fresh
// every time, while the log does not and is cleared in SetUp.
class PhysicsComponents : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes();
        log().clear();
    }
    // Size is the full edge length, not half of it: a floor at y = -0.5 with height 1 has its top
    // face at y = 0.
    GameObject* box(const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(pos);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<Listener>();
        return o;
    }
    // The Rigidbody keeps its default fields, so tests that want the ball to stay put must turn
    // gravity off or make it kinematic.
    GameObject* ball(const char* name, Vec3 pos, float radius = 0.25f) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(pos);
        o->addComponent<SphereCollider>()->radius = radius;
        o->addComponent<Rigidbody>();
        o->addComponent<Listener>();
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    Engine engine;
};

TEST_F(PhysicsComponents, PlayerWalkingThroughATriggerNotifiesBothSides) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Zone", {3, 1, 0}, {2, 2, 2}, true);
    GameObject* player = engine.createObject("Player");
    player->transform().setPosition({0, 0.02f, 0});
    auto* cc = player->addComponent<CharacterController>();
    // Raises the capsule by 1 m so that the object's pivot is at the character's feet.
    cc->center = {0, 1, 0};
    auto* listener = player->addComponent<Listener>();
    listener->setEnabled(false);  // events reach disabled components too

    int stays = 0;
    std::string seen;
    for (int i = 0; i < 60; ++i) {
        // The small downward part keeps the character pressed towards the floor while it walks 0.1
        // m a frame.
        cc->move({0.1f, -0.01f, 0});
        engine.frame(kStep);
        // Reading the log every frame puts " | " between frames that had changes. Two groups in
        // the result therefore show that both sides are told within the same frame, once on entry
        // and once on exit.
        std::string c = changes(&stays);
        if (!c.empty()) seen += (seen.empty() ? "" : " | ") + c;
    }
    EXPECT_EQ(seen,
              "Zone.triggerEnter(Player) Player.triggerEnter(Zone) | Zone.triggerExit(Player) "
              "Player.triggerExit(Zone)");
    // Inside from x = 1.5 to 4.5 (radius 0.5 either side of the 2 m zone): about 30 steps, both sides.
    EXPECT_NEAR(stays, 2 * 29, 4);
    // 60 moves of 0.1 m make 6 m, so the trigger did not hold the player back.
    EXPECT_NEAR(player->transform().position().x, 6.0f, 1e-3f);
}

TEST_F(PhysicsComponents, DroppedBallCollidesWithTheFloorAndItsTransformFollows) {
    GameObject* floor = box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* b = ball("Ball", {0, 2, 0});
    // The ball's underside starts 1.75 m above the floor and takes about 0.6 s, or 30 steps, to
    // land. 40 frames cover the first contact.
    frames(40);
    // It may bounce off and land again; the first meeting is this.
    EXPECT_TRUE(changes().starts_with("Floor.collisionEnter(Ball) Ball.collisionEnter(Floor)"));
    const Collision& onBall = b->getComponent<Listener>()->firstEnter;
    EXPECT_EQ(onBall.collider, floor->getComponent<Collider>());
    // The floor has a collider but no Rigidbody, so the ball's side of the collision carries null
    // here, while the floor's side names the ball's body.
    EXPECT_EQ(onBall.rigidbody, nullptr);
    ASSERT_EQ(onBall.contactCount(), 1);
    EXPECT_GT(onBall.getContact(0).normal.y, 0.9f) << "from the floor towards the ball";
    // A fall of 1.75 m ends at sqrt(2 * 9.81 * 1.75), about 5.9 m/s. Seen from the ball, the
    // floor's velocity points up.
    EXPECT_GT(onBall.relativeVelocity.y, 5.0f) << "the floor comes up at the ball as fast as it fell";
    EXPECT_GT(onBall.impulse.y, 0.0f);
    const Collision& onFloor = floor->getComponent<Listener>()->firstEnter;
    EXPECT_EQ(onFloor.rigidbody, b->getComponent<Rigidbody>());
    // Each side gets the normal pointing towards itself, so the floor sees the opposite sign.
    EXPECT_LT(onFloor.getContact(0).normal.y, -0.9f);
    // Four more seconds let the bounces die out, leaving the centre one radius above the floor and
    // the body asleep.
    frames(200);
    EXPECT_NEAR(b->transform().position().y, 0.25f, 0.02f);
    EXPECT_TRUE(b->getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsComponents, ExitsWhenAColliderIsDisabledDeactivatedOrDestroyed) {
    GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* a = ball("A", {-1, 0, 0});
    GameObject* b = ball("B", {1, 0, 0});
    // Without gravity both balls hang still inside the zone, 2 m apart, so only the changes made
    // below can cause events.
    for (GameObject* o : {a, b}) o->getComponent<Rigidbody>()->useGravity = false;
    frames(1);
    EXPECT_EQ(changes(),
              "Zone.triggerEnter(A) A.triggerEnter(Zone) Zone.triggerEnter(B) B.triggerEnter(Zone)");

    a->getComponent<SphereCollider>()->setEnabled(false);
    EXPECT_EQ(changes(), "") << "a disabled collider's exit comes with the next step";
    frames(1);
    EXPECT_EQ(changes(), "Zone.triggerExit(A) A.triggerExit(Zone)");
    a->getComponent<SphereCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(changes(), "Zone.triggerEnter(A) A.triggerEnter(Zone)");

    // Deactivating the whole object gives the same exit pair as disabling its collider, and the
    // inactive object's own listener still hears it.
    a->setActive(false);
    frames(1);
    EXPECT_EQ(changes(), "Zone.triggerExit(A) A.triggerExit(Zone)");

    // No frame runs before the check, so the exit has to be sent during the destroy call itself.
    // The pointer b must not be used after this.
    engine.destroyImmediate(b);
    EXPECT_EQ(changes(), "Zone.triggerExit(B)") << "at once, to the side that remains";
    // Further steps must not report the same exit a second time.
    frames(2);
    EXPECT_EQ(changes(), "");
    (void)zone;
}

TEST_F(PhysicsComponents, EventsArriveAfterFixedUpdateAndBeforeUpdate) {
    box("Zone", {0, 0, 0}, {2, 2, 2}, true)->getComponent<Listener>()->logSteps = true;
    // Kinematic, so gravity cannot pull the ball out of the zone between the two frames.
    ball("Ball", {0, 0, 0})->getComponent<Rigidbody>()->isKinematic = true;
    frames(1);  // the ball's own listener starts logging on the next frame
    // The first frame logged the enter events. Dropping them leaves the second frame with a steady
    // overlap, which reports stays.
    log().clear();
    frames(1);
    EXPECT_EQ(log(), (std::vector<std::string>{"Zone.fixed", "Zone.triggerStay(Ball)",
                                               "Ball.triggerStay(Zone)", "Zone.update"}));
    log().clear();
    // With time stopped a frame still calls update() but runs no fixedUpdate() and sends no stay
    // events. The scale is put back right after the frames so that it cannot affect later tests.
    Time::setTimeScale(0);
    frames(3);
    Time::setTimeScale(1);
    EXPECT_EQ(log(), (std::vector<std::string>{"Zone.update", "Zone.update", "Zone.update"}))
        << "no physics steps at time scale 0";
}

TEST_F(PhysicsComponents, RigidbodyFieldsAndForcesApply) {
    GameObject* b = ball("Ball", {0, 10, 0});
    auto* rb = b->getComponent<Rigidbody>();
    rb->useGravity = false;
    // Set just before the push, with no frame between: the velocity read below is 10 / 2 = 5 m/s,
    // so the new mass is already in use and the impulse acts at once.
    rb->mass = 2;
    rb->addForce({10, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
    frames(10);
    // Ten steps of 0.02 s at 5 m/s make 1 m.
    EXPECT_NEAR(b->transform().position().x, 10 * kStep * 5, 1e-3f);
    EXPECT_NEAR(b->transform().position().y, 10.0f, 1e-4f);

    rb->isKinematic = true;
    frames(10);
    const Vec3 parked = b->transform().position();
    // The tolerance allows for one more step of travel, 0.1 m, around the moment the body turns
    // kinematic.
    EXPECT_NEAR(parked.x, 1.0f, 0.11f);
    b->transform().setPosition({0, 3, 0});  // kinematic: moved by its transform only
    frames(5);
    EXPECT_EQ(b->transform().position(), (Vec3{0, 3, 0}));

    rb->isKinematic = false;
    rb->useGravity = true;
    // 25 steps are 0.5 s, and 0.25 in the check is that time squared: the free fall is about 1.23
    // m, with 0.2 m of slack.
    frames(25);
    EXPECT_LT(b->transform().position().y, 3 - 0.5f * 9.81f * 0.25f + 0.2f) << "falls once dynamic again";
}

TEST_F(PhysicsComponents, ChildColliderRidesItsRigidbodyAndReportsToBothObjects) {
    GameObject* zone = box("Zone", {5, 0, 0}, {2, 2, 2}, true);
    GameObject* cart = ball("Cart", {0, 0, 0});
    auto* rb = cart->getComponent<Rigidbody>();
    rb->useGravity = false;
    // The bumper has no Rigidbody of its own. Its collider belongs to the one on its parent, which
    // is why the cart moves it and also receives its events.
    GameObject* bumper = engine.createObject("Bumper", &cart->transform());
    bumper->transform().setLocalPosition({2, 0, 0});
    auto* part = bumper->addComponent<SphereCollider>();
    part->radius = 0.25f;
    bumper->addComponent<Listener>();
    EXPECT_EQ(part->attachedRigidbody(), rb);
    rb->setVelocity({5, 0, 0});
    std::string seen;
    // At 0.1 m a frame the bumper's front goes from x = 2.25 to the zone's face at 4 in about 18
    // frames. The loop stops at the first frame with a change, so the string holds that frame
    // alone.
    for (int i = 0; i < 20 && seen.empty(); ++i) {
        engine.frame(kStep);
        seen = changes();
    }
    // The bumper (2 m ahead of the ball) gets there first; the cart's object hears about it too.
    EXPECT_EQ(seen, "Zone.triggerEnter(Bumper) Bumper.triggerEnter(Zone) Cart.triggerEnter(Zone)");
    // The cart's own sphere is still well short of the zone here, so its event can only have come
    // from the bumper.
    EXPECT_LT(cart->transform().position().x, 3.0f);
    (void)zone;
}

// No frame is run anywhere in this test, so each query has to pick up the components' present
// state by itself.
TEST_F(PhysicsComponents, QueriesSeeTransformsAndLayersAsTheyAreNow) {
    GameObject* wall = box("Wall", {5, 0, 0}, {1, 4, 4});
    GameObject* glass = box("Glass", {3, 0, 0}, {0.2f, 4, 4});
    glass->setLayer(Physics::kIgnoreRaycastLayer);
    GameObject* zone = box("Zone", {2, 0, 0}, {0.5f, 4, 4}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, zone->getComponent<Collider>()) << "triggers are hit by default";
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall) << "layer 2 is skipped";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    wall->transform().setPosition({8, 0, 0});  // moved this frame, not yet stepped
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {1, 0, 0}}, hit, Physics::kInfinity, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    // With all layers allowed the glass at x = 3 is in the way, so the wall's new place is checked
    // through raycastAll instead.
    EXPECT_EQ(hit.gameObject(), glass);
    // A static switch that changes what queries do by default. It is set back before the
    // assertions, since a failing ASSERT leaves the test early.
    Physics::queriesHitTriggers = false;
    auto all = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers);
    Physics::queriesHitTriggers = true;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject(), wall);
    // The wall's centre is now at 8 and it is 1 m thick, so its near face is at 7.5.
    EXPECT_NEAR(all[1].distance, 7.5f, 1e-3f);

    wall->getComponent<BoxCollider>()->size = {1, 4, 20};
    EXPECT_NEAR(wall->getComponent<Collider>()->bounds().extents.z, 10.0f, 0.05f) << "field changes apply";
    // The sphere spans x = 1.5 to 2.5 and meets the zone, while the glass begins only at 2.9.
    std::vector<Collider*> near = Physics::overlapSphere({2, 0, 0}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], zone->getComponent<Collider>());
}

TEST_F(PhysicsComponents, LayerCollisionMatrixAppliesToObjectsLayers) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ghost = ball("Ghost", {0, 1, 0});
    ghost->setLayer(9);
    Physics::ignoreLayerCollision(0, 9);
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 0));
    // One second of free fall takes the ghost nearly 5 m down, well past the underside of the
    // floor at y = -1.
    frames(50);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_EQ(changes(), "");
}

TEST_F(PhysicsComponents, CharacterControllerMovesItsObjectAndStopsAtWalls) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {3, 1, 0}, {1, 2, 10});  // face at x = 2.5
    GameObject* player = engine.createObject("Player");
    auto* cc = player->addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    player->transform().setPosition({0, 1, 0});
    for (int i = 0; i < 60; ++i) {
        // Takes a speed in m/s, not a distance. The request has no vertical part, yet the player
        // starts 1 m up and ends on the floor. Unhindered it would cover 3.6 m, so the wall is
        // what stops it.
        cc->simpleMove({3, 0, 0});
        engine.frame(kStep);
    }
    EXPECT_TRUE(cc->isGrounded());
    // The capsule stops its radius plus the skin width short of the wall's face.
    EXPECT_NEAR(player->transform().position().x, 2.5f - 0.5f - cc->skinWidth, 0.01f);
    EXPECT_NEAR(player->transform().position().y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
    player->transform().setPosition({0, 0.02f, 5});  // a teleport is taken as is
    // Unlike simpleMove this takes a distance, and the transform has changed before any frame
    // runs.
    cc->move({0, 0, 0.1f});
    EXPECT_NEAR(player->transform().position().z, 5.1f, 1e-3f);
    // The speed is the move divided by the step, 0.1 / 0.02 = 5 m/s. The jump made by setPosition
    // must not count towards it.
    EXPECT_NEAR(cc->velocity().z, 0.1f / kStep, 0.1f);
}

TEST_F(PhysicsComponents, SceneFileFieldsReachTheWorld) {
    // The process id keeps test processes running side by side from writing the same file.
    const std::string path = testing::TempDir() + "physics_scene_" + std::to_string(getpid()) + ".json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(path) << R"({"name": "t", "objects": [
        {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"id": "crate", "name": "Crate", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                        {"type": "Rigidbody", "mass": 4, "angularDrag": 0.5}]},
        {"id": "mesh", "name": "Ramp", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "MeshCollider", "vertices": [[-1, 0, -1], [1, 0, -1], [1, 0, 1]],
                         "triangles": [0, 2, 1]}]},
        {"id": "pill", "name": "Pill", "components": [{"type": "CapsuleCollider", "direction": 0, "height": 3,
                                                       "isTrigger": true}]}]})";
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
    std::filesystem::remove(path);
    EXPECT_TRUE(engine.lastLoadProblems().empty());
    frames(100);
    GameObject* crate = engine.find("Crate");
    ASSERT_TRUE(crate);
    // Half of the crate's 0.5 m edge: it has come to rest on the floor.
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(crate->getComponent<Rigidbody>()->mass, 4);
    RaycastHit hit;
    // x = 10.5 is past the floor's edge at 10, so only the ramp lies under this ray. In the ramp's
    // own space it passes (0.5, -0.2), inside the triangle.
    ASSERT_TRUE(Physics::raycast({10.5f, 5, -0.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), engine.find("Ramp"));
    // Direction 0 lays the capsule along x, so half its height of 3 is the extent there.
    EXPECT_NEAR(engine.find("Pill")->getComponent<Collider>()->bounds().extents.x, 1.5f, 0.05f);

    std::vector<Vec3> verts;
    std::vector<uint32_t> tris;
    engine.module<PhysicsModule>().collectStaticGeometry(verts, tris);
    // A box is 12 triangles, or 36 indices, and the ramp adds 3.
    EXPECT_EQ(tris.size(), 36u + 3u) << "the floor's box and the ramp; not the trigger or the crate";
}

TEST(Physics, ScreenPointToRayGoesThroughThePixel) {
    const Vec3 eye{1, 2, 3};
    const Quat rot = Quat::angleAxis(30, {0, 1, 0});
    const Mat4 view = Mat4::view(eye, rot);
    // The aspect of 2 matches the 800 x 400 pixel rectangle.
    const Mat4 proj = Mat4::perspective(60, 2, 0.3f, 100);
    const Rect px{0, 0, 800, 400};
    Ray centre = Physics::screenPointToRay(view, proj, px, {400, 200});
    EXPECT_NEAR(dot(centre.direction, rot * Vec3::forward()), 1.0f, 1e-4f);
    // The ray begins on the near plane, 0.3 m in front of the eye, not at the eye itself.
    EXPECT_NEAR(distance(centre.origin, eye), 0.3f, 1e-3f);
    Ray top = Physics::screenPointToRay(view, proj, px, {400, 400});
    EXPECT_NEAR(std::acos(dot(top.direction, centre.direction)) * kRad2Deg, 30.0f, 0.05f) << "half the fov";
}

}  // namespace
}  // namespace hn
