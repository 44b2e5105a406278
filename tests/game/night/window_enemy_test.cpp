// The window enemy: its table, the gate at the doors and past camera 6, taps, the win during a visit.

#include <gtest/gtest.h>

#include "game/night/zoze_enemy.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

class WindowEnemyTest : public NightTest {
protected:
    void build(bool custom, int night) {
        if (custom) prefs.setInt("custom", night);
        buildClock();
        clock->speed_am = 1000;  // no dawn (and no return to the menu) while a test runs
        buildFeeds(7);
        tv->customday = custom;
        tv->otrav = true;  // the walking enemy stays put unless a test moves it
        buildDeath();
        zozeScreamer = make("ZozeScreamer");
        zozeScreamer->setActive(false);
        death->zozeScream = zozeScreamer;
        GameObject* o = make("Window");
        zoze = o->addComponent<ZozeEnemy>();
        figure = make("Zoze");
        figure->setActive(false);
        hint = make("Hint");
        hint->setActive(false);
        zoze->zoze = figure;
        zoze->podskazka = hint;
    }
    void tap(int times) {
        for (int i = 0; i < times; ++i) zoze->hpMinusZoze();
    }

    ZozeEnemy* zoze = nullptr;
    GameObject* figure = nullptr;
    GameObject* hint = nullptr;
    GameObject* zozeScreamer = nullptr;
};

TEST_F(WindowEnemyTest, TimingsByNightIndex) {
    struct Case {
        int n;
        bool on;
        float start, change, wait;
    };
    for (Case c : {Case{-3, false, 0, 0, 0}, Case{0, false, 0, 0, 0}, Case{1, false, 0, 0, 0},
                   Case{2, true, 70, 40, 25}, Case{3, true, 45, 25, 20}, Case{4, true, 35, 25, 15},
                   Case{5, true, 30, 20, 15}, Case{6, true, 30, 20, 15}, Case{40, true, 30, 20, 15}}) {
        auto t = ZozeEnemy::timingsFor(c.n);
        ASSERT_EQ(t.has_value(), c.on) << c.n;
        if (!t) continue;
        EXPECT_EQ(t->start, c.start) << c.n;
        EXPECT_EQ(t->change, c.change) << c.n;
        EXPECT_EQ(t->wait, c.wait) << c.n;
    }
}

TEST_F(WindowEnemyTest, CampaignNightReadsSaveAndHasNoWindowEnemy) {
    prefs.setInt("lvl", 6);
    prefs.setInt("custom", 6);  // not read on a campaign night
    build(false, 0);
    run(200);
    EXPECT_EQ(zoze->night, 1);
    EXPECT_FALSE(zoze->goZoze);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_FALSE(death->lose);
}

TEST_F(WindowEnemyTest, UntappedVisitKillsWithHisScreamer) {
    build(true, 6);
    run(29.9);
    EXPECT_FALSE(figure->activeSelf());
    run(0.25);
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_TRUE(zoze->zozeWaiting);
    EXPECT_FALSE(hint->activeSelf());  // the hint belongs to night index 2
    run(14.7);
    EXPECT_FALSE(death->lose);
    run(0.5);
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->zoze);
    EXPECT_TRUE(zozeScreamer->activeSelf());
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(WindowEnemyTest, VisitWaitsWhileTheWalkingEnemyIsAtTheDoorsOrPastCameraSix) {
    build(true, 5);
    run(0.1);
    tv->varrowWaiting = true;
    run(31);
    EXPECT_TRUE(zoze->goZoze);
    EXPECT_FALSE(figure->activeSelf());
    tv->varrowWaiting = false;
    tv->varrowPosition = 7;
    run(1);
    EXPECT_FALSE(figure->activeSelf());
    tv->varrowPosition = 6;
    run(0.15);
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(zoze->goZoze);
}

TEST_F(WindowEnemyTest, FiveTapsDriveHimOffAndTheNextVisitComesAfterTheChangeTime) {
    build(true, 2);
    run(70.2);
    ASSERT_TRUE(zoze->zozeWaiting);
    EXPECT_TRUE(hint->activeSelf());
    tap(1);
    EXPECT_FALSE(hint->activeSelf());
    tap(3);
    EXPECT_TRUE(figure->activeSelf());
    tap(1);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_EQ(zoze->hpZoze, 0);
    tap(2);  // beyond the fifth: nothing
    EXPECT_EQ(zoze->hpZoze, 0);
    run(25);  // the visit's wait runs out: no death, the taps come back
    EXPECT_FALSE(death->lose);
    EXPECT_EQ(zoze->hpZoze, 5);
    EXPECT_FALSE(zoze->goZoze);
    run(15.4);  // 40 s after the drive-off the next visit is due and begins
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_TRUE(zoze->zozeWaiting);
}

TEST_F(WindowEnemyTest, FourTapsAreNotEnough) {
    build(true, 4);
    run(35.2);
    tap(4);
    EXPECT_TRUE(figure->activeSelf());
    run(15.4);
    EXPECT_TRUE(death->lose);
    EXPECT_TRUE(death->zoze);
}

TEST_F(WindowEnemyTest, WinDuringAVisitSparesThePlayer) {
    build(true, 6);
    run(30.2);
    clock->gameWinner = true;
    clock->gameWin();
    run(9.5);  // the win loads the menu 10 s after it, which unloads this room
    EXPECT_FALSE(death->lose);
    Ref<deathScream> held(death);
    run(6.5);  // past the visit's wait
    EXPECT_FALSE(held && held->lose);
    EXPECT_FALSE(prefs.hasKey("deathCount"));
}

TEST_F(WindowEnemyTest, TapsOutsideAVisitAndAStrayDriveOffDoNothing) {
    build(true, 6);
    run(1);
    tap(3);
    zoze->zozeFalse();
    EXPECT_EQ(zoze->hpZoze, 5);
    run(29.3);
    tap(5);  // driven off
    zoze->zozeFalse();  // a second drive-off must not make the next visit due twice
    run(15);
    EXPECT_EQ(zoze->hpZoze, 5);
    run(5.4);  // 20 s after the drive-off: the next visit, and only one
    EXPECT_TRUE(zoze->zozeWaiting);
    EXPECT_FALSE(zoze->goZoze);
}

}  // namespace
}  // namespace hn::test
