// The shipped night scenes played end to end: a night won at 6 o'clock, a death at the doors, the custom
// night, and the feeds driven through their buttons.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/ui_press.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

constexpr int kRoomNight = 2;
constexpr int kEnding = 3;
constexpr int kCustomNight = 5;

class NightSceneTest : public NightTest {
protected:
    /// Loads a night scene; `poisoned` holds the walking enemy in place, and keeps the visitors away too
    /// (nobody else may end the night then).
    void loadNight(int index, bool poisoned) {
        loadScene(index);
        ASSERT_TRUE(CCTV::instance);
        CCTV::instance->otrav = poisoned;
        if (OboronaKurboZoze* visitors = OboronaKurboZoze::instance.get(); visitors && poisoned)
            visitors->setEnabled(false);
    }
    /// Runs until the first scene load, at most `seconds`; true when one happened.
    bool runUntilLoad(double seconds) {
        double end = engine.time().unscaledTime + seconds;
        while (loads.empty() && engine.time().unscaledTime < end) engine.frame(1.0 / 60);
        return !loads.empty();
    }
    void press(const char* path) {
        GameObject* o = engine.find(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(ui::press(*o)) << path;
    }
};

TEST_F(NightSceneTest, FifthNightRunsToSixWithThreeInterstitialsAndLoadsTheEnding) {
    prefs.setInt("lvl", 6);
    loadNight(kRoomNight, true);
    run(90.0);
    EXPECT_EQ(prefs.getInt("lvl"), 6);
    run(0.2);
    EXPECT_EQ(prefs.getInt("lvl"), 7);
    EXPECT_EQ(count("interstitial"), 3);
    EXPECT_FALSE(runUntilLoad(9.8));
    ASSERT_TRUE(runUntilLoad(0.3));
    EXPECT_EQ(loads.back().index, kEnding);
    EXPECT_EQ(count("interstitial"), 3);
    EXPECT_FALSE(prefs.hasKey("deathCount"));
}

TEST_F(NightSceneTest, NightAfterTheCampaignReturnsToTheMenu) {
    prefs.setInt("lvl", 7);
    loadNight(kRoomNight, true);
    ASSERT_TRUE(runUntilLoad(101));
    EXPECT_EQ(loads.back().index, 0);
    EXPECT_EQ(prefs.getInt("lvl"), 8);
}

TEST_F(NightSceneTest, CustomFifthNightLoadsTheEndingAndLeavesTheCampaign) {
    prefs.setInt("custom", 6);
    loadNight(kCustomNight, true);
    ASSERT_TRUE(CCTV::instance->customday);
    ASSERT_TRUE(runUntilLoad(101));
    EXPECT_EQ(loads.back().index, kEnding);
    EXPECT_FALSE(prefs.hasKey("lvl"));
}

TEST_F(NightSceneTest, UnfedEnemyAtTheDoorsKillsOnceAndTheMenuFollows) {
    prefs.setInt("lvl", 6);
    loadNight(kRoomNight, false);
    CCTV::instance->golod_bar->setFillAmount(0.04f);  // starving: the enemy runs to the doors
    deathScream* d = deathScream::instance.get();
    ASSERT_TRUE(d);
    double end = engine.time().unscaledTime + 40;
    while (!d->lose && engine.time().unscaledTime < end) engine.frame(1.0 / 60);
    ASSERT_TRUE(d->lose) << "the enemy never reached the doors";
    EXPECT_TRUE(CCTV::instance->varrowWaiting);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
    EXPECT_FALSE(runUntilLoad(12.9));
    ASSERT_TRUE(runUntilLoad(0.2));
    EXPECT_EQ(loads.back().index, 0);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(NightSceneTest, FeedsOpenSwitchAndCloseThroughTheirButtons) {
    prefs.setInt("lvl", 2);
    loadNight(kRoomNight, true);
    run(0.1);
    CCTV* tv = CCTV::instance.get();
    press("HUD/RoomPanel/FrontButtons/Cameras");
    run(0.75);
    EXPECT_TRUE(tv->noiseObject->activeSelf());
    run(0.5);
    ASSERT_TRUE(tv->cctvopen);
    EXPECT_FALSE(tv->roomCamera->enabled());
    EXPECT_TRUE(tv->cameras[0]->Camera()->enabled());
    press("HUD/FeedsPanel/HousePlan/CamButton4");
    run(0.2);
    EXPECT_EQ(tv->lastCamera, 4);
    EXPECT_TRUE(tv->cameras[4]->Camera()->enabled());
    EXPECT_TRUE(tv->cameras[4]->cameraShadow->activeSelf());  // the feed's caption
    EXPECT_TRUE(tv->buttons[4]->getBool("cam"));
    press("HUD/FeedsPanel/CloseFeeds");
    EXPECT_FALSE(tv->cctvopen);
    EXPECT_TRUE(tv->roomCamera->enabled());
    EXPECT_TRUE(tv->roomCanvas->activeSelf());
}

TEST_F(NightSceneTest, RoomSceneIsWiredForEveryFeedAndKiller) {
    loadNight(kRoomNight, true);
    CCTV* tv = CCTV::instance.get();
    ASSERT_EQ(tv->cameras.size(), 7u);
    EXPECT_EQ(tv->buttons.size(), tv->cameras.size());
    EXPECT_EQ(tv->varrowAtDoors.size(), 2u);
    for (auto& c : tv->cameras) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->camera && c->light && c->varrowObject && c->audList && c->audS && c->cameraShadow);
        EXPECT_GE(c->enemyTransforms.size(), 3u);
        EXPECT_GE(c->clips.size(), 4u);
    }
    for (auto& b : tv->buttons) EXPECT_TRUE(b && b->hasParameter("cam"));
    deathScream* d = deathScream::instance.get();
    EXPECT_GE(d->screamers.size(), 2u);
    EXPECT_TRUE(d->zozeScream && d->booScream && d->zuvaScream && d->toiletScream && d->death_UI);
    EXPECT_EQ(tv->telephoneSound.size(), 5u);
    EnergyGG* clock = EnergyGG::instance.get();
    EXPECT_EQ(clock->rom_bottle.size(), 4u);
    EXPECT_TRUE(clock->win_UI && clock->text_am && clock->room && clock->room_death && clock->telephone);
}

}  // namespace
}  // namespace hn::test
