// The character controller: landing, walls, steps, slopes, ceilings and what does not block it.

#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace hn {
namespace {

using test::addBox;
using test::addCharacter;
using test::addFloor;

// The velocity checks below imply a step of 0.02 s, since 0.05 m per frame has to read as 2.5 m/s.
constexpr float kDt = PhysicsWorld::kFixedStep;
// The gap kept to surfaces: a standing character has y = kSkin, not 0. It has to match the skin
// that addCharacter gives the body.
constexpr float kSkin = 0.02f;

/// Walks like a player script: horizontal speed per frame plus gravity that resets while grounded.
/// Returns the flags of every frame or'ed together.
uint32_t walk(PhysicsWorld& w, BodyId c, Vec3 perFrame, int frames) {
    // Local to the call, so a new walk starts its fall from rest even if the character is still in
    // the air.
    float vy = 0;
    uint32_t all = 0;
    for (int i = 0; i < frames; ++i) {
        // Read before the move, so it reflects how the previous one ended. On the ground, -1 m/s
        // still presses down 0.02 m a frame and keeps the contact; in the air about 0.2 m/s is
        // added per frame.
        vy = w.isGrounded(c) ? -1.0f : vy - 9.81f * kDt;
        all |= w.moveCharacter(c, {perFrame.x, vy * kDt, perFrame.z}, kDt);
    }
    return all;
}

TEST(Character, FallsLandsAndReportsGroundAndVelocity) {
    PhysicsWorld w;
    addFloor(w);
    BodyId c = addCharacter(w, {0, 2, 0});
    EXPECT_FALSE(w.isGrounded(c));
    walk(w, c, {}, 60);
    EXPECT_TRUE(w.isGrounded(c));
    EXPECT_TRUE(w.collisionFlags(c) & CollisionFlags::Below);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.005f) << "rests a skin width above the floor";

    uint32_t f = w.moveCharacter(c, {0.05f, -0.01f, 0}, kDt);
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_NEAR(w.velocity(c).x, 2.5f, 1e-3f);
    // Velocity follows the distance really covered: the floor cancels the 0.01 m drop, so y reads
    // about 0 instead of the requested -0.5 m/s.
    EXPECT_NEAR(w.velocity(c).y, 0.0f, 0.1f);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.005f);
}

TEST(Character, BlockedByAWallSlidesAlongIt) {
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {2, 2, 0}, {0.5f, 2, 10});  // face at x = 1.5
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    float maxX = 0;
    uint32_t flags = 0;
    // One frame per call, so maxX samples each frame and catches a brief entry into the wall that
    // the final position would hide.
    for (int i = 0; i < 50; ++i) {
        flags |= walk(w, c, {0.1f, 0, 0.1f}, 1);
        maxX = std::max(maxX, w.position(c).x);
    }
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_LE(maxX, 1.5f - 0.5f - kSkin + 0.005f) << "never enters the wall";
    EXPECT_NEAR(w.position(c).x, 1.5f - 0.5f - kSkin, 0.01f);
    EXPECT_GT(w.position(c).z, 4.8f) << "the motion along the wall is kept";
    EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
}

struct StepCase {
    float height;
    float speed;  // m per frame
    bool climbs;
};

class CharacterStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterStep, ClimbsOnlyUpToTheStepOffset) {
    const StepCase& s = GetParam();
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {2, s.height / 2, 0}, {1, s.height / 2, 5});  // from x = 1 to 3
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    walk(w, c, {}, 5);
    // Covers about 2.5 m at whatever speed, such as 500 frames at 0.005 or 16 at 0.15, so a
    // climber ends on top of the box, short of its far side at x = 3.
    walk(w, c, {s.speed, 0, 0}, int(2.5f / s.speed));
    if (s.climbs) {
        EXPECT_GT(w.position(c).x, 2.0f);
        EXPECT_NEAR(w.position(c).y, s.height + kSkin, 0.01f);
    } else {
        // Stopped at the foot of the step, touching its (slightly rounded) edge.
        EXPECT_GT(w.position(c).x, 1 - 0.5f - kSkin - 0.01f);
        // A flat face would stop it at 1 - 0.5 - 0.02 = 0.48. The edge of the 0.4 m step meets the
        // round bottom 0.12 m below its centre, which lets it come about 0.015 m closer, hence the
        // looser bound.
        EXPECT_LT(w.position(c).x, 0.52f);
        EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
    }
    EXPECT_TRUE(w.isGrounded(c));
}

// Slow walks make the capsule land on the step's rim many times before it is over it.
INSTANTIATE_TEST_SUITE_P(Physics, CharacterStep,
                         ::testing::Values(StepCase{0.1f, 0.05f, true}, StepCase{0.2f, 0.05f, true},
                                           StepCase{0.2f, 0.005f, true}, StepCase{0.29f, 0.15f, true},
                                           StepCase{0.4f, 0.05f, false}, StepCase{0.6f, 0.005f, false},
                                           StepCase{0.6f, 0.15f, false}));

TEST(Character, ZeroStepOffsetStopsAtAnyLedge) {
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {2, 0.05f, 0}, {1, 0.05f, 5});  // a 0.1 m lip the round bottom alone would ride over
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    w.setCharacterParams(c, 0, 45, kSkin);
    walk(w, c, {0.05f, 0, 0}, 50);
    EXPECT_LT(w.position(c).x, 1.0f);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
}

TEST(Character, ClimbsAndDescendsStairs) {
    PhysicsWorld w;
    addFloor(w);
    for (int i = 0; i < 10; ++i) {  // 0.2 m rise, 0.3 m run
        float top = 0.2f * (i + 1);
        // Box i has its front face at x = 1 + 0.3 * i and stands on the floor. The last one spans
        // 3.7 to 6.7, so the 6 m walk ends on it, 2 m up.
        addBox(w, {2.5f + 0.3f * i, top / 2, 0}, {1.5f, top / 2, 2});
    }
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    walk(w, c, {0.05f, 0, 0}, 120);
    EXPECT_NEAR(w.position(c).y, 2 + kSkin, 0.01f);
    walk(w, c, {-0.05f, 0, 0}, 120);
    // Both walks are 6 m long, so ending back at 0 shows that the risers did not take more
    // horizontal motion one way than the other.
    EXPECT_NEAR(w.position(c).x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
}

TEST(Character, WalksOffALedgeInsteadOfHangingOnItsRim) {
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {0, 0.5f, 0}, {2, 0.5f, 2});  // a 1 m platform ending at x = 2
    BodyId c = addCharacter(w, {0, 1.02f, 0});
    walk(w, c, {0.05f, 0, 0}, 48);  // centre 0.4 m past the edge, bottom still over it
    walk(w, c, {}, 60);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
    // The last 60 frames ask for no horizontal motion, so getting from 2.4 to beyond 2.5 is the
    // controller's own slide off the rim. With a 0.5 m radius it fits beside the platform only
    // from there on.
    EXPECT_GT(w.position(c).x, 2 + 0.5f);
}

struct SlopeCase {
    float degrees;
    bool climbs;
};

class CharacterSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CharacterSlope, WalksUpOnlyWalkableSlopes) {
    const SlopeCase& s = GetParam();
    PhysicsWorld w;
    addFloor(w);
    BodyDesc ramp;
    ramp.shape = ShapeDesc::box({3, 0.5f, 3});
    // The low end is sunk into the floor. At 20 degrees the top face emerges near x = 2.5 and is
    // about 0.9 m high at x = 5, where an unhindered walk ends.
    ramp.position = {4, 0, 0};
    ramp.rotation = Quat::angleAxis(s.degrees, {0, 0, 1});  // rises towards +x
    w.addBody(ramp);
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    walk(w, c, {0.05f, 0, 0}, 100);  // up to 5 m
    if (s.climbs) {
        EXPECT_GT(w.position(c).y, 0.8f);
    } else {
        EXPECT_LT(w.position(c).y, 0.35f) << "no climbing a step offset at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, CharacterSlope,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{50, false},
                                           SlopeCase{65, false}));

TEST(Character, CeilingStopsARiseAndReportsAbove) {
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {0, 3.5f, 0}, {5, 0.5f, 5});  // underside at y = 3
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    uint32_t f = w.moveCharacter(c, {0, 2, 0}, kDt);
    EXPECT_TRUE(f & CollisionFlags::Above);
    EXPECT_FALSE(w.isGrounded(c));
    EXPECT_NEAR(w.position(c).y, 3 - 2 - kSkin, 0.01f);
    // It rises 0.96 m of the requested 2, so about 48 m/s is reported rather than 100.
    EXPECT_NEAR(w.velocity(c).y, (0.98f - 0.02f) / kDt, 1.0f);
}

TEST(Character, TriggersAndFilteredLayersDoNotBlock) {
    PhysicsWorld w;
    addFloor(w);
    BodyId zone = addBox(w, {2, 1, 0}, {0.5f, 1, 5}, BodyKind::Static, true);
    addBox(w, {4, 1, 0}, {0.5f, 1, 5}, BodyKind::Static, false, 4);
    w.setLayerCollision(0, 4, false);
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    uint32_t flags = walk(w, c, {0.1f, 0, 0}, 60);
    EXPECT_FALSE(flags & CollisionFlags::Sides);
    EXPECT_NEAR(w.position(c).x, 6.0f, 0.01f);
    (void)zone;
    // With the layers on again the wall stops it on the way back.
    w.setLayerCollision(0, 4, true);
    // 3 m back would reach x = 3; the wall's far face at 4.5 has to stop it first.
    walk(w, c, {-0.1f, 0, 0}, 30);
    EXPECT_NEAR(w.position(c).x, 4.5f + 0.5f + kSkin, 0.01f);
}

TEST(Character, IsPushedOutOfWhatMovesIntoIt) {
    PhysicsWorld w;
    addFloor(w);
    BodyId c = addCharacter(w, {0, 0.02f, 0});
    walk(w, c, {}, 3);
    BodyId door = addBox(w, {0.9f, 1, 0}, {0.5f, 1, 1});  // 0.1 m into the capsule
    // No horizontal motion is requested, so a change in x can come only from the push out of the
    // door, whose near face is at x = 0.4.
    walk(w, c, {}, 1);
    EXPECT_LE(w.position(c).x, 0.4f - 0.5f + 1e-3f);
    EXPECT_NEAR(w.position(c).y, kSkin, 0.01f);
    w.setEnabled(door, false);
    EXPECT_EQ(w.moveCharacter(c, {0.2f, 0, 0}, kDt) & CollisionFlags::Sides, 0u)
        << "disabled bodies do not block";
}

TEST(Character, DisabledCharacterDoesNotMove) {
    PhysicsWorld w;
    BodyId c = addCharacter(w, {0, 0, 0});
    w.setEnabled(c, false);
    EXPECT_EQ(w.moveCharacter(c, {1, 0, 0}, kDt), CollisionFlags::None);
    EXPECT_EQ(w.position(c), Vec3{});
    EXPECT_EQ(w.velocity(c), Vec3{});
}

}  // namespace
}  // namespace hn
