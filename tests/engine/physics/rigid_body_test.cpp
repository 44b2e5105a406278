// Rigid bodies: force modes, gravity, drag, kinematic motion, landing and resting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace hn {
namespace {

using test::addBox;
using test::addFloor;
using test::addSphere;

// Steps a bare PhysicsWorld by hand and compares velocities and positions with values worked out
// from simple mechanics. Each test adds bodies, applies forces or settings, calls step() a known
// number of times and then reads the state back. Expected values are written in terms of this step
// length wherever they depend on it, and the loop counts stand for times: 50 steps are one second.
constexpr float kDt = PhysicsWorld::kFixedStep;

struct ForceCase {
    ForceMode mode;
    // For example, Force gives 10 / 2 * 0.02 = 0.1 and Impulse gives 10 / 2 = 5.
    float afterOneStep;  // x velocity, m/s, for a push of 10 on a 2 kg body
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheRightAmountOnce) {
    PhysicsWorld w;
    BodyDesc d;
    d.kind = BodyKind::Rigid;
    d.shape = ShapeDesc::sphere(0.5f);
    d.mass = 2;
    d.angularDrag = 0;
    // Gravity and spin damping are off, so the push is the only thing that acts on the body.
    d.useGravity = false;
    BodyId b = w.addBody(d);
    w.addForce(b, {10, 0, 0}, GetParam().mode);
    w.step(kDt);
    EXPECT_NEAR(w.velocity(b).x, GetParam().afterOneStep, 1e-4f);
    // Continuous modes last one step only; nothing keeps pushing afterwards.
    w.step(kDt);
    EXPECT_NEAR(w.velocity(b).x, GetParam().afterOneStep, 1e-4f);
    // Two full steps of travel: the velocity changes before the position is advanced, so the first
    // step already moves at the new speed.
    EXPECT_NEAR(w.position(b).x, 2 * kDt * GetParam().afterOneStep, 1e-4f);
}

// Force and Acceleration scale with the step length, the other two do not. Force and Impulse are
// divided by the mass.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * kDt},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kDt},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST(RigidBody, GravityDragAndTheirSwitches) {
    PhysicsWorld w;
    BodyId falling = addSphere(w, {0, 100, 0}, 0.5f);
    BodyId floating = addSphere(w, {10, 100, 0}, 0.5f, BodyKind::Rigid, false);
    BodyId dragged = addSphere(w, {20, 100, 0}, 0.5f, BodyKind::Rigid, false);
    w.setDrag(dragged, 1.0f);
    w.setVelocity(dragged, {10, 0, 0});
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_NEAR(w.velocity(falling).y, -9.81f, 0.01f);
    // Stepping adds up to about 5.00 m in one second, against 4.905 m from the exact formula. The
    // tolerance covers that gap.
    EXPECT_NEAR(w.position(falling).y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(w.velocity(floating), Vec3{});
    // v *= 1 / (1 + drag dt) per step.
    EXPECT_NEAR(w.velocity(dragged).x, 10 * std::pow(1 / (1 + kDt), 50.0f), 0.02f);

    w.setUseGravity(floating, true);
    // Changed after the bodies were added, so the new gravity has to reach existing ones by the
    // next step.
    w.setGravity({0, -1, 0});
    w.step(kDt);
    EXPECT_NEAR(w.velocity(floating).y, -kDt, 1e-4f);
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsWorld w;
    addFloor(w);
    BodyDesc d;
    d.kind = BodyKind::Rigid;
    d.isKinematic = true;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = {-2, 0.5f, 0};
    BodyId pusher = w.addBody(d);
    BodyId crate = addBox(w, {0, 0.25f, 0}, {0.25f, 0.25f, 0.25f}, BodyKind::Rigid);
    w.addForce(pusher, {0, 1000, 0}, ForceMode::Impulse);  // ignored
    for (int i = 0; i < 100; ++i) {
        // The pusher moves 0.03 m a step, from x = -2 to 1. It is placed before each step so that
        // the step can carry its motion over to the crate.
        w.setTransform(pusher, {-2 + 0.03f * (i + 1), 0.5f, 0}, Quat{});
        w.step(kDt);
    }
    EXPECT_NEAR(w.position(pusher).y, 0.5f, 1e-5f);
    EXPECT_NEAR(w.position(pusher).x, 1.0f, 1e-4f);
    EXPECT_GT(w.position(crate).x, 1.2f) << "the crate was pushed ahead";
}

TEST(RigidBody, ThrownSphereBouncesLandsAndRests) {
    PhysicsWorld w;
    addFloor(w);
    BodyId ball = addSphere(w, {0, 1.5f, 0}, 0.25f);
    w.setVelocity(ball, {3, 2, 0});
    int bounces = 0;
    float prevVy = 0;
    float peakAfterFirstBounce = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s
        w.step(kDt);
        float vy = w.velocity(ball).y;
        // Counts a bounce when a clear fall turns into a rise within one step. The thresholds keep
        // the small jitter of a resting ball from counting.
        if (prevVy < -0.5f && vy > 0.1f) ++bounces;
        // Tracks the height between the first and second bounce only. At rest the centre is at
        // 0.25, so a peak above 0.3 is a real hop.
        if (bounces == 1) peakAfterFirstBounce = std::max(peakAfterFirstBounce, w.position(ball).y);
        prevVy = vy;
        EXPECT_GT(w.position(ball).y, 0.2f) << "never sinks into the floor";
    }
    EXPECT_GE(bounces, 1);
    EXPECT_GT(peakAfterFirstBounce, 0.3f) << "the bounce is visible";
    EXPECT_NEAR(w.position(ball).y, 0.25f, 0.01f);
    EXPECT_LT(w.velocity(ball).length(), 0.01f);
    EXPECT_LT(w.angularVelocity(ball).length(), 0.01f);
    EXPECT_GT(w.position(ball).x, 1.0f) << "it travelled forward";
    EXPECT_TRUE(w.isSleeping(ball));
}

TEST(RigidBody, ReadsBackPivotWithCentreOffsetAndRotation) {
    PhysicsWorld w;
    BodyDesc d;
    d.kind = BodyKind::Rigid;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f}, {0, 1, 0});  // shape one metre above the pivot
    d.position = {1, 10, 2};
    // A quarter turn about z carries the shape's offset from +y to -x, so pivot and shape centre
    // have different coordinates and cannot be mixed up.
    d.rotation = Quat::angleAxis(90, {0, 0, 1});
    d.useGravity = false;
    BodyId b = w.addBody(d);
    // The shape sits at pivot + rotation * centre: one metre along -x.
    EXPECT_NEAR(w.bounds(b).center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.bounds(b).center.y, 10.0f, 1e-4f);
    w.setVelocity(b, {1, 0, 0});
    w.step(kDt);
    // The position read back is the pivot's, not the shape centre's.
    EXPECT_NEAR(w.position(b).x, 1 + kDt, 1e-4f);
    EXPECT_NEAR(w.position(b).y, 10, 1e-4f);
    EXPECT_NEAR(angle(w.rotation(b), d.rotation), 0.0f, 0.1f);
}

TEST(RigidBody, ScaleAppliesToShapeAndCentre) {
    PhysicsWorld w;
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f}, {0, 0.5f, 0});
    d.scale = {2, 3, 4};
    BodyId b = w.addBody(d);
    Bounds bb = w.bounds(b);
    // The offset is scaled along with the shape: 0.5 * 3 = 1.5.
    EXPECT_NEAR(bb.center.y, 1.5f, 1e-4f);
    EXPECT_NEAR(bb.extents.x, 1.0f, 0.05f);
    EXPECT_NEAR(bb.extents.y, 1.5f, 0.05f);
    EXPECT_NEAR(bb.extents.z, 2.0f, 0.05f);
    w.setScale(b, {1, 1, 1});
    // The new scale replaces the old one and does not multiply it: half of 1 m again, with the
    // pivot left where it was.
    EXPECT_NEAR(w.bounds(b).extents.z, 0.5f, 0.05f);
    EXPECT_NEAR(w.position(b).y, 0.0f, 1e-5f);
}

TEST(RigidBody, DisabledBodyIsFrozenOutAndRemovingASupportWakesSleepers) {
    PhysicsWorld w;
    BodyId shelf = addBox(w, {0, 1, 0}, {1, 0.1f, 1});
    BodyId box = addBox(w, {0, 1.35f, 0}, {0.25f, 0.25f, 0.25f}, BodyKind::Rigid);
    for (int i = 0; i < 200; ++i) w.step(kDt);
    // The box must be asleep first, or the fall at the end would not show that it was woken.
    ASSERT_TRUE(w.isSleeping(box));
    float restY = w.position(box).y;
    w.setEnabled(box, false);
    for (int i = 0; i < 20; ++i) w.step(kDt);
    EXPECT_FLOAT_EQ(w.position(box).y, restY);
    w.setEnabled(box, true);
    // A sleeping body is not simulated, so without a wake-up the box would hang in the air. The 25
    // steps that follow allow a fall of about 1.2 m.
    w.removeBody(shelf);
    EXPECT_FALSE(w.contains(shelf));
    for (int i = 0; i < 25; ++i) w.step(kDt);
    EXPECT_LT(w.position(box).y, restY - 0.5f) << "falls once its shelf is gone";
}

TEST(RigidBody, DynamicMeshCollidesAsItsHull) {
    PhysicsWorld w;
    addFloor(w);
    // A tetrahedron, 0.5 m tall.
    BodyDesc d;
    d.kind = BodyKind::Rigid;
    d.shape = ShapeDesc::mesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.5f, 0}},
                              {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    d.position = {0, 1, 0};
    BodyId b = w.addBody(d);
    for (int i = 0; i < 150; ++i) w.step(kDt);
    // The base vertices are at y = 0 in the mesh's own space, so lying flat on the floor puts the
    // pivot at about 0.
    EXPECT_NEAR(w.position(b).y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace hn
