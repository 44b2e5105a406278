// Trigger and collision event sequences.

#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace hn {
namespace {

using test::addBox;
using test::addFloor;

/// The phase of the (a, b) pair in the last step as one letter: B, S, E or '-' for no event. Fails the test
/// if the pair has more than one event in the step.
char phaseOf(const PhysicsWorld& w, BodyId a, BodyId b, bool* trigger = nullptr) {
    // Matches the pair in either order, because the event puts the lower id in a, whichever way
    // the caller names them. With no event, `trigger` keeps the caller's value, so callers look at
    // the letter first. A duplicate fails the test but does not stop it, and the last event found
    // gives the letter.
    char c = '-';
    int n = 0;
    for (const ContactEvent& e : w.contacts()) {
        if (!((e.a == a && e.b == b) || (e.a == b && e.b == a))) continue;
        ++n;
        c = e.phase == ContactPhase::Begin ? 'B' : e.phase == ContactPhase::Stay ? 'S' : 'E';
        if (trigger) *trigger = e.trigger;
    }
    EXPECT_LE(n, 1) << "one event per pair per step";
    return c;
}

// Selects both the body created and how it is driven: Dynamic by an initial velocity, Kinematic
// and Static by setTransform before the step, Character by moveCharacter.
enum class Mover { Dynamic, Kinematic, Character, Static };

// One scripted run of a mover against a fixed trigger box. `actions` and `expected` are read in
// parallel, one letter per physics step, so they must have the same length.
struct TriggerCase {
    const char* name;
    Mover mover;
    float startX;
    float stepX;  // per step, m
    // One letter per step, applied before that step: d/e disable/enable the mover, t disable+enable the
    // mover, r remove it, a add it (absent until then), D/E disable/enable the trigger, '.' nothing.
    std::string actions;
    // Letters as phaseOf returns them, '-' being a step without an event.
    std::string expected;
    // Puts the mover on layer 5 and turns off collision between layers 0 and 5, so the trigger
    // must not notice it.
    bool layersOff = false;
};

class TriggerSequence : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerSequence, MatchesExpectedPhases) {
    const TriggerCase& tc = GetParam();
    ASSERT_EQ(tc.actions.size(), tc.expected.size());
    PhysicsWorld w;
    addFloor(w);
    // A 2 m cube standing on the floor; the mover (0.25 m radius) overlaps it while |x| < 1.25.
    BodyId trig = addBox(w, {0, 1, 0}, {1, 1, 1}, BodyKind::Static, true, 0);
    // Distinct tags, 7 here and 42 on the mover, let the loop below check that each side of an
    // event carries its own data.
    w.setUserData(trig, 7);
    if (tc.layersOff) w.setLayerCollision(0, 5, false);

    // Deferred into a lambda because the mover is made either before the first step or in the
    // middle of the run, by the 'a' action.
    auto create = [&]() {
        BodyDesc d;
        d.position = {tc.startX, 1.0f, 0};
        d.shape = ShapeDesc::sphere(0.25f);
        d.useGravity = false;
        d.userData = 42;
        d.layer = tc.layersOff ? 5 : 0;
        switch (tc.mover) {
            case Mover::Dynamic:
                d.kind = BodyKind::Rigid;
                break;
            case Mover::Kinematic:
                d.kind = BodyKind::Rigid;
                d.isKinematic = true;
                break;
            case Mover::Character:
                d.kind = BodyKind::Character;
                // The 0.6 m centre offset is half the capsule's height, which puts its feet at the
                // body position. The position is therefore near the floor here, not at y = 1 as
                // for the sphere.
                d.shape = ShapeDesc::capsule(0.25f, 1.2f, 1, {0, 0.6f, 0});
                d.position = {tc.startX, 0.02f, 0};
                break;
            case Mover::Static:
                d.kind = BodyKind::Static;
                break;
        }
        BodyId id = w.addBody(d);
        // Speed that covers stepX in one step, e.g. 0.25 / 0.02 = 12.5 m/s. Gravity is off, so the
        // sphere stays at y = 1, clear of the floor.
        if (tc.mover == Mover::Dynamic) w.setVelocity(id, {tc.stepX / PhysicsWorld::kFixedStep, 0, 0});
        return id;
    };
    BodyId mover = tc.actions.find('a') == std::string::npos ? create() : kNoBody;

    std::string got;
    for (size_t i = 0; i < tc.actions.size(); ++i) {
        switch (tc.actions[i]) {
            case 'd':
                w.setEnabled(mover, false);
                break;
            case 'e':
                w.setEnabled(mover, true);
                break;
            case 't':
                // Both changes fall between two steps, so the step finds the pair as it was, and
                // the expected result is another S rather than an E and a new B.
                w.setEnabled(mover, false);
                w.setEnabled(mover, true);
                break;
            case 'r':
                // `mover` keeps the old id on purpose: the E of the removed body is reported in
                // the next step and is looked up by that id.
                w.removeBody(mover);
                break;
            case 'a':
                mover = create();
                break;
            case 'D':
                w.setEnabled(trig, false);
                break;
            case 'E':
                w.setEnabled(trig, true);
                break;
            default:
                break;
        }
        // Skips the steps before 'a', when there is no id yet, and those after 'r', when the id no
        // longer names a body.
        if (mover != kNoBody && w.contains(mover)) {
            if (tc.mover == Mover::Kinematic || tc.mover == Mover::Static)
                w.setTransform(mover, w.position(mover) + Vec3{tc.stepX, 0, 0}, Quat{});
            else if (tc.mover == Mover::Character)
                w.moveCharacter(mover, {tc.stepX, -0.01f, 0});
        }
        // The action and the move come first, so the events read below already reflect them.
        w.step(PhysicsWorld::kFixedStep);
        bool trigger = false;
        char c = phaseOf(w, trig, mover, &trigger);
        if (c != '-') {
            EXPECT_TRUE(trigger) << "step " << i;
            for (const ContactEvent& e : w.contacts())
                if (e.a == std::min(trig, mover) && e.b == std::max(trig, mover)) {
                    // The user data follows the side: if the trigger is a, its 7 is in userA and
                    // the mover's 42 in userB, otherwise the reverse.
                    EXPECT_EQ(e.a == trig ? e.userA : e.userB, 7u);
                    EXPECT_EQ(e.a == trig ? e.userB : e.userA, 42u) << "user data survives removal";
                }
        }
        got += c;
    }
    // For the passing movers, x is -1.35 after step 7 and -1.1 after step 8, which gives the B.
    // Step 17 (1.15) is the last inside, and step 18 (1.4) gives the E.
    EXPECT_EQ(got, tc.expected);
}

// Movers start at x = -3.1 and advance 0.25 m a step: inside after step 8 (x = -1.1) until step 17 (1.15).
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSequence,
    ::testing::Values(TriggerCase{"DynamicPassesThrough", Mover::Dynamic, -3.1f, 0.25f,
                                  "....................", "-------BSSSSSSSSSE--"},
                      TriggerCase{"KinematicPassesThrough", Mover::Kinematic, -3.1f, 0.25f,
                                  "....................", "-------BSSSSSSSSSE--"},
                      TriggerCase{"CharacterWalksInAndOut", Mover::Character, -3.1f, 0.25f,
                                  "....................", "-------BSSSSSSSSSE--"},
                      TriggerCase{"RestsInside", Mover::Dynamic, 0, 0, "......", "BSSSSS"},
                      TriggerCase{"DisabledAndReenabledInside", Mover::Dynamic, 0, 0, "..d.e..", "BSE-BSS"},
                      TriggerCase{"ToggledBetweenStepsStaysInside", Mover::Dynamic, 0, 0, "..t...", "BSSSSS"},
                      TriggerCase{"RemovedInside", Mover::Dynamic, 0, 0, "..r...", "BSE---"},
                      TriggerCase{"AddedInside", Mover::Dynamic, 0, 0, "..a...", "--BSSS"},
                      TriggerCase{"TriggerDisabledAndReenabled", Mover::Kinematic, 0, 0, ".D..E.", "BE--BS"},
                      TriggerCase{"CharacterRemovedInside", Mover::Character, 0, 0, "...r..", "BSSE--"},
                      TriggerCase{"StaticNeverMeetsStaticTrigger", Mover::Static, 0, 0, ".....", "-----"},
                      TriggerCase{"LayerMatrixOff", Mover::Dynamic, 0, 0, ".....", "-----", true}),
    [](const ::testing::TestParamInfo<TriggerCase>& i) { return std::string(i.param.name); });

TEST(ContactEvents, TriggerTriggerPairNeedsAMovingSide) {
    PhysicsWorld w;
    BodyId a = addBox(w, {0, 0, 0}, {1, 1, 1}, BodyKind::Static, true);
    BodyId b = addBox(w, {0.5f, 0, 0}, {1, 1, 1}, BodyKind::Static, true);
    BodyId c = addBox(w, {-0.5f, 0, 0}, {1, 1, 1}, BodyKind::Rigid, true);
    // Without gravity the rigid trigger stays where it overlaps both static ones. The two static
    // ones overlap each other as well, yet must report nothing.
    w.setUseGravity(c, false);
    w.step(PhysicsWorld::kFixedStep);
    EXPECT_EQ(phaseOf(w, a, b), '-');
    EXPECT_EQ(phaseOf(w, a, c), 'B');
    EXPECT_EQ(phaseOf(w, b, c), 'B');
}

TEST(ContactEvents, FallingBoxCollidesWithFloorAndKeepsTouchingAsleep) {
    PhysicsWorld w;
    BodyId floor = addFloor(w);
    BodyId box = addBox(w, {0, 1.0f, 0}, {0.25f, 0.25f, 0.25f}, BodyKind::Rigid);
    std::string seq;
    bool sawImpulse = false;
    for (int i = 0; i < 250; ++i) {  // 5 s: it lands, settles and falls asleep
        w.step(PhysicsWorld::kFixedStep);
        // Starts as true so that the check below passes only if phaseOf really wrote false.
        bool trigger = true;
        char c = phaseOf(w, floor, box, &trigger);
        if (c != '-') {
            EXPECT_FALSE(trigger);
        }
        // No filter on the pair is needed, since the floor and the box are the only bodies in this
        // world.
        for (const ContactEvent& e : w.contacts())
            if (e.phase == ContactPhase::Begin) {
                sawImpulse = sawImpulse || e.impulse > 0;
                // Normal from b to a: the lower id (floor) is a, so it points down into the floor.
                EXPECT_LT(e.a == floor ? e.normal.y : -e.normal.y, -0.9f);
                EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
            }
        seq += c;
    }
    // Together with the closing run of stays, this shows that a sleeping body goes on reporting
    // its contact.
    EXPECT_TRUE(w.isSleeping(box));
    EXPECT_TRUE(sawImpulse);
    size_t begin = seq.find('B');
    ASSERT_NE(begin, std::string::npos);
    // The first event of the pair has to be a Begin; a Stay or End before it would be found
    // earlier.
    EXPECT_EQ(seq.find_first_not_of('-'), begin);
    // It may bounce (B..E..B) but ends resting: the last 100 steps are all stays.
    EXPECT_EQ(seq.substr(seq.size() - 100), std::string(100, 'S'));
}

TEST(ContactEvents, CollisionsNeedADynamicBody) {
    PhysicsWorld w;
    // The three boxes reach 0.3 m into the floor and stand 1 m clear of each other, so what
    // differs is just the kind of body.
    BodyId floor = addFloor(w);
    BodyId kin = addBox(w, {0, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Rigid);
    w.setKinematic(kin, true);
    BodyId stat = addBox(w, {2, 0.2f, 0}, {0.5f, 0.5f, 0.5f});
    BodyId dyn = addBox(w, {4, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Rigid);
    w.step(PhysicsWorld::kFixedStep);
    EXPECT_EQ(phaseOf(w, floor, kin), '-');
    EXPECT_EQ(phaseOf(w, floor, stat), '-');
    EXPECT_EQ(phaseOf(w, floor, dyn), 'B');
}

TEST(ContactEvents, LayerMatrixStopsCollisionAndContacts) {
    PhysicsWorld w;
    BodyId floor = addFloor(w);
    BodyId box = addBox(w, {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}, BodyKind::Rigid, false, 3);
    w.setLayerCollision(0, 3, false);
    // Set as (0, 3) but asked as (3, 0): the matrix has to be symmetric.
    EXPECT_FALSE(w.layersCollide(3, 0));
    for (int i = 0; i < 50; ++i) {
        w.step(PhysicsWorld::kFixedStep);
        EXPECT_EQ(phaseOf(w, floor, box), '-');
    }
    // 50 steps are 1 s, enough to fall nearly 5 m when nothing is in the way.
    EXPECT_LT(w.position(box).y, -1.0f) << "falls through the floor";
    // Turning the pair back on mid-flight applies at once.
    BodyId box2 = addBox(w, {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}, BodyKind::Rigid, false, 3);
    // box2 was added while the pair was off, so this shows the change reaches bodies that already
    // exist.
    w.setLayerCollision(0, 3, true);
    for (int i = 0; i < 100; ++i) w.step(PhysicsWorld::kFixedStep);
    EXPECT_NEAR(w.position(box2).y, 0.25f, 0.03f);
    EXPECT_EQ(phaseOf(w, floor, box2), 'S');
}

TEST(ContactEvents, TriggerBecomingSolidRestartsThePair) {
    PhysicsWorld w;
    BodyId zone = addBox(w, {0, 0, 0}, {1, 1, 1}, BodyKind::Static, true);
    BodyId ball = test::addSphere(w, {0, 0, 0}, 0.25f, BodyKind::Rigid, false);
    w.step(PhysicsWorld::kFixedStep);
    EXPECT_EQ(phaseOf(w, zone, ball), 'B');
    w.setTrigger(zone, false);
    // The ball is still deep inside the zone, so the E comes from the change of kind, not from
    // leaving. phaseOf's limit of one event also means that a Begin for the solid pair may not
    // appear in this same step.
    w.step(PhysicsWorld::kFixedStep);
    bool trigger = false;
    EXPECT_EQ(phaseOf(w, zone, ball, &trigger), 'E');
    EXPECT_TRUE(trigger) << "the ending pair keeps its kind";
}

}  // namespace
}  // namespace hn
