// Ray casts and overlap queries.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hn {
namespace {

using test::addBox;
using test::addSphere;

// Checks what PhysicsWorld answers to ray casts and sphere overlaps as soon as bodies have been
// added, without running a step. A table of shapes feeds one test that casts at the origin from
// above and below. A fixture with four boxes in a row along +x then varies the layer mask, the
// trigger flag and the maximum distance. The remaining tests cover rays that start inside a body
// and spheres that touch several. Each test builds its own world, so bodies and ids are not
// shared.
struct ShapeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    ShapeDesc shape;
    Vec3 scale;
    float distance;  // from (0, 10, 0) straight down to the shape at the origin
    BodyKind kind = BodyKind::Static;
    // Raised for the hull, whose padding moves the surface by more than the default allows.
    float tolerance = 1e-4f;
};

class RayOntoShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RayOntoShape, HitsTheSurface) {
    const ShapeCase& c = GetParam();
    PhysicsWorld w;
    BodyDesc d;
    d.shape = c.shape;
    d.scale = c.scale;
    d.kind = c.kind;
    BodyId b = w.addBody(d);
    // An arbitrary value that has to come back with the hit.
    w.setUserData(b, 99);
    // The direction has length 2, yet the distance must come back in metres: 9.5 for the plain
    // box, not 4.75.
    auto hit = w.raycast({0, 10, 0}, {0, -2, 0});  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, b);
    EXPECT_EQ(hit->userData, 99u);
    EXPECT_NEAR(hit->distance, c.distance, c.tolerance);
    EXPECT_NEAR(hit->point.y, 10 - c.distance, c.tolerance);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // And from below, meshes included (they are two-sided).
    auto up = w.raycast({0, -10, 0}, {0, 1, 0});
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->normal.y, -1.0f, 1e-3f);
}

// The distance is 10 minus the height of the shape's top. Scaling a half height of 0.5 by 2 gives
// 9, and a capsule of height 3, caps included, gives 8.5 upright and 9.5 lying down. The hull's
// index list names just three of its eight corners, so a hit near y = 0.5 shows that the hull is
// built from the vertices, not the triangles.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayOntoShape,
    ::testing::Values(
        ShapeCase{"Box", ShapeDesc::box({0.5f, 0.5f, 0.5f}), Vec3::one(), 9.5f},
        ShapeCase{"ScaledBox", ShapeDesc::box({0.5f, 0.5f, 0.5f}), {1, 2, 1}, 9.0f},
        ShapeCase{"OffsetBox", ShapeDesc::box({0.5f, 0.5f, 0.5f}, {0, 1, 0}), Vec3::one(), 8.5f},
        ShapeCase{"Sphere", ShapeDesc::sphere(0.5f), Vec3::one(), 9.5f},
        ShapeCase{"UprightCapsule", ShapeDesc::capsule(0.5f, 3, 1), Vec3::one(), 8.5f},
        ShapeCase{"LyingCapsule", ShapeDesc::capsule(0.5f, 3, 0), Vec3::one(), 9.5f},
        ShapeCase{"MeshQuad",
                  ShapeDesc::mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}),
                  Vec3::one(), 10.0f},
        // A moving mesh is its hull, which Bullet pads with a 1 cm margin.
        ShapeCase{"HullOfMovingMesh",
                  ShapeDesc::mesh({{-.5f, -.5f, -.5f},
                                   {.5f, -.5f, -.5f},
                                   {.5f, -.5f, .5f},
                                   {-.5f, -.5f, .5f},
                                   {-.5f, .5f, -.5f},
                                   {.5f, .5f, -.5f},
                                   {.5f, .5f, .5f},
                                   {-.5f, .5f, .5f}},
                                  {0, 1, 2}),
                  Vec3::one(), 9.5f, BodyKind::Rigid, 0.012f}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

class RaycastScene : public ::testing::Test {
protected:
    // Along +x from the origin: a trigger at 2, a box on layer 2 at 4, a box on layer 5 at 6, a box at 8.
    void SetUp() override {
        trigger = addBox(w, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, true);
        ignored = addBox(w, {4, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, false, kIgnoreRaycastLayer);
        layer5 = addBox(w, {6, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, false, 5);
        wall = addBox(w, {8, 0, 0}, {0.5f, 0.5f, 0.5f});
    }
    // Turns a miss into kNoBody, so hits and misses can be compared in the same way.
    BodyId nearest(uint32_t mask, bool triggers, float maxDistance = PhysicsWorld::kInfinity) {
        auto h = w.raycast({0, 0, 0}, {1, 0, 0}, maxDistance, mask, triggers);
        return h ? h->body : kNoBody;
    }
    PhysicsWorld w;
    BodyId trigger, ignored, layer5, wall;
};

TEST_F(RaycastScene, MasksTriggersAndDistanceChooseTheNearestHit) {
    EXPECT_EQ(nearest(kDefaultRaycastLayers, true), trigger);
    EXPECT_EQ(nearest(kDefaultRaycastLayers, false), layer5) << "layer 2 is skipped by default";
    EXPECT_EQ(nearest(kAllLayers, false), ignored);
    // Bit n of the mask stands for layer n. Clearing bits 5 and 2 leaves the wall as the nearest
    // solid box.
    EXPECT_EQ(nearest(kAllLayers & ~(1u << 5) & ~(1u << 2), false), wall);
    EXPECT_EQ(nearest(1u << 5, false), layer5);
    EXPECT_EQ(nearest(kAllLayers, false, 3.0f), kNoBody) << "beyond max distance";
    // The near face of the box at 4 is at 3.5, so 3.0 falls short and 3.6 reaches it.
    EXPECT_EQ(nearest(kAllLayers, false, 3.6f), ignored);
    w.setEnabled(ignored, false);
    EXPECT_EQ(nearest(kAllLayers, false), layer5) << "disabled bodies are not hit";
    auto h = w.raycast({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, kAllLayers, false);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 5.5f, 1e-3f);
    // The normal faces back along the ray.
    EXPECT_NEAR(h->normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST_F(RaycastScene, RaycastAllReturnsEachBodyOnceNearestFirst) {
    auto hits = w.raycastAll({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, kAllLayers, true);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].body, trigger);
    EXPECT_EQ(hits[1].body, ignored);
    EXPECT_EQ(hits[2].body, layer5);
    EXPECT_EQ(hits[3].body, wall);
    EXPECT_NEAR(hits[3].distance, 7.5f, 1e-3f);
    // Nothing is left: the trigger is turned off, layer 2 is masked out, and the box on layer 5
    // starts at 5.5, beyond the limit of 5.
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {1, 0, 0}, 5.0f, kDefaultRaycastLayers, false).size(), 0u);

    // A mesh hit through two triangles is still one hit.
    PhysicsWorld m;
    BodyDesc quad;
    quad.shape = ShapeDesc::mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    BodyId floor = m.addBody(quad);
    // The ray comes down to y = 0 at the origin, which lies on the diagonal that both triangles
    // share.
    auto diag = m.raycastAll({-1, 0.5f, -1}, {1, -0.5f, 1});  // onto the shared edge
    ASSERT_EQ(diag.size(), 1u);
    EXPECT_EQ(diag[0].body, floor);
}

TEST(Raycast, RayStartingInsideAColliderSkipsIt) {
    PhysicsWorld w;
    BodyId outer = addBox(w, {0, 0, 0}, {1, 1, 1});
    BodyId behind = addBox(w, {5, 0, 0}, {1, 1, 1});
    BodyId ball = addSphere(w, {0, 10, 0}, 1, BodyKind::Static);
    BodyId player = test::addCharacter(w, {0, 20, 0});
    BodyDesc tilted;
    // The axis lies along z and is then turned 45 degrees about y. The ray's start at (1.2, 1.2)
    // is about 1.70 m along that axis, 0.2 m past the straight part's end at 1.5, so it is inside
    // the rounded cap and only if the rotation is applied.
    tilted.shape = ShapeDesc::capsule(0.5f, 4, 2);
    tilted.position = {0, 30, 0};
    tilted.rotation = Quat::angleAxis(45, {0, 1, 0});
    BodyId pill = w.addBody(tilted);
    BodyDesc hull;  // a moving mesh: its convex hull has an inside
    hull.kind = BodyKind::Rigid;
    hull.shape = ShapeDesc::mesh({{-1, -1, -1}, {1, -1, -1}, {0, -1, 1}, {0, 1, 0}},
                                 {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    hull.position = {0, 40, 0};
    BodyId tetra = w.addBody(hull);
    addBox(w, {0, -5, 0}, {50, 0.5f, 50});  // something below every ray

    // A ray start inside one body, and the body it must pass over.
    struct Case {
        Vec3 origin;
        Vec3 dir;
        BodyId skipped;
    };
    for (const Case& c :
         {Case{{0.2f, 0.3f, 0}, {1, 0, 0}, outer}, Case{{0, 10.5f, 0}, {0, -1, 0}, ball},
          Case{{0, 21.6f, 0}, {0, -1, 0}, player},  // a camera in the player's head
          Case{{1.2f, 30, 1.2f}, {0, -1, 0}, pill}, Case{{0, 39.5f, -0.2f}, {0, -1, 0}, tetra}}) {
        auto h = w.raycast(c.origin, c.dir);
        // A hit is required, so passing over the body cannot be confused with finding nothing at
        // all.
        ASSERT_TRUE(h);
        EXPECT_NE(h->body, c.skipped);
    }
    // Leaving the first box, the ray goes on to the next one in its path.
    EXPECT_EQ(w.raycast({0.2f, 0.3f, 0}, {1, 0, 0})->body, behind);
    // From outside the same collider is hit as usual.
    EXPECT_EQ(w.raycast({0, 12, 0}, {0, -1, 0})->body, ball);
    EXPECT_EQ(w.raycast({0, 25, 0}, {0, -1, 0})->body, player);
    EXPECT_EQ(w.raycast({0, 45, 0}, {0, -1, 0})->body, tetra);
}

TEST(OverlapSphere, FindsTouchingBodiesByMaskAndTriggerFlag) {
    PhysicsWorld w;
    BodyId a = addBox(w, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    BodyId b = addSphere(w, {1.2f, 0, 0}, 0.5f, BodyKind::Rigid, false);
    BodyId t = addBox(w, {-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, true);
    BodyId far = addBox(w, {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    BodyId l2 = addBox(w, {0, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, false, kIgnoreRaycastLayer);
    (void)far;
    // The neighbours' surfaces are 0.7 m from the centre, within the radius of 0.8, while the far
    // box starts at 4.5. Comparing vectors also fixes the order, which here is the order in which
    // the bodies were added.
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 0.8f), (std::vector<BodyId>{a, b, t, l2}));
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 0.8f, kAllLayers, false), (std::vector<BodyId>{a, b, l2}));
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 0.8f, kDefaultRaycastLayers, false), (std::vector<BodyId>{a, b}));
    // The sphere lies wholly inside the box and touches none of its faces, yet it counts as an
    // overlap.
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 0.1f), (std::vector<BodyId>{a}));
    // Near a box edge but 0.495 m from it: exact, not box-against-box.
    EXPECT_EQ(w.overlapSphere({0, -0.85f, 0.85f}, 0.45f), (std::vector<BodyId>{}));
    w.setEnabled(a, false);
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 0.1f), (std::vector<BodyId>{}));
}

}  // namespace
}  // namespace hn
