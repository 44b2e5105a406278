// The night clock, the win and its return, and the small companions of the clock.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/night/reward_am.h"
#include "game/night/speed_anim.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

using ClockTest = NightTest;

TEST_F(ClockTest, HoursStepJustAfterEachPeriodWithInterstitialsAtTwoThreeAndFour) {
    buildClock();
    clock->speed_am = 1;  // one second per hour keeps the run short; the rule is the same
    hourText->text = "12";
    struct Step {
        double until;  // seconds since the start
        int am;
        int interstitials;
    };
    // The hour changes on the first frame after more than one second has summed up, then the sum restarts.
    const Step steps[] = {{0.98, 12, 0}, {1.05, 1, 0}, {2.1, 2, 1}, {3.15, 3, 2},
                          {4.2, 4, 3},   {5.25, 5, 3}, {6.3, 6, 3}, {7.35, 7, 3}};
    for (const Step& s : steps) {
        run(s.until - engine.time().unscaledTime);
        EXPECT_EQ(clock->am, s.am) << "at " << s.until << " s";
        EXPECT_EQ(hourText->text, std::to_string(s.am)) << "at " << s.until << " s";
        EXPECT_EQ(count("interstitial"), s.interstitials) << "at " << s.until << " s";
    }
    EXPECT_TRUE(clock->gameWinner);
    EXPECT_TRUE(clock->winGame);
}

TEST_F(ClockTest, DefaultHourLastsFifteenSecondsPlusAFrame) {
    buildClock();
    run(14.98);
    EXPECT_EQ(clock->am, 12);
    run(0.05);
    EXPECT_EQ(clock->am, 1);
    EXPECT_LT(clock->timer_am, 0.05f);
}

TEST_F(ClockTest, ClockStopsWhilePaused) {
    buildClock();
    clock->speed_am = 1;
    Time::setTimeScale(0);
    run(5);
    Time::setTimeScale(1);
    EXPECT_EQ(clock->am, 12);
}

struct WinCase {
    bool custom;
    int lvl;       // -1: absent
    int custom_;   // -1: absent
    int lvlAfter;  // -1: absent
    int scene;
};

class WinTable : public NightTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTable, WritesTheCampaignAndLoadsTenSecondsLater) {
    const WinCase& c = GetParam();
    if (c.lvl >= 0) prefs.setInt("lvl", c.lvl);
    if (c.custom_ >= 0) prefs.setInt("custom", c.custom_);
    buildClock();
    buildFeeds(2);
    tv->customday = c.custom;
    run(0.1);
    clock->gameWin();
    if (c.lvlAfter < 0)
        EXPECT_FALSE(prefs.hasKey("lvl"));
    else
        EXPECT_EQ(prefs.getInt("lvl"), c.lvlAfter);
    EXPECT_TRUE(clock->winGame);
    EXPECT_TRUE(winUi->activeSelf());
    EXPECT_FALSE(gameRoot->activeSelf());
    EXPECT_FALSE(sounds->activeSelf());
    run(9.9);
    EXPECT_EQ(loadedScene(), -1);
    run(0.2);
    EXPECT_EQ(loadedScene(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Nights, WinTable,
                         ::testing::Values(WinCase{false, -1, -1, 2, 0},  // first win ever
                                           WinCase{false, 6, -1, 7, 3},   // fifth night: the ending
                                           WinCase{false, 7, -1, 8, 0},   // after the campaign
                                           WinCase{true, 6, 6, 6, 3},     // custom fifth night
                                           WinCase{true, -1, -1, -1, 0},  // custom, nothing stored
                                           WinCase{true, 3, 5, 3, 0}));

TEST_F(ClockTest, WinWithoutCompanionsStillReturns) {
    GameObject* o = make("Clock");
    clock = o->addComponent<EnergyGG>();
    clock->speed_am = 0.1f;
    run(1);
    EXPECT_TRUE(clock->winGame);
    EXPECT_FALSE(prefs.hasKey("lvl"));  // no SaveManager to write it
    run(10.1);
    EXPECT_EQ(loadedScene(), 0);
}

TEST_F(ClockTest, ClockKeepsCountingAfterTheWinWithoutASecondWin) {
    prefs.setInt("lvl", 3);
    buildClock();
    clock->speed_am = 0.5f;
    run(3.4);
    EXPECT_EQ(clock->am, 6);
    EXPECT_EQ(prefs.getInt("lvl"), 4);
    run(2.1);
    EXPECT_GE(clock->am, 9);
    EXPECT_EQ(prefs.getInt("lvl"), 4);
    EXPECT_EQ(count("interstitial"), 3);
}

TEST_F(ClockTest, BottlesGoFromTheLastAndOnlyFour) {
    buildClock();
    std::vector<GameObject*> bottles;
    for (int i = 0; i < 4; ++i) {
        bottles.push_back(make("Bottle"));
        clock->rom_bottle.push_back(bottles.back());
    }
    clock->rom_bottle.resize(3);  // a list shorter than four: the missing bottle is skipped
    for (int press = 0; press < 6; ++press) clock->romUpdate();
    EXPECT_EQ(clock->rom, 4);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bottles[static_cast<size_t>(i)]->activeSelf());
    EXPECT_TRUE(bottles[3]->activeSelf());
}

TEST_F(ClockTest, EnergyRewardShowsAtTheNextHour) {
    buildClock();
    clock->speed_am = 1;
    clock->text_power = make("Power")->addComponent<Text>();
    GameObject* button = make("EnergyButton");
    auto* reward = make("Reward")->addComponent<rewardAm>();
    reward->button = button;
    reward->onRewardedVideoFinished();
    EXPECT_EQ(clock->power, 130);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(clock->text_power->text, "");
    run(1.1);
    EXPECT_EQ(clock->text_power->text, "130");
}

TEST_F(ClockTest, BlackoutClosesTheFeedsAndKillsOnlyIfTheEnergyStaysOut) {
    buildClock();
    buildFeeds(2);
    buildDeath();
    GameObject* room = make("Room");
    GameObject* dark = make("RoomDark");
    dark->setActive(false);
    clock->room = room;
    clock->room_death = dark;
    clock->tv_controller = tv;
    run(0.1);
    clock->gameOver();
    EXPECT_FALSE(tv->tv_bool);
    EXPECT_FALSE(room->activeSelf());
    EXPECT_TRUE(dark->activeSelf());
    run(5.1);
    EXPECT_FALSE(death->lose);  // the energy was not out: the room just stays dark

    clock->no_energy = true;  // a blackout that is already on does nothing more
    clock->gameOver();
    run(5.1);
    EXPECT_FALSE(death->lose);
    clock->trueEnergy();
    EXPECT_TRUE(room->activeSelf());
    EXPECT_FALSE(clock->no_energy);

    clock->gameOver();
    run(2);
    clock->no_energy = true;  // the energy went out during the 5 s: the blackout kills
    run(2.9);
    EXPECT_FALSE(death->lose);
    run(0.2);
    EXPECT_TRUE(death->lose);
    clock->trueEnergy();
    EXPECT_TRUE(room->activeSelf());
    EXPECT_FALSE(clock->no_energy);
}

TEST_F(ClockTest, SpeedAnimSpeedsUpFromTheFourthNight) {
    buildFeeds(1);
    struct Case {
        bool custom;
        int lvl, custom_;  // -1: absent
        float speed;
    };
    // Each scene kind reads its own key; an absent key reads as the first night.
    const Case cases[] = {{false, 4, 6, 1.0f}, {false, 5, -1, 1.7f}, {false, -1, 6, 1.0f},
                          {true, 6, 4, 1.0f},  {true, 2, 5, 1.7f},   {true, 6, -1, 1.0f}};
    for (const Case& c : cases) {
        prefs.deleteAll();
        if (c.lvl >= 0) prefs.setInt("lvl", c.lvl);
        if (c.custom_ >= 0) prefs.setInt("custom", c.custom_);
        tv->customday = c.custom;
        auto* anim = make("Anim")->addComponent<Animator>();
        make("Speed")->addComponent<speedAnim>()->anim2 = anim;
        run(0.05);
        EXPECT_FLOAT_EQ(anim->speed, c.speed) << c.custom << " " << c.lvl << " " << c.custom_;
    }
}

}  // namespace
}  // namespace hn::test
