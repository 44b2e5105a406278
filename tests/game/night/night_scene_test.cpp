// The shipped night scenes played end to end: a night won at 6 o'clock, a death at the doors, the custom
// night, and the feeds driven through their buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_press.h"
#include "game/food/eat_trigger.h"
#include "game/food/inventory.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/night/interlude.h"
#include "game/night/music_box.h"
#include "game/night/room_controls.h"
#include "game/night/zoze_enemy.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// Scene indices, as given to loadScene and found in loads. The menu is index 0 and appears as a
// plain 0 in the tests.
constexpr int kRoomNight = 2;
constexpr int kEnding = 3;
constexpr int kCustomNight = 5;

// Plays the shipped scenes, so none of the rig's builders run here. The inherited tv, clock and
// death pointers stay null, and tests reach the components through their static instances.
class NightSceneTest : public NightTest {
protected:
    /// Loads a night scene; `poisoned` holds the walking enemy in place, and keeps the visitors away too
    /// (nobody else may end the night then).
    void loadNight(int index, bool poisoned) {
        // The scene has to be loaded before the instance is read, since the controller comes with
        // it. A failed ASSERT leaves this helper but not the test that called it.
        loadScene(index);
        ASSERT_TRUE(CCTV::instance);
        CCTV::instance->otrav = poisoned;
        if (!poisoned) return;
        // The other threats stay out of it too: they never start.
        if (OboronaKurboZoze* c = OboronaKurboZoze::instance.get()) c->setEnabled(false);
        // Each threat is looked up and tested for null first, so a night scene without one of them
        // can still be loaded through this helper.
        if (TimerShkatulka* c = TimerShkatulka::instance.get()) c->setEnabled(false);
        if (skibidiDopTimer* c = skibidiDopTimer::instance.get()) c->setEnabled(false);
        if (ZozeEnemy* c = ZozeEnemy::instance.get()) c->setEnabled(false);
        if (DefenseKurboManag* c = DefenseKurboManag::instance.get()) c->setEnabled(false);
    }
    /// Runs until the first scene load, at most `seconds`; true when one happened.
    bool runUntilLoad(double seconds) {
        // The limit is in unscaled time, so a change of time scale cannot stretch it. A load
        // recorded earlier makes the call return true at once without running a frame, which is
        // why a test can ask for "not yet" and then for "now".
        double end = engine.time().unscaledTime + seconds;
        while (loads.empty() && engine.time().unscaledTime < end) engine.frame(1.0 / 60);
        return !loads.empty();
    }
    // Presses a button by its path in the scene. Both a missing object and a refused press fail
    // with the path in the message.
    void press(const char* path) {
        GameObject* o = engine.find(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(ui::press(*o)) << path;
    }
};

// Hour steps come about 15 s apart, so six of them take 90 s: lvl is still 6 at 90.0 s and has
// become 7 by 90.2 s. The ending then has to load between 100.0 s and 100.3 s, about ten seconds
// after the win.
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
    // The wait between the win and the ending must not add another interstitial.
    EXPECT_EQ(count("interstitial"), 3);
    // A night that was won must leave no death count behind.
    EXPECT_FALSE(prefs.hasKey("deathCount"));
}

// lvl goes on counting past the campaign, from 7 to 8, but the next scene is the menu rather than
// the ending. The limit of 101 s covers the 90 s night and the ten seconds after it.
TEST_F(NightSceneTest, NightAfterTheCampaignReturnsToTheMenu) {
    prefs.setInt("lvl", 7);
    loadNight(kRoomNight, true);
    ASSERT_TRUE(runUntilLoad(101));
    EXPECT_EQ(loads.back().index, 0);
    EXPECT_EQ(prefs.getInt("lvl"), 8);
}

// The night is chosen by "custom" here. lvl is not set beforehand, so a missing key at the end
// proves that the win did not write campaign progress.
TEST_F(NightSceneTest, CustomFifthNightLoadsTheEndingAndLeavesTheCampaign) {
    prefs.setInt("custom", 6);
    loadNight(kCustomNight, true);
    ASSERT_TRUE(CCTV::instance->customday);
    ASSERT_TRUE(runUntilLoad(101));
    EXPECT_EQ(loads.back().index, kEnding);
    EXPECT_FALSE(prefs.hasKey("lvl"));
}

// The one test here that leaves the enemy unpoisoned, so the other threats stay enabled as well.
// The check of varrowWaiting shows that this enemy had reached the doors when the death came.
TEST_F(NightSceneTest, UnfedEnemyAtTheDoorsKillsOnceAndTheMenuFollows) {
    prefs.setInt("lvl", 6);
    loadNight(kRoomNight, false);
    CCTV::instance->golod_bar->setFillAmount(0.04f);  // starving: the enemy runs to the doors
    deathScream* d = deathScream::instance.get();
    ASSERT_TRUE(d);
    // A limit of 40 s keeps a stuck enemy from hanging the test. The assertion after the loop
    // reports that case.
    double end = engine.time().unscaledTime + 40;
    while (!d->lose && engine.time().unscaledTime < end) engine.frame(1.0 / 60);
    ASSERT_TRUE(d->lose) << "the enemy never reached the doors";
    EXPECT_TRUE(CCTV::instance->varrowWaiting);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
    // Counted from the death, the menu must load after 12.9 s and by about 13.1 s.
    EXPECT_FALSE(runUntilLoad(12.9));
    ASSERT_TRUE(runUntilLoad(0.2));
    EXPECT_EQ(loads.back().index, 0);
    // One load and an unchanged count show that the death sequence ran once, although the enemy
    // stays at the doors meanwhile.
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(NightSceneTest, FeedsOpenSwitchAndCloseThroughTheirButtons) {
    prefs.setInt("lvl", 2);
    loadNight(kRoomNight, true);
    run(0.1);
    CCTV* tv = CCTV::instance.get();
    press("HUD/RoomPanel/FrontButtons/Cameras");
    // Opening takes time: 0.75 s after the press the noise covers the view, and by 1.25 s the
    // feeds are open on camera 0.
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
    // No frame runs between this press and the checks below, so closing has to switch the cameras
    // and canvases within the press itself, unlike opening.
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
        // Lower limits, so a scene may carry more spots or clips. The counts checked for equality
        // elsewhere in this test are fixed.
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

// ------------------------------------------------------------------ what the screen says

/// Every object called `name`, active or not, in scene order.
std::vector<GameObject*> named(Engine& engine, const std::string& name) {
    std::vector<GameObject*> out;
    engine.forEachObject(
        [&](GameObject& o) {
            if (o.name() == name) out.push_back(&o);
        },
        true);
    return out;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with a from x 0 to
// 10 and b from 10 to 20, b.x < a.x + a.width is 10 < 10, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct ScreenSize {
    int w, h;
};

class WishLayout : public NightSceneTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(WishLayout, WishPanelsLeaveTheTurnArrowsFree) {
    // Set before the scene loads, so the interface is laid out for this size from the beginning.
    engine.input().setScreenSize(GetParam().w, GetParam().h);
    prefs.setInt("lvl", 6);
    loadNight(kRoomNight, true);
    OboronaKurboZoze* visitors = OboronaKurboZoze::instance.get();
    ASSERT_TRUE(visitors);
    // loadNight has disabled the component that brings the visitors, so the figures are switched
    // on by hand. Two visitors and one door figure give three visible panels out of four.
    for (auto* o : {visitors->zoze.get(), visitors->by.get(), CCTV::instance->varrowAtDoors[0].get()})
        o->setActive(true);
    run(0.1);
    std::vector<GameObject*> panels = named(engine, "WishPanel");
    ASSERT_EQ(panels.size(), 4u);  // Zoze, Dizevever, Boo, the doors
    int shown = 0;
    for (GameObject* p : panels) {
        if (!p->activeInHierarchy()) continue;
        ++shown;
        Rect wish = p->getComponent<RectTransform>()->screenRect();
        for (const char* arrow : {"HUD/RoomPanel/Turns/TurnRight", "HUD/RoomPanel/Turns/TurnLeft"}) {
            GameObject* a = engine.find(arrow);
            ASSERT_TRUE(a) << arrow;
            EXPECT_FALSE(overlap(wish, a->getComponent<RectTransform>()->screenRect()))
                << p->transform().parent()->gameObject().name() << " covers " << arrow;
        }
    }
    // Without this count the test would also pass with every panel hidden, since the loop skips
    // those.
    EXPECT_EQ(shown, 3);
}

// One wide, one very wide and one nearly square screen (16:9, 20:9 and 4:3), as the distance
// between panels and arrows depends on the shape.
INSTANTIATE_TEST_SUITE_P(NightScreen, WishLayout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080},
                                           ScreenSize{1024, 768}));

TEST_F(NightSceneTest, TheWardrobeHintShowsOnlyInTheViewThatSeesTheWardrobe) {
    prefs.setInt("lvl", 3);
    loadNight(kRoomNight, true);
    std::vector<GameObject*> hints = named(engine, "WardrobeHint");
    // Asserted before hints[0] is read, which needs at least one entry. It also rules out a second
    // hint that would go unchecked.
    ASSERT_EQ(hints.size(), 1u);
    GameObject* hint = hints[0];
    // Right from the front: right, back, left, front; the back view is where the wardrobe is.
    const bool want[] = {false, true, false, false};
    run(0.1);
    EXPECT_FALSE(hint->activeInHierarchy()) << "front";
    for (bool w : want) {
        press("HUD/RoomPanel/Turns/TurnRight");
        // Longer than the turn lock of about 0.4 s. With a shorter wait the next press would be
        // ignored and the views would no longer match the list.
        run(0.5);
        EXPECT_EQ(hint->activeInHierarchy(), w) << "camPos " << RoomControls::instance->camPos;
    }
}

TEST_F(NightSceneTest, TheWinScreenCoversTheFoodBagAndTheWishes) {
    prefs.setInt("lvl", 6);
    loadNight(kRoomNight, true);
    run(0.1);
    Inventory* inv = Inventory::instance.get();
    ASSERT_TRUE(inv);
    // The bag and a visitor's wish are brought up before the win, so there is something for the
    // win screen to cover.
    inv->onCanv();
    OboronaKurboZoze::instance->zoze->setActive(true);
    EnergyGG::instance->gameWin();
    run(0.1);
    GameObject* dawn = engine.find("WinScreen/Dawn");
    ASSERT_TRUE(dawn && dawn->activeInHierarchy());
    EXPECT_EQ(dawn->getComponent<Image>()->color.a, 1.0f) << "nothing shows through";
    // Cleared so that any slot taken by the press below shows up as a change.
    inv->currIndex = Inventory::kNoSlot;
    ASSERT_TRUE(inv->buttons[0]);
    // The result is left unused because a refused press is fine here. What counts is that
    // currIndex stays as it was.
    ui::press(inv->buttons[0]->gameObject());
    EXPECT_EQ(inv->currIndex, Inventory::kNoSlot) << "the bag under the win screen took a press";
}

struct SpeedCase {
    int lvl;
    float speed;
};

class LaterNights : public NightSceneTest, public ::testing::WithParamInterface<SpeedCase> {};

// The figures start inactive or out of play, so they are activated and given a few frames before
// the animator speed is read.
TEST_P(LaterNights, SpeedUpTheFiguresAtTheDoorsAndTheVisitors) {
    prefs.setInt("lvl", GetParam().lvl);
    loadNight(kRoomNight, true);
    OboronaKurboZoze* visitors = OboronaKurboZoze::instance.get();
    std::vector<GameObject*> figures = {CCTV::instance->varrowAtDoors[0].get(),
                                        CCTV::instance->varrowAtDoors[1].get(), visitors->zoze.get(),
                                        visitors->zuva.get(), visitors->by.get()};
    for (GameObject* f : figures) f->setActive(true);
    run(0.1);
    for (GameObject* f : figures) {
        auto* anim = f->getComponent<Animator>();
        ASSERT_TRUE(anim) << f->name();
        EXPECT_FLOAT_EQ(anim->speed, GetParam().speed) << f->name();
    }
}

// Levels 4 and 5 lie on either side of the change from 1.0 to 1.7, and 6 shows that the speed does
// not rise again.
INSTANTIATE_TEST_SUITE_P(NightScreen, LaterNights,
                         ::testing::Values(SpeedCase{4, 1.0f}, SpeedCase{5, 1.7f}, SpeedCase{6, 1.7f}));

// The power itself changes within the press, while its text follows at the next hour step, about
// 15 s into the night. That is why the number is checked before the long run and the text after
// it.
TEST_F(NightSceneTest, ThePowerBonusButtonRaisesThePowerOnce) {
    prefs.setInt("lvl", 4);
    loadNight(kRoomNight, true);
    run(0.1);
    EnergyGG* clock = EnergyGG::instance.get();
    GameObject* bonus = engine.find("HUD/Status/PowerBonus");
    ASSERT_TRUE(bonus);
    ASSERT_TRUE(ui::press(*bonus));
    EXPECT_EQ(clock->power, 130);
    // Hiding the button is what limits the bonus to one use.
    EXPECT_FALSE(bonus->activeSelf()) << "used up";
    run(15.1);  // shown at the next hour step
    EXPECT_EQ(clock->text_power->text, "130");
}

}  // namespace
}  // namespace hn::test
