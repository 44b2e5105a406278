// The music box (run-down, winding, its panel) and the dancing monster (its dances, the flush button on
// camera 6, the flush in the last frame, the scheduler's ranges taking effect before the first pause).

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/night/music_box.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

class MusicBoxTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("lvl", 2);
        buildClock();
        buildFeeds(7);
        tv->otrav = true;
        buildDeath();
        GameObject* o = make("MusicBox");
        panel = o->addComponent<CanvasGroup>();
        GameObject* button = make("Wind", o);
        box = button->addComponent<TimerShkatulka>();
        bar = make("Bar", o)->addComponent<Image>();
        melody = o->addComponent<AudioSource>();
        melody->playOnAwake = false;
        melody->clip = generateClip("gen:tone:800:2");
        pods = make("Pods", o);
        pods->setActive(false);
        box->timerImage = bar;
        box->aud = melody;
        box->clips = {melody->clip};
        box->canv = panel;
        box->pods = pods;
        box->speed_Stamina = 0.25f;
        box->reload_speed_Stamina = 0.1f;
    }
    void down() {
        PointerEventData e;
        box->onPointerDown(e);
    }
    void up() {
        PointerEventData e;
        box->onPointerUp(e);
    }
    /// Seconds of `n` steps (0.3 s and a frame each, at 60 fps).
    static double steps(int n) { return n * (0.3 + 2.0 / 60.0); }

    CanvasGroup* panel = nullptr;
    TimerShkatulka* box = nullptr;
    Image* bar = nullptr;
    AudioSource* melody = nullptr;
    GameObject* pods = nullptr;
};

TEST_F(MusicBoxTest, RunDownToExactlyZeroKillsOnceWithTheWalkingEnemysScreamer) {
    run(steps(3));
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FALSE(death->lose);
    EXPECT_FALSE(pods->activeSelf());  // 0.25 is not below 0.2 yet
    run(steps(1));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(pods->activeSelf());
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->kurbo);
    EXPECT_TRUE(screamer->activeSelf());
    run(steps(5));  // every later step asks again; the sequence took only the first
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
    down();  // an empty box cannot be wound
    run(steps(2));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
}

TEST_F(MusicBoxTest, HoldingAFullBoxKeepsItFullAndTheMelodyPausedUntilRelease) {
    box->speed_Stamina = 0.01f;
    run(0.05);
    down();
    EXPECT_TRUE(box->ispointUp);
    run(steps(4));
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(box->audStop);
    EXPECT_FALSE(melody->isPlaying());
    up();
    run(steps(1) + 0.05);
    EXPECT_FALSE(box->audStop);
    EXPECT_TRUE(melody->isPlaying());
    EXPECT_LT(bar->fillAmount(), 1.0f);
}

TEST_F(MusicBoxTest, WindingFillsALowBox) {
    box->speed_Stamina = 0.2f;
    run(steps(4) + 0.05);  // 0.2 left
    EXPECT_NEAR(bar->fillAmount(), 0.2f, 1e-5);
    down();
    run(steps(3));
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-5);
    EXPECT_FALSE(death->lose);
}

TEST_F(MusicBoxTest, APressWhileThePanelIsHiddenDoesNotCount) {
    panel->alpha = 0;
    down();
    EXPECT_FALSE(box->ispointUp);
    panel->alpha = 0.4f;
    down();
    EXPECT_TRUE(box->ispointUp);
    panel->alpha = 0;
    up();  // nor does the release
    EXPECT_TRUE(box->ispointUp);
}

class DancerTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("lvl", 2);
        buildClock();
        clock->speed_am = 1000;
        buildFeeds(7);
        tv->otrav = true;
        buildDeath();
        toiletScreamer = make("ToiletScreamer");
        toiletScreamer->setActive(false);
        death->toiletScream = toiletScreamer;
    }
    void buildDancer(Vec2 generation, Vec2 wait) {
        GameObject* o = make("Dancer");
        dancer = o->addComponent<skibidiDopTimer>();
        dancer->timerGeneration = generation;
        dancer->timerWait = wait;
        monster = make("Monster");
        monster->setActive(false);
        warning = make("Warning");
        warning->setActive(false);
        flush = make("Flush");
        flush->setActive(false);
        dancer->skibidi = monster;
        dancer->predText = warning;
        dancer->skibidiButton = flush;
    }

    skibidiDopTimer* dancer = nullptr;
    GameObject* monster = nullptr;
    GameObject* warning = nullptr;
    GameObject* flush = nullptr;
    GameObject* toiletScreamer = nullptr;
};

TEST_F(DancerTest, UnflushedDanceKillsWithTheToiletScreamer) {
    buildDancer({2, 2}, {3, 3});
    run(2.1);
    EXPECT_TRUE(dancer->skibidibool);
    EXPECT_TRUE(monster->activeSelf());
    EXPECT_TRUE(warning->activeSelf());
    run(3);
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->toil);
    EXPECT_TRUE(toiletScreamer->activeSelf());
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(DancerTest, FlushButtonOnlyWhileDancingOnCameraSix) {
    buildDancer({2, 2}, {30, 30});
    tv->lastCamera = 6;
    run(1);
    EXPECT_FALSE(flush->activeSelf());
    run(1.1);
    EXPECT_TRUE(flush->activeSelf());
    tv->lastCamera = 5;
    run(0.05);
    EXPECT_FALSE(flush->activeSelf());
    tv->lastCamera = 6;
    run(0.05);
    EXPECT_TRUE(flush->activeSelf());
    dancer->kickSkibidi();
    run(0.05);
    EXPECT_FALSE(flush->activeSelf());
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_TRUE(monster->activeSelf());  // the flush plays for a second
    run(1);
    EXPECT_FALSE(monster->activeSelf());
}

TEST_F(DancerTest, FlushInTheLastFrameSavesAndTheNextPauseStartsWhenTheDanceEnds) {
    buildDancer({2, 2}, {3, 3});
    // The first pause starts a frame after the start (the scheduler's ranges are in place by then), so the
    // dance begins at about 2.03 s and would kill at about 5.05 s.
    double t = 0;
    const double dt = 1.0 / 60.0;
    while (!dancer->skibidibool && t < 3) run(dt), t += dt;
    ASSERT_TRUE(dancer->skibidibool);
    run(3 - dt);
    EXPECT_TRUE(dancer->skibidibool);
    dancer->kickSkibidi();  // the dance's wait ends in the very next frame
    run(dt);
    EXPECT_FALSE(death->lose);
    EXPECT_TRUE(dancer->kick);
    run(2 - 2 * dt);  // the next pause counts from the end of the dance, not from the flush
    EXPECT_FALSE(dancer->skibidibool);
    run(0.1);
    EXPECT_TRUE(dancer->skibidibool);
}

TEST_F(DancerTest, SchedulerRangesApplyBeforeTheFirstPauseWhateverTheStartOrder) {
    buildDancer({1, 1}, {1, 1});  // created before the scheduler: it starts first
    GameObject* o = make("Visitors");
    o->addComponent<OboronaKurboZoze>();
    prefs.setInt("sl", 1);
    run(60);  // night 1: the scheduler's ranges are millions of seconds
    EXPECT_FALSE(dancer->skibidibool);
    EXPECT_GT(dancer->timerGeneration.x, 1e6f);
    EXPECT_FALSE(death->lose);
}

TEST_F(DancerTest, StrayFlushWithoutADanceDoesNothing) {
    buildDancer({2, 2}, {3, 3});
    run(0.5);
    dancer->kickSkibidi();
    EXPECT_FALSE(dancer->kick);
    run(1.7);
    EXPECT_TRUE(monster->activeSelf());
    run(0.5);
    EXPECT_TRUE(monster->activeSelf());  // no flush of the earlier press hides it
}

}  // namespace
}  // namespace hn::test
