// The night table, the hunger bands and the walking enemy: its start, its steps, the position setter and
// the wait at the doors.

#include <gtest/gtest.h>

#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// ------------------------------------------------------------------ night table

struct TableCase {
    int night;  // "lvl"; -1 absent
    bool bonus;
    // Expected values after the first frame. A row that repeats 0.5, 99, 7, 8, 4, 9 says that the
    // night left the scene's own values alone.
    float speedGolod, timeGo, moveMin, moveMax, idleMin, idleMax;
    int day;
};

class NightTable : public NightTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(NightTable, SetsTheNightsTimings) {
    const TableCase& c = GetParam();
    // Stored before the first frame, because the night's timings are applied during run(0.02): the
    // scene values written below come after buildFeeds and are still overwritten for night 2 and
    // up.
    if (c.night >= 0) prefs.setInt("lvl", c.night);
    buildFeeds(7);
    // The scene's own values, kept where the table says "same".
    tv->speedGolod = 0.5f;
    tv->varrowTimeGo = 99;
    tv->moveFrequency = {7, 8};
    tv->idleDoorFrequency = {4, 9};
    tv->isBonus = c.bonus;
    run(0.02);
    EXPECT_FLOAT_EQ(tv->speedGolod, c.speedGolod);
    EXPECT_FLOAT_EQ(tv->varrowTimeGo, c.timeGo);
    EXPECT_FLOAT_EQ(tv->moveFrequency.x, c.moveMin);
    EXPECT_FLOAT_EQ(tv->moveFrequency.y, c.moveMax);
    EXPECT_FLOAT_EQ(tv->idleDoorFrequency.x, c.idleMin);
    EXPECT_FLOAT_EQ(tv->idleDoorFrequency.y, c.idleMax);
    EXPECT_EQ(tv->day, c.day);
}

// Night 1 changes no timing, and nights 7 and 12 give the same result, so the last row holds past
// its own number. The bonus rows come out alike for night 2 and for no stored night: the bonus
// timings do not depend on "lvl".
INSTANTIATE_TEST_SUITE_P(Nights, NightTable,
                         ::testing::Values(TableCase{-1, false, 0.5f, 99, 7, 8, 4, 9,
                                                     0},  // nothing stored: night value 0
                                           TableCase{1, false, 0.5f, 99, 7, 8, 4, 9, 1},
                                           TableCase{2, false, 0.005f, 35, 6, 6, 15, 25, 1},
                                           TableCase{3, false, 0.006f, 30, 5, 5, 15, 25, 1},
                                           TableCase{4, false, 0.007f, 25, 4.5f, 4.5f, 15, 25, 1},
                                           TableCase{5, false, 0.008f, 10, 3.5f, 3.5f, 15, 20, 1},
                                           TableCase{6, false, 0.01f, 0, 3.5f, 3.5f, 10, 20, 1},
                                           TableCase{7, false, 0.01f, 0, 3, 3, 4, 6, 1},
                                           TableCase{12, false, 0.01f, 0, 3, 3, 4, 6, 1},
                                           TableCase{2, true, 0.02f, 0, 3.5f, 3.5f, 4, 15, 1},
                                           TableCase{-1, true, 0.02f, 0, 3.5f, 3.5f, 4, 15, 1}));

class NightStart : public NightTest {};

TEST_F(NightStart, NightNumberHintsAndTelephone) {
    struct Case {
        bool custom;
        int stored;  // -1 absent
        const char* label;
        bool hints;
        int message;  // -1 none
    };
    // The label is the stored number less one, and the message index is the stored number less
    // two: 6 gives "5" and clip 4, while 7 would need clip 5 of five and stays silent. With
    // nothing stored, "lvl" counts as 0 and gives "-1", but "custom" behaves as 2 and gives "1"
    // with the first message.
    const Case cases[] = {{false, -1, "-1", true, -1}, {false, 2, "1", true, 0},   {false, 3, "2", false, 1},
                          {false, 6, "5", false, 4},   {false, 7, "6", false, -1}, {true, -1, "1", true, 0},
                          {true, 5, "4", false, 3}};
    for (const Case& c : cases) {
        // Clears both keys, so a number stored for the previous case cannot leak into one that
        // expects it absent.
        prefs.deleteAll();
        if (c.stored >= 0) prefs.setInt(c.custom ? "custom" : "lvl", c.stored);
        // Built by hand instead of through buildFeeds: a fresh component per case goes through its
        // own start, with customday set before that first frame.
        GameObject* o = make("CCTV");
        auto* feeds = o->addComponent<CCTV>();
        feeds->customday = c.custom;
        feeds->txt_day = make("Night")->addComponent<Text>();
        GameObject* tutor = make("Tutor");
        feeds->tutorButton = tutor;
        auto* phone = o->addComponent<AudioSource>();
        // Without this the source could start by itself, and isPlaying would no longer prove that
        // a message was chosen.
        phone->playOnAwake = false;
        feeds->telehp_aud = phone;
        for (int i = 0; i < 5; ++i)
            feeds->telephoneSound.push_back(generateClip("gen:tone:" + std::to_string(300 + i) + ":2"));
        run(0.02);
        std::string what = std::string(c.custom ? "custom " : "lvl ") + std::to_string(c.stored);
        EXPECT_EQ(feeds->txt_day->text, c.label) << what;
        EXPECT_EQ(tutor->activeSelf(), c.hints) << what;
        EXPECT_EQ(phone->isPlaying(), c.message >= 0) << what;
        if (c.message >= 0) {
            EXPECT_EQ(phone->clip, feeds->telephoneSound[static_cast<size_t>(c.message)]) << what;
        }
        // Removed at once, so that the next case's frames do not also run this component and its
        // phone.
        engine.destroyImmediate(o);
    }
}

TEST_F(NightStart, FirstNightEnemyAppearsOnCameraZeroAfter35sAndStepsEvery6s) {
    prefs.setInt("lvl", 2);
    buildFeeds(7);
    // Draining 0.005 a second takes about 0.2 off a full bar in the 41 s of this test. That stays
    // far above 0.05, below which the waits between steps shrink.
    hunger->setFillAmount(1);
    run(34.9);
    EXPECT_EQ(shownFigure(), -1);
    EXPECT_FALSE(tv->go);
    run(0.2);
    EXPECT_TRUE(tv->go);
    EXPECT_EQ(shownFigure(), 0);
    Random::queueInts({2});  // forward
    // The enemy set off at 35 s and its step is due at 41 s: this run ends at 40.95 s and the next
    // at 41.15 s, one on either side of it.
    run(5.85);
    EXPECT_EQ(shownFigure(), 0);
    run(0.2);
    EXPECT_EQ(shownFigure(), 1);
}

TEST_F(NightStart, GoStartsAtTheSceneCameraAtOnce) {
    buildFeeds(7);
    // Set before the first frame, so the start finds the enemy already under way and places it at
    // varrowStart without waiting.
    tv->go = true;
    tv->varrowStart = 4;
    run(0.02);
    EXPECT_EQ(tv->varrowPosition, 4);
    EXPECT_EQ(shownFigure(), 4);
}

// ------------------------------------------------------------------ hunger

class Hunger : public NightTest {};

TEST_F(Hunger, BandsTakeTheBolderLevelOnTheirBoundaries) {
    buildFeeds(7);
    run(0.02);
    tv->speedGolod = 0;  // the fill as written is the fill tested
    struct Case {
        float fill;
        int level;
        float factor;
        bool pred, reward;
    };
    // A fill of exactly 0.8, 0.6, 0.4 or 0.2 belongs to the hungrier level. The lowest boundary
    // goes the other way: 0.05 is still level 5, and just under it come level 100, the 0.02 factor
    // and the pred object. The reward button shows from 0.25 down.
    const Case cases[] = {
        {1.0f, 1, 1, false, false},  {0.81f, 1, 1, false, false},      {0.8f, 2, 1, false, false},
        {0.61f, 2, 1, false, false}, {0.6f, 3, 1, false, false},       {0.4f, 4, 1, false, false},
        {0.26f, 4, 1, false, false}, {0.25f, 4, 1, false, true},       {0.2f, 5, 1, false, true},
        {0.05f, 5, 1, false, true},  {0.049f, 100, 0.02f, true, true}, {0.0f, 100, 0.02f, true, true}};
    for (const Case& c : cases) {
        hunger->setFillAmount(c.fill);
        // The bar is read on a one-second beat, so a full second has to pass before the new fill
        // shows in the level.
        run(1.0);
        EXPECT_EQ(tv->day, c.level) << c.fill;
        EXPECT_FLOAT_EQ(tv->speedKurboindex, c.factor) << c.fill;
        EXPECT_EQ(pred->activeSelf(), c.pred) << c.fill;
        EXPECT_EQ(rewardButton->activeSelf(), c.reward) << c.fill;
    }
}

TEST_F(Hunger, DrainsOncePerSecondAndFoodRefills) {
    prefs.setInt("lvl", 6);  // 0.01 a second
    buildFeeds(7);
    hunger->setFillAmount(1);
    run(0.99);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 1);
    // At 1.04 s one drain has happened, and ten seconds later eleven: 1 - 11 * 0.01 = 0.89. The
    // later check has a tolerance because repeated float subtraction gathers rounding error.
    run(0.05);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.99f);
    run(10);
    EXPECT_NEAR(hunger->fillAmount(), 0.89f, 1e-4f);
    tv->eatingButton();
    EXPECT_NEAR(hunger->fillAmount(), 1.0f, 1e-6f);  // a bar never fills past full
}

TEST_F(Hunger, StarvingEnemyStepsFiftyTimesAsOften) {
    prefs.setInt("lvl", 2);
    buildFeeds(7);
    tv->go = true;
    // Poison refuses the steps but lets the waits go on, so the factor can settle while the
    // position stays put.
    tv->otrav = true;  // count the waits without moving
    hunger->setFillAmount(0.04f);
    run(6.2);  // the first wait began before the bar was read
    ASSERT_FLOAT_EQ(tv->speedKurboindex, 0.02f);
    tv->otrav = false;
    // One forward roll for each of the three steps that are timed below.
    Random::queueInts({1, 1, 1});
    // The loop below gives up after 2 s, so an enemy that stalls fails the test instead of hanging
    // it.
    double start = engine.time().unscaledTime;
    int before = tv->varrowPosition;
    while (tv->varrowPosition < before + 3 && engine.time().unscaledTime - start < 2) run(1.0 / 60);
    EXPECT_EQ(tv->varrowPosition, before + 3);
    // Night 2 waits 6 s, which the factor cuts to 0.12 s. Three steps take 0.36 s, one more wait
    // covers starting mid-wait, and 0.1 s is slack: 0.58 s in all, against 18 s at the normal
    // pace.
    EXPECT_LT(engine.time().unscaledTime - start, 6 * 0.02 * 3 + 6 * 0.02 + 0.1);  // steps of 0.12 s
}

// ------------------------------------------------------------------ steps and the position setter

class EnemySteps : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("lvl", 2);  // the loop starts only after 35 s: steps here are taken by hand
        buildFeeds(7);
        buildDeath();
        run(0.02);
        // Level 1 pins the roll range to -2 .. 3, on which the queued rolls below rely.
        tv->day = 1;
    }
};

TEST_F(EnemySteps, RollDecidesBackStayOrForward) {
    tv->VarrowPosition(3);
    struct Case {
        int roll;
        int position;
    };
    // Just the sign of the roll counts: -1 and -2 both go back one camera, 0 stays, 1 and 3 both
    // go forward one. The cases form a chain from camera 3: 2, 1, 1, 2, 3, so their order matters.
    for (Case c : {Case{-1, 2}, Case{-2, 1}, Case{0, 1}, Case{1, 2}, Case{3, 3}}) {
        Random::queueInts({c.roll});
        tv->MoveVarrowRandomly();
        EXPECT_EQ(tv->varrowPosition, c.position) << c.roll;
        EXPECT_EQ(shownFigure(), c.position) << c.roll;
    }
}

TEST_F(EnemySteps, RollRangeFollowsTheLevel) {
    tv->VarrowPosition(3);
    // The top of the range is the level plus 2. At level 1 three of six rolls go forward, at level
    // 100 it is 102 of 105: hunger raises the chance of a step, not its length.
    tv->day = 100;
    Random::queueInts({102});  // the top of -2 .. 102 is still in range: a step forward
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 4);
    tv->day = 1;
    Random::queueInts({102});  // clamped to the top of -2 .. 3
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 5);
}

TEST_F(EnemySteps, PoisonAndTheDoorWaitHoldTheEnemy) {
    tv->VarrowPosition(2);
    tv->otrav = true;
    // A forward roll, which would carry the enemy to camera 3 if either hold failed.
    Random::queueInts({1});
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 2);
    tv->otrav = false;
    tv->varrowWaiting = true;
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 2);
    // A held step need not draw the queued roll, so whatever is left is dropped here before it can
    // reach a later draw.
    Random::clearQueues();
}

TEST_F(EnemySteps, SentAwayStepGoesBackUpToFourIgnoringTheRoll) {
    // Written to the field directly, past the setter: no figure is shown until the step itself
    // places the enemy.
    tv->varrowPosition = 5;
    tv->varrowFalse = true;
    Random::queueInts({3, 4});  // a forward roll, not used; then back by 4
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 1);
    EXPECT_EQ(shownFigure(), 1);
    EXPECT_FALSE(tv->varrowFalse);
    // The flag lasts for one step, so it is raised again. From camera 1, back by 4 would be -3,
    // which the setter brings to 0.
    tv->varrowFalse = true;
    Random::queueInts({0, 4});  // further back than camera 0 stops there
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 0);
}

TEST_F(EnemySteps, PositionSetterClampsAndShowsTheDoors) {
    tv->VarrowPosition(-3);
    EXPECT_EQ(tv->varrowPosition, 0);
    EXPECT_EQ(shownFigure(), 0);
    Random::queueInts({5});
    tv->VarrowPosition(9);  // past the doors: a random camera
    EXPECT_EQ(tv->varrowPosition, 5);
    EXPECT_EQ(shownFigure(), 5);
    // Position 7, one past the last of the seven cameras, is the doors. The draw picks the door
    // figure, and the camera figure must go so that the enemy is not seen in two places.
    Random::queueInts({1});
    tv->VarrowPosition(7);
    EXPECT_EQ(shownFigure(), -1);
    EXPECT_EQ(tv->varrowDoorIndex, 1);
    EXPECT_FALSE(doorFigures[0]->activeSelf());
    EXPECT_TRUE(doorFigures[1]->activeSelf());
}

TEST_F(EnemySteps, MissingDoorFigureOrCamerasAreSkipped) {
    // Leaves one door figure, so the draw of 1 points past the end of the list.
    tv->varrowAtDoors.pop_back();
    Random::queueInts({1});
    tv->VarrowPosition(7);  // the chosen door figure is missing: nothing shows, nothing breaks
    EXPECT_EQ(tv->varrowPosition, 7);
    EXPECT_FALSE(doorFigureShown());

    GameObject* o = make("Empty");
    // A component with no cameras and no figures assigned: any requested position settles at 0,
    // and a step must not begin a door wait.
    auto* bare = o->addComponent<CCTV>();
    run(0.02);
    bare->VarrowPosition(0);
    bare->VarrowPosition(3);
    EXPECT_EQ(bare->varrowPosition, 0);
    bare->MoveVarrowRandomly();
    EXPECT_FALSE(bare->varrowWaiting);
}

// ------------------------------------------------------------------ the door wait

TEST_F(EnemySteps, UnfedAtTheDoorsKillsOnceAndStaysWaiting) {
    tv->VarrowPosition(6);
    Random::queueInts({1, 0});  // forward to the doors, door figure 0
    // The length of the door wait in seconds, the low end of night 2's 15 .. 25. The checks at
    // 14.9 s and 15.1 s stand on either side of it.
    Random::queueFloats({15});
    tv->MoveVarrowRandomly();
    EXPECT_TRUE(tv->varrowWaiting);
    EXPECT_TRUE(doorFigures[0]->activeSelf());
    run(14.9);
    EXPECT_FALSE(death->lose);
    run(0.2);
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->kurbo);
    EXPECT_TRUE(screamer->activeSelf());
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
    // The wait flag stays up after the kill and blocks further steps, so no second door wait can
    // begin and the death count stays at 1.
    tv->MoveVarrowRandomly();
    tv->deathGG();  // later kills are refused
    run(5);
    EXPECT_TRUE(tv->varrowWaiting);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(EnemySteps, FedAtTheDoorsLeavesAndReturnsUnseen) {
    tv->VarrowPosition(6);
    Random::queueInts({1, 1});
    Random::queueFloats({15});
    tv->MoveVarrowRandomly();
    run(3);
    // Feeding does not end the wait. The flag is read when the 15 s run out, here 12 s later, and
    // decides between leaving and killing.
    tv->isHideGG = true;  // fed
    run(12.1);
    EXPECT_FALSE(death->lose);
    EXPECT_FALSE(doorFigureShown());
    EXPECT_TRUE(tv->varrowWaiting);
    // The camera to return to is drawn about a second after the enemy leaves, so it is queued here
    // and not with the rolls above.
    Random::queueInts({4});
    run(1.0);
    EXPECT_FALSE(tv->varrowWaiting);
    EXPECT_FALSE(tv->isHideGG);
    // Leaving uses up the fed flag and marks the enemy as sent away, so its next step goes back
    // whatever the roll: from 4 back by 2 to camera 2, where it is shown again.
    EXPECT_TRUE(tv->varrowFalse);
    EXPECT_EQ(tv->varrowPosition, 4);
    EXPECT_EQ(shownFigure(), -1);  // placed without being shown
    Random::queueInts({0, 2});
    tv->MoveVarrowRandomly();
    EXPECT_EQ(tv->varrowPosition, 2);
    EXPECT_EQ(shownFigure(), 2);
    EXPECT_EQ(prefs.getInt("deathCount"), 0);
}

TEST_F(EnemySteps, HuntKillsWhenThePlayerIsNotHidden) {
    tv->changeHideGG(false);
    tv->chekHunt();
    EXPECT_FALSE(death->lose);
    tv->isHunt = true;
    tv->changeHideGG(true);
    tv->chekHunt();
    EXPECT_FALSE(death->lose);
    // No chekHunt call follows: coming out of hiding during a hunt must run the check by itself.
    tv->changeHideGG(false);
    EXPECT_TRUE(death->lose);
}

TEST_F(EnemySteps, StoppingTheEnemyStopsTheNightCoreAndHidesTheDoors) {
    tv->VarrowPosition(7);
    // Starts an opening, so the stop has a feeds routine to end as well as the night's own.
    tv->Open();
    tv->AllowAIMovement(false);
    EXPECT_FALSE(doorFigureShown());
    EXPECT_FALSE(tv->hasRunningRoutines());
    // A routine that is cut off cannot give the interactions back or hide the noise later, so the
    // stop has to leave both in order itself.
    EXPECT_TRUE(tv->allowInteractions);
    EXPECT_FALSE(noise->activeSelf());
}

}  // namespace
}  // namespace hn::test
