// The shipped modes scene and night key hunt: the selector, the key hunts to their records and survival to
// its results.

#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "game/modes/keys.h"
#include "game/modes/modes_controller.h"
#include "game/modes/money_sbor.h"
#include "game/modes/pies.h"
#include "game/modes/survival.h"
#include "game/modes/timer_triggers.h"
#include "game/modes/timers.h"
#include "engine/ui/ui_press.h"
#include "tests/game/modes/modes_rig.h"

namespace hn::test {
namespace {

// Runs whole shipped scenes in simulated time and checks the outcome through live components,
// object names and stored prefs. A test writes its prefs before loadScene, so that the mode
// selector finds them when the scene starts, then lets time pass and acts for the player by
// calling components directly. engine.find passes over inactive objects, which is why a null
// result for a Results screen means "not shown yet". Both key hunts end through the shared
// finishHunt().
constexpr int kModesScene = 4;
constexpr int kNightKeys = 8;

class ModesSceneTest : public ModesTest {
protected:
    // Gives the indices of the roots that are on. Empty slots are skipped, and a scene without a
    // controller also gives an empty list.
    std::vector<int> activeRoots() {
        std::vector<int> on;
        auto* c = engine.findObjectOfType<ModesController>();
        if (!c) return on;
        for (size_t i = 0; i < c->modes.size(); ++i)
            if (GameObject* r = c->modes[i].get(); r && r->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    }
    std::vector<KeyInteract*> keys() { return engine.findObjectsOfType<KeyInteract>(); }
    /// Picks up every key, then walks the player's body into the opened gate's volume.
    void finishHunt() {
        for (KeyInteract* k : keys()) k->Interact();
        run(0.05);
        auto* win = engine.findObjectOfType<winTrigger>();
        // A failed ASSERT leaves just this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(win, nullptr) << "the gate opens once every key is found";
        auto* body = engine.findWithTag("Player1");
        ASSERT_NE(body, nullptr);
        // The win trigger goes by the tag Player1, so it is handed the collider of the body
        // itself.
        win->onTriggerEnter(*body->getComponent<CharacterController>());
    }
};

TEST_F(ModesSceneTest, EachModeSwitchesOnItsOwnRootAlone) {
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        prefs.setInt("mode", mode);
        loadScene(kModesScene);
        run(0.05);
        EXPECT_EQ(activeRoots(), std::vector<int>{mode});
    }
    prefs.setInt("mode", 9);
    loadScene(kModesScene);
    run(0.05);
    EXPECT_TRUE(activeRoots().empty()) << "a mode outside the list switches nothing on";
}

TEST_F(ModesSceneTest, KeyHuntStoresItsBestTimeOnlyWhenBetter) {
    prefs.setInt("mode", 0);
    loadScene(kModesScene);
    // Long enough for the spawner, which places its keys 0.2 s after the start.
    run(0.3);
    EXPECT_EQ(keys().size(), 10u);
    // The watch has now run 4.3 s and shows 4. The short run inside finishHunt() brings it to
    // about 4.35 s, still within the same second, so 0:04 is stored.
    run(4);
    auto* watch = timerGameKey::instance.get();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->second, 4);
    finishHunt();
    EXPECT_TRUE(watch->stop);
    EXPECT_EQ(prefs.getInt("recminKeys", -1), 0);
    EXPECT_EQ(prefs.getInt("recsecKeys", -1), 4);
    EXPECT_TRUE(engine.find("KeyHunt/Results") != nullptr) << "the results are on";

    // A slower second run leaves the record.
    loadScene(kModesScene);
    // With the frames in finishHunt() this makes about 6.35 s, so 0:06 is compared with the stored
    // 0:04 and must lose.
    run(6.3);
    finishHunt();
    EXPECT_EQ(prefs.getInt("recsecKeys"), 4);
    EXPECT_FALSE(prefs.hasKey("recminKeys1"));
}

TEST_F(ModesSceneTest, SurvivalCountsDownThenTheDeathVolumeBringsTheResults) {
    prefs.setInt("mode", 5);
    // A stored best of 1 is beaten by the count of at least 2 forced below, so the final check
    // proves that a new value was written.
    prefs.setInt("surv1", 1);
    loadScene(kModesScene);
    run(0.1);
    auto* spawner = spawnDruzhok::instance.get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->count, spawner->maxCount);
    auto* countdown = TimerMiss::instance.get();
    ASSERT_NE(countdown, nullptr);
    const float start = countdown->minutes * 60 + countdown->second;
    run(3);
    EXPECT_EQ(countdown->minutes * 60 + countdown->second, start - 3);
    EXPECT_EQ(engine.find("Survival/Results"), nullptr);
    spawner->schet = std::max(spawner->schet, 2);  // whatever was caught on the way, at least two
    // Wanderers that walk into the standing player lengthen the count; it still ends.
    for (int i = 0; i < 300 && !engine.find("Survival/Results"); ++i) run(1);
    EXPECT_NE(engine.find("Survival/Results"), nullptr) << "the countdown's end brings the death volume in";
    // Not a test for exactly zero, since the counters run on below it: minus one minute and 59
    // seconds gives -60 + 59 = -1.
    EXPECT_LT(countdown->minutes * 60 + countdown->second, 1);
    EXPECT_EQ(prefs.getInt("surv1"), spawner->schet);
    EXPECT_GE(spawner->schet, 2);
}

TEST_F(ModesSceneTest, PieDeliveryFinishesWithPiesInTheHatchAndEveryKey) {
    prefs.setInt("mode", 2);
    loadScene(kModesScene);
    run(0.1);
    GameObject* body = engine.findWithTag("Player1");
    ASSERT_NE(body, nullptr);
    body->transform().setPosition({0, 0.02f, 6});  // before the hatch, past the muck from the roof
    for (GameObject* m : engine.findGameObjectsWithTag("mob")) m->setActive(false);  // none in the way
    auto* hand = PirogDrop1::instance.get();
    ASSERT_NE(hand, nullptr);
    for (int i = 0; i < 5; ++i) {
        hand->collectPirog();
        hand->dropPirog();
        // Gives each pie time to fly and land before the next is taken in hand.
        run(1.2);
    }
    auto* hatch = TargetTrigger::instance.get();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->curr, 5) << "a pie thrown from 4 m flies into the hatch";
    EXPECT_TRUE(hatch->ready);
    EXPECT_EQ(engine.find("PieDelivery/Results"), nullptr) << "the keys are still missing";
    // Delivery alone is not enough: the hatch is ready with five pies, yet the results wait for
    // the keys. These are KeyInteract1 components, which is why they are looked up here and not
    // through finishHunt().
    for (KeyInteract1* k : engine.findObjectsOfType<KeyInteract1>()) k->Interact();
    run(0.05);
    EXPECT_NE(engine.find("PieDelivery/Results"), nullptr);
    EXPECT_EQ(prefs.getInt("money"), 10);
}

TEST_F(ModesSceneTest, FeedingFillsTheBarFromTheStock) {
    prefs.setInt("mode", 4);
    loadScene(kModesScene);
    run(0.1);
    engine.findWithTag("Player1")->transform().setPosition({0, 0.02f, 0});
    auto* stock = engine.findObjectOfType<PirogDrop>();
    ASSERT_NE(stock, nullptr);
    // Eight times 0.125 is exactly 1.0 in binary floating point, so the last pie fills the bar
    // with no rounding shortfall.
    for (int i = 0; i < 8; ++i) {
        stock->dropPirog();
        run(0.8);
    }
    EXPECT_EQ(stock->count_Pirog, 4);
    EXPECT_NE(engine.find("Feeding/Results"), nullptr) << "eight pies of 0.125 fill the bar";
}

TEST_F(ModesSceneTest, PieCollectingStopsItsClockOnTheButton) {
    prefs.setInt("mode", 3);
    loadScene(kModesScene);
    // Leaves room below the next tick: 3.1 s plus the two short runs that follow is about 3.2 s,
    // so the stored time is 0:03.
    run(3.1);
    GameObject* body = engine.findWithTag("Player1");
    for (pirogTrigger* pie : engine.findObjectsOfType<pirogTrigger>())
        pie->onTriggerEnter(*body->getComponent<CharacterController>());
    run(0.05);
    GameObject* done = engine.find("PieCollecting/AllPies");
    ASSERT_NE(done, nullptr);
    // The button sits under AllPies, which has to be active first, so the pies are collected
    // before the press.
    ASSERT_TRUE(ui::press(*engine.find("PieCollecting/AllPies/StopClock")));
    run(0.05);
    EXPECT_NE(engine.find("PieCollecting/Results"), nullptr);
    EXPECT_EQ(prefs.getInt("recmin", -1), 0);
    EXPECT_EQ(prefs.getInt("recsec", -1), 3);
}

// The total of 24 is the sum of the spawner's fixed counts per area, 10 + 4 + 1 + 4 + 5. It would
// stay below that if an area's tag had no point in the scene, and the check of the five lists then
// tells which area is at fault.
TEST_F(ModesSceneTest, NightKeyHuntScattersItsFiveAreasAndKeepsItsOwnRecord) {
    loadScene(kNightKeys);
    run(0.05);
    EXPECT_EQ(keys().size(), 24u);
    auto* spawner = engine.findObjectOfType<KeySpawnNight>();
    ASSERT_NE(spawner, nullptr);
    for (auto* list : {&spawner->spawnPointsSchool, &spawner->spawnPointsStolovka, &spawner->spawnPointsStreetToilet,
                       &spawner->spawnPointsDizevever, &spawner->spawnPointStreet})
        EXPECT_FALSE(list->empty());
    // About 2.1 s have passed when the hunt ends, so 0:02 is stored. It goes under this scene's
    // own pref names, and the day hunt's pair must stay absent.
    run(2);
    finishHunt();
    EXPECT_EQ(prefs.getInt("recminKeysnight", -1), 0);
    EXPECT_EQ(prefs.getInt("recsecKeysnight", -1), 2);
    EXPECT_FALSE(prefs.hasKey("recsecKeys"));
}

}  // namespace
}  // namespace hn::test
