// The night's visitors: the night table scaled by the difficulty, the room objects the difficulty switches,
// and the two visit cycles driven by a scripted random source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "game/food/oborona_kurbo_zoze.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

// Builds the visitor scheduler with hidden visitors, preset preferences and queued random draws,
// then checks what it did. The table tests call start() or chekNight() directly and read back the
// ranges, factor and switched objects. The cycle tests queue their draws first and step frames
// with run(), so each arrival, departure or death falls at a time that can be added up from the
// queued pauses and visit lengths. Feeding goes through the eatTrigger of each visitor, and the
// outcome is read from the scheduler's flags, the active states and the death object.
class VisitorsTest : public FoodTest {
protected:
    /// The scheduler with its three visitors (each feeding trigger a child of its visitor) and Boo's usual
    /// place; not started until the first frame.
    void build() {
        GameObject* o = make("Visitors");
        sched = o->addComponent<OboronaKurboZoze>();
        zoze = hidden("Zoze");
        zuva = hidden("Dizevever");
        boo = hidden("Boo");
        booHome = make("BooHome");
        sched->zoze = zoze;
        sched->zuva = zuva;
        sched->by = boo;
        sched->byOrig = booHome;
        zozeFeed = feedingTrigger(make("ZozeFeed", zoze));
        zozeFeed->zoze = true;
        zuvaFeed = feedingTrigger(make("DizeveverFeed", zuva));
        zuvaFeed->zuva = true;
        booFeed = feedingTrigger(make("BooFeed", boo));
        booFeed->by = true;
        sched->eatrg = zozeFeed;
        sched->eatrp = zuvaFeed;
        sched->eatrb = booFeed;
        buildDeath();
    }

    /// Fills a trigger's bar with the food it wants, wish after wish.
    void feedFull(eatTrigger* t) {
        // The wanted food is looked up again on each pass because t->rand may change once a wish
        // is met. The limit of 40 ends the loop if the bar never fills, so callers have to check
        // the result themselves.
        for (int i = 0; i < 40 && t->barHungry->fillAmount() < 1; ++i) t->feed(*food(t->rand));
    }

    OboronaKurboZoze* sched = nullptr;
    GameObject *zoze = nullptr, *zuva = nullptr, *boo = nullptr, *booHome = nullptr;
    eatTrigger *zozeFeed = nullptr, *zuvaFeed = nullptr, *booFeed = nullptr;
};

// ------------------------------------------------------------------ night table

struct TableCase {
    // Also becomes the generated test name, so it must stay unique after punctuation and spaces
    // are replaced.
    const char* what;
    // An empty optional leaves its key unwritten, which is how a row exercises the scheduler's own
    // default for that key.
    std::optional<int> sl, lvl, custom;
    bool customday;
    // The factor expected after start(), not an input. The ranges below are likewise the expected
    // values with scaling already applied.
    float koef;
    Vec2 zozeGeneration, zoze, booGeneration, boo, dancerGeneration, dancerWait;
};

class NightTable : public VisitorsTest, public ::testing::WithParamInterface<TableCase> {};

// Scene values every case starts from; rows without a night keep them (still scaled).
constexpr Vec2 kSceneZozeGen{10, 20}, kSceneZoze{3, 4}, kSceneBooGen{50, 60}, kSceneBoo{7, 8};
constexpr Vec2 kSceneDancerGen{100, 200}, kSceneDancerWait{11, 12};
// Differs from 1.0, 0.85 and 1.15, the factors the known difficulties give, so a row that ends
// with 2 shows that the scene's factor was left alone.
constexpr float kSceneKoef = 2;

TEST_P(NightTable, SetsTheSixRangesScaledByTheDifficulty) {
    const TableCase& c = GetParam();
    if (c.sl) prefs.setInt("sl", *c.sl);
    if (c.lvl) prefs.setInt("lvl", *c.lvl);
    if (c.custom) prefs.setInt("custom", *c.custom);
    CCTV* tv = idleFeeds();
    // Has to be set before start(), which uses it to choose between the "lvl" and "custom" keys.
    tv->customday = c.customday;
    build();
    sched->timeZozeGeneration = kSceneZozeGen;
    sched->timeZoze = kSceneZoze;
    sched->timebooGeneration = kSceneBooGen;
    sched->timeboo = kSceneBoo;
    sched->koef = kSceneKoef;
    // The dancer's two ranges live outside the scheduler. It gets pointers to these locals through
    // the hook and writes the scaled values back through them, so they can be checked like its own
    // fields.
    Vec2 dancerGen = kSceneDancerGen, dancerWait = kSceneDancerWait;
    OboronaKurboZoze::dancerTimer = [&] { return OboronaKurboZoze::DancerRanges{&dancerGen, &dancerWait}; };

    sched->start();
    // The hook is static and its lambda refers to locals of this test. Left in place, it would be
    // called by a later test's start() after those locals are gone.
    OboronaKurboZoze::dancerTimer = nullptr;

    EXPECT_FLOAT_EQ(sched->koef, c.koef);
    // The tolerance grows with the expected value: 0.02 at 20 but about 100 at 99999. A fixed
    // 0.001 would be finer than a float can represent near ten million, where neighbouring values
    // are 1 apart.
    auto near = [](Vec2 got, Vec2 want, const char* name) {
        EXPECT_NEAR(got.x, want.x, 1e-3f * std::max(1.0f, want.x)) << name;
        EXPECT_NEAR(got.y, want.y, 1e-3f * std::max(1.0f, want.y)) << name;
    };
    near(sched->timeZozeGeneration, c.zozeGeneration, "timeZozeGeneration");
    near(sched->timeZoze, c.zoze, "timeZoze");
    near(sched->timebooGeneration, c.booGeneration, "timebooGeneration");
    near(sched->timeboo, c.boo, "timeboo");
    near(dancerGen, c.dancerGeneration, "dancer timerGeneration");
    near(dancerWait, c.dancerWait, "dancer timerWait");
}

// Scales both ends of a range, so a row can show the unscaled night beside its factor: s({40, 90},
// 0.85f) is 34 to 76.5.
constexpr Vec2 s(Vec2 v, float k) { return {v.x * k, v.y * k}; }

// The stored night is one ahead of the row's name: "lvl" 2 selects night 1 and 6 selects night 5,
// while 1 and 7 have no row. Difficulty 0, 1 and 2 give 1.15, 1.0 and 0.85. The custom row without
// a value stores "lvl" 6 yet expects night 1's ranges, so a missing "custom" must not fall back to
// the campaign night.
INSTANTIATE_TEST_SUITE_P(
    Visitors, NightTable,
    ::testing::Values(
        // Nothing stored: normal difficulty, "lvl" reads 1, which has no row.
        TableCase{"defaults",
                  {},
                  {},
                  {},
                  false,
                  1.0f,
                  kSceneZozeGen,
                  kSceneZoze,
                  kSceneBooGen,
                  kSceneBoo,
                  kSceneDancerGen,
                  kSceneDancerWait},
        TableCase{"night 1 normal",
                  1,
                  2,
                  {},
                  false,
                  1.0f,
                  {90, 140},
                  {20, 30},
                  {99999, 99999},
                  {20, 30},
                  {9999999, 9999999},
                  {9999999, 9999999}},
        TableCase{"night 2 hard",
                  2,
                  3,
                  {},
                  false,
                  0.85f,
                  s({40, 90}, 0.85f),
                  s({20, 30}, 0.85f),
                  s({99999, 99999}, 0.85f),
                  s({20, 30}, 0.85f),
                  s({70, 100}, 0.85f),
                  s({20, 30}, 0.85f)},
        TableCase{"night 3 normal",
                  1,
                  4,
                  {},
                  false,
                  1.0f,
                  {40, 90},
                  {20, 30},
                  {70, 100},
                  {20, 30},
                  {45, 60},
                  {20, 30}},
        TableCase{"night 4 easy",
                  0,
                  5,
                  {},
                  false,
                  1.15f,
                  s({35, 90}, 1.15f),
                  s({20, 30}, 1.15f),
                  s({50, 100}, 1.15f),
                  s({20, 30}, 1.15f),
                  s({35, 60}, 1.15f),
                  s({15, 25}, 1.15f)},
        // Easy on the fifth night: visits 17.25 to 34.5 s, pauses before Zoze 34.5 to 97.75 s.
        TableCase{"night 5 easy",
                  0,
                  6,
                  {},
                  false,
                  1.15f,
                  {34.5f, 97.75f},
                  {17.25f, 34.5f},
                  {46, 115},
                  {17.25f, 34.5f},
                  {23, 57.5f},
                  {17.25f, 28.75f}},
        TableCase{"past the last night",
                  1,
                  7,
                  {},
                  false,
                  1.0f,
                  kSceneZozeGen,
                  kSceneZoze,
                  kSceneBooGen,
                  kSceneBoo,
                  kSceneDancerGen,
                  kSceneDancerWait},
        // An unknown difficulty keeps the scene's factor, which still scales the row.
        TableCase{"unknown difficulty",
                  5,
                  3,
                  {},
                  false,
                  kSceneKoef,
                  s({40, 90}, 2),
                  s({20, 30}, 2),
                  s({99999, 99999}, 2),
                  s({20, 30}, 2),
                  s({70, 100}, 2),
                  s({20, 30}, 2)},
        TableCase{"custom night without a value",
                  1,
                  6,
                  {},
                  true,
                  1.0f,
                  {90, 140},
                  {20, 30},
                  {99999, 99999},
                  {20, 30},
                  {9999999, 9999999},
                  {9999999, 9999999}},
        TableCase{"custom night reads custom",
                  1,
                  2,
                  5,
                  true,
                  1.0f,
                  {35, 90},
                  {20, 30},
                  {50, 100},
                  {20, 30},
                  {35, 60},
                  {15, 25}},
        TableCase{"campaign night ignores custom",
                  1,
                  3,
                  6,
                  false,
                  1.0f,
                  {40, 90},
                  {20, 30},
                  {99999, 99999},
                  {20, 30},
                  {70, 100},
                  {20, 30}}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "night 1
        // normal" becomes "night_1_normal". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(VisitorsTest, NightValueIsReadFromTheRightKey) {
    // The two keys hold different values, so each result shows which key was read. chekNight() is
    // called three times on one scheduler and must read afresh each time instead of keeping its
    // first answer.
    prefs.setInt("lvl", 4);
    prefs.setInt("custom", 6);
    CCTV* tv = idleFeeds();
    build();
    sched->chekNight();
    EXPECT_EQ(sched->lvl, 4);
    tv->customday = true;
    sched->chekNight();
    EXPECT_EQ(sched->lvl, 6);
    tv->customday = false;
    // The scheduler still holds 6 from the custom check at this point, so the 4 expected below
    // proves that "lvl" was read again without a controller. The tv pointer must not be used after
    // this.
    destroyImmediate(&tv->gameObject());  // no feed controller: a campaign night
    sched->chekNight();
    EXPECT_EQ(sched->lvl, 4);
}

struct RoomObjectsCase {
    int sl;
    // Expected active states after start(), in the order the objects are checked.
    bool doorDynamic, doorStatic, windowDynamic, handHint;
};

class DifficultyObjects : public VisitorsTest, public ::testing::WithParamInterface<RoomObjectsCase> {};

TEST_P(DifficultyObjects, SwitchTheRoom) {
    prefs.setInt("sl", GetParam().sl);
    build();
    // The starting states are mixed on purpose: both doors and the hint are on, the window is off.
    // Difficulty 1 must therefore turn the static door off and the window on, while the unknown
    // difficulty 3 expects exactly this starting mix.
    GameObject* doorDynamic = make("DoorDynamic");
    GameObject* doorStatic = make("DoorStatic");
    GameObject* windowDynamic = hidden("WindowDynamic");
    GameObject* handHint = make("HandHint");
    sched->doorDynamic = doorDynamic;
    sched->doorStatic = doorStatic;
    sched->windowDynamic = windowDynamic;
    sched->handHint = handHint;
    // The four objects must be assigned before this call, because the switching happens inside
    // start().
    sched->start();
    EXPECT_EQ(doorDynamic->activeSelf(), GetParam().doorDynamic);
    EXPECT_EQ(doorStatic->activeSelf(), GetParam().doorStatic);
    EXPECT_EQ(windowDynamic->activeSelf(), GetParam().windowDynamic);
    EXPECT_EQ(handHint->activeSelf(), GetParam().handHint);
}

INSTANTIATE_TEST_SUITE_P(Visitors, DifficultyObjects,
                         ::testing::Values(RoomObjectsCase{0, false, true, false, false},
                                           RoomObjectsCase{1, true, false, true, true},
                                           RoomObjectsCase{2, true, false, true, true},
                                           // unknown: every object keeps its scene state
                                           RoomObjectsCase{3, true, true, false, true}));

// ------------------------------------------------------------------ visit cycles

// Draw order of the cycles: floats are pauses, a wish's amount, visit lengths; ints are the visitor roll, a
// wish's kind and count. At start the Zoze-or-Dizevever pause is drawn first, then Boo's.
class VisitCycle : public VisitorsTest {
protected:
    void SetUp() override {
        VisitorsTest::SetUp();
        prefs.setInt("lvl", 1);  // no row: the ranges below stand
        build();
        // Wide ranges: a queued draw is clamped into its range.
        sched->timeZozeGeneration = {1, 100};
        // Every test on this fixture queues a visit length of 20, well inside this range, so the
        // clamp leaves it unchanged.
        sched->timeZoze = {1, 100};
        // Equal ends fix Boo's first pause at 1000 s, far beyond the length of these tests, so
        // only the other two visitors appear. The pause is still drawn, which is why the float
        // queues carry a 1000 in second place.
        sched->timebooGeneration = {1000, 1000};
        sched->timeboo = {20, 20};
    }
};

TEST_F(VisitCycle, RollOfSixBringsZozeAndFiveBringsDizevever) {
    // The first three numbers are roll 6 for Zoze, wish kind 2 and count 2. The next three are
    // roll 5 for Dizevever, kind 3 and count 2. Feeding Zoze in between must not use up draws, or
    // the second visit would read the wrong numbers.
    Random::queueInts({6, 2, 2, /* next visit */ 5, 3, 2});
    // In order: a 10 s pause, Boo's 1000 s, a wish amount of 0.5 and a 20 s visit.
    Random::queueFloats({10, 1000, 0.5f, 20});
    // A leftover fill that the arrival has to clear. Without it, the check for 0 below would pass
    // even if nothing were reset.
    zozeFeed->barHungry->setFillAmount(0.7f);
    run(9.9);
    EXPECT_FALSE(zoze->activeSelf());
    run(0.2);
    ASSERT_TRUE(zoze->activeSelf());
    EXPECT_FALSE(zuva->activeSelf());
    // genab goes with Zoze's visit and petrb with Dizevever's; the second arrival below expects
    // the two swapped.
    EXPECT_TRUE(sched->genab);
    EXPECT_FALSE(sched->petrb);
    EXPECT_EQ(zozeFeed->barHungry->fillAmount(), 0.0f);  // startHungry, then the wish
    EXPECT_EQ(zozeFeed->rand, 2);
    EXPECT_FLOAT_EQ(zozeFeed->randHungryDeff, 0.5f);
    EXPECT_EQ(zozeFeed->randHungryCount, 2);
    EXPECT_EQ(zozeFeed->imgFeed->sprite, zozeFeed->imgSprite[2]);

    feedFull(zozeFeed);
    EXPECT_TRUE(sched->kickG);
    // Queued while Zoze is still present, because the next pause is drawn as soon as the visit
    // ends. The values are that pause, the next wish's amount and the next visit's length.
    Random::queueFloats({10, 0.3f, 20});
    // Zoze arrived at about 10 s for 20 s, and 10.1 s have run, so this stops at 30.1 s, just
    // after the visit ends. The following 10.1 s pass the next arrival at about 40 s.
    run(20.0);  // the visit ends; the next pause begins
    EXPECT_FALSE(zoze->activeSelf());
    run(10.1);
    EXPECT_TRUE(zuva->activeSelf());
    EXPECT_FALSE(zoze->activeSelf());
    EXPECT_TRUE(sched->petrb);
    EXPECT_FALSE(sched->genab);
    EXPECT_FALSE(sched->kickG);  // cleared at each arrival
    EXPECT_EQ(zuvaFeed->rand, 3);
}

TEST_F(VisitCycle, FedVisitorStaysForTheWholeVisitThenLeavesAndTheCycleGoesOn) {
    Random::queueInts({7, 0, 2});
    // The trailing 15 is read only when the first visit ends at about 30 s, which puts the second
    // arrival near 45 s.
    Random::queueFloats({10, 1000, 0.5f, 20, /* next pause */ 15});
    run(10.1);
    ASSERT_TRUE(zoze->activeSelf());
    feedFull(zozeFeed);
    run(19.8);
    EXPECT_TRUE(zoze->activeSelf()) << "a fed visitor still stands there until its time runs out";
    run(0.2);
    EXPECT_FALSE(zoze->activeSelf());
    EXPECT_FALSE(death->lose);
    // These draws belong to the second visit and can be queued this late because they are taken on
    // arrival, not when the pause starts.
    Random::queueInts({6, 0, 1});
    Random::queueFloats({0.5f, 20});
    run(14.9);
    EXPECT_FALSE(zoze->activeSelf());
    run(0.2);
    EXPECT_TRUE(zoze->activeSelf());
}

TEST_F(VisitCycle, VisitorFedByWrongFoodsAloneCountsAsFed) {
    Random::queueInts({6, 0, 2});
    Random::queueFloats({10, 1000, 0.5f, 20});
    run(10.1);
    // The wish is for kind 0, so kind 3 is wrong each time. Seven servings add up to 1.05, which
    // the bar caps at exactly 1; six would stop at 0.9 and leave the visitor hungry.
    for (int i = 0; i < 7; ++i) zozeFeed->feed(*food(3));  // 7 x 0.15
    EXPECT_EQ(zozeFeed->barHungry->fillAmount(), 1.0f);
    run(20.1);
    EXPECT_FALSE(zoze->activeSelf());
    EXPECT_FALSE(death->lose);
}

TEST_F(VisitCycle, TheVisitorWhoCameLeavesWhicheverFlagSatisfiedIt) {
    // A roll of 9 brings Zoze, so the Dizevever flag raised below belongs to a visitor who is not
    // there. It still prevents the death, and the one who leaves is the one who came.
    Random::queueInts({9, 0, 2});
    Random::queueFloats({10, 1000, 0.5f, 20});
    run(10.1);
    ASSERT_TRUE(zoze->activeSelf());
    sched->kickingZuva();  // a binding in the scene, not Dizevever's trigger
    run(20.1);
    EXPECT_FALSE(zoze->activeSelf());
    EXPECT_FALSE(zuva->activeSelf());
    EXPECT_FALSE(death->lose);
}

struct HungryCase {
    int roll;
    // Which death flag, and with it which scream, the roll should lead to.
    bool zoze, zuva;
};

class HungryVisitor : public VisitCycle, public ::testing::WithParamInterface<HungryCase> {};

TEST_P(HungryVisitor, KillsOnceWithItsOwnFlagAndEndsTheCycle) {
    Random::queueInts({GetParam().roll, 0, 1});
    Random::queueFloats({10, 1000, 0.5f, 20});
    // Covers the 10 s pause and the whole 20 s visit without a single feeding, stopping 0.1 s
    // after the time runs out.
    run(30.1);
    EXPECT_TRUE(death->lose);
    EXPECT_EQ(death->zoze, GetParam().zoze);
    EXPECT_EQ(death->zuva, GetParam().zuva);
    EXPECT_FALSE(death->boo);
    EXPECT_FALSE(death->kurbo);
    EXPECT_EQ(zozeScream->activeSelf(), GetParam().zoze);
    EXPECT_EQ(zuvaScream->activeSelf(), GetParam().zuva);
    EXPECT_EQ(deathCount(), 1);
    // The cycle ended: nobody else comes (the next pause would have been 10 s; the menu loads at 13 s).
    zoze->setActive(false);
    // With both visitors hidden by hand, either one found active 12 s later could only have been
    // switched on by a new arrival.
    zuva->setActive(false);
    run(12);
    EXPECT_FALSE(zoze->activeSelf());
    EXPECT_FALSE(zuva->activeSelf());
    EXPECT_EQ(deathCount(), 1);
}

// Rolls 5 and 6 sit on the two sides of the boundary between Dizevever and Zoze; 0 and 9 check a
// roll further out on each side.
INSTANTIATE_TEST_SUITE_P(Visitors, HungryVisitor,
                         ::testing::Values(HungryCase{6, true, false}, HungryCase{5, false, true},
                                           HungryCase{0, false, true}, HungryCase{9, true, false}));

class BooCycle : public VisitorsTest {
protected:
    void SetUp() override {
        VisitorsTest::SetUp();
        prefs.setInt("lvl", 1);
        build();
        // The mirror image of VisitCycle: here the other two visitors are held off for 1000 s and
        // Boo's ranges are the wide ones.
        sched->timeZozeGeneration = {1000, 1000};
        sched->timeZoze = {20, 20};
        sched->timebooGeneration = {1, 100};
        sched->timeboo = {1, 100};
        // Boo's cycle has no visitor roll, so the ints start directly with the wish: kind 1, count
        // 2.
        Random::queueInts({1, 2});
        // The 1000 comes first because the Zoze-or-Dizevever pause is drawn before Boo's. Boo then
        // waits 5 s, wants an amount of 0.5 and stays 20 s.
        Random::queueFloats({1000, 5, 0.5f, 20});
    }
};

TEST_F(BooCycle, FedBooGoesHomeAtOnceAndLeavesTheSpotTwoSecondsLater) {
    run(5.1);
    ASSERT_TRUE(boo->activeSelf());
    EXPECT_FALSE(booHome->activeSelf());
    feedFull(booFeed);
    EXPECT_TRUE(sched->kickB);
    EXPECT_TRUE(booHome->activeSelf());
    // For these two seconds Boo and his usual place are both active; only the place reacts at
    // once.
    EXPECT_TRUE(boo->activeSelf());
    // Feeding happened at 5.1 s, so this reaches 7.0 s, just inside the two-second delay, and the
    // next step ends at 7.2 s, just past it.
    run(1.9);
    EXPECT_TRUE(boo->activeSelf());
    run(0.2);
    EXPECT_FALSE(boo->activeSelf());
    // The visit runs out, then the next pause brings Boo again.
    Random::queueInts({0, 2});
    Random::queueFloats({5, 0.2f, 20});
    // Going home early does not shorten the visit, which still runs from 5 s to 25 s. This stops
    // at 25.2 s, and the new 5 s pause brings Boo back at about 30 s, before the next check at
    // 30.2 s.
    run(18.0);
    EXPECT_FALSE(death->lose);
    EXPECT_FALSE(boo->activeSelf());
    run(5.0);
    EXPECT_TRUE(boo->activeSelf());
    EXPECT_FALSE(booHome->activeSelf());
    EXPECT_FALSE(sched->kickB);
}

TEST_F(BooCycle, HungryBooKillsWithTheBooFlag) {
    // The 5 s pause and the 20 s visit end at 25 s with the bar never filled.
    run(25.2);
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->boo);
    EXPECT_FALSE(death->zoze);
    EXPECT_TRUE(booScream->activeSelf());
    EXPECT_EQ(deathCount(), 1);
}

TEST_F(BooCycle, DeathsWithoutTheDeathSequenceAreSkipped) {
    // Must come before any frame in which Boo could kill. The death pointer is unusable
    // afterwards, so the checks below look at Boo and the death count instead of its flags.
    destroyImmediate(&death->gameObject());
    run(25.2);  // nothing to call: the cycle just ends
    EXPECT_TRUE(boo->activeSelf());
    EXPECT_EQ(deathCount(), 0);
}

}  // namespace
}  // namespace hn::test
