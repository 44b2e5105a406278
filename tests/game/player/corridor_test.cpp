// The player's test corridor (assets/scenes/corridor.json, outside the build table) played as a player
// would: keys, the interact button, the wardrobe, the key door, deaths.

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_press.h"
#include "game/player/camera_look.h"
#include "game/player/doors.h"
#include "game/player/hp_druzhok.h"
#include "game/player/interaction.h"
#include "game/player/movement_controller.h"
#include "game/player/non_mobile_input.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

// Loads the real corridor scene and plays it through injected keys, UI presses and the interaction
// button, then reads the result from the scene's own objects. The fixture finds the player by tag
// and reaches the stamina bar, look, health and interaction ray through their shared instances, so
// the scene must be loaded before any helper is used. Tests place the body with standAt, which
// also runs the scene long enough for the ray to choose what lies ahead. Input has no effect until
// run advances time.
class CorridorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/assets/scenes/corridor.json", 1, &reports));
        // A scene file can load and still report problems. Each report becomes a test failure
        // here, so a damaged scene shows its cause and not just odd behaviour later.
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        // Dropped so that a scene load recorded later can only come from the test itself, which
        // the menu check at the end relies on.
        loads.clear();
        run(0.1);
    }
    GameObject* body() { return engine.findWithTag("Player1"); }
    Image* stamina() { return StaminScr::instance->staminaImage.get(); }
    void key(Key k, bool down) { engine.input().injectKey(k, down); }
    /// Turns the body to face `yaw` degrees and the head level.
    void face(float yaw) {
        body()->transform().setRotation(Quat::euler({0, yaw, 0}));
        // The tilt of the head is kept apart from the body's rotation, so turning the body alone
        // would leave the tilt of an earlier step.
        CameraLook::instance->m_VerticalRot = 0;
    }
    void standAt(Vec3 p, float yaw) {
        body()->transform().setPosition(p);
        face(yaw);
        run(0.2);
    }
};

TEST_F(CorridorTest, HoldingWWalksForward) {
    Vec3 start = body()->transform().position();
    key(Key::W, true);
    run(3.0);
    key(Key::W, false);
    run(0.5);
    Vec3 d = body()->transform().position() - start;
    EXPECT_GE(d.z, 1.5f);
    EXPECT_NEAR(d.x, 0, 0.05f);
    EXPECT_NEAR(d.y, 0, 0.05f);  // still on the floor
}

TEST_F(CorridorTest, ShiftAloneRunsAheadDrainingAndThenRefillsStamina) {
    ASSERT_EQ(stamina()->fillAmount(), 1.0f);
    Vec3 start = body()->transform().position();
    key(Key::LeftShift, true);
    // Only Shift is held, without W, so the distance checked below shows that the sprint key moves
    // the player by itself.
    run(10.0);
    key(Key::LeftShift, false);
    float afterRun = stamina()->fillAmount();
    EXPECT_NEAR(afterRun, 0.95f, 0.0003f);  // 500 physics steps of 0.0001
    EXPECT_GT(body()->transform().position().z - start.z, 10.0f);  // ran ahead at 3 m/s until the far end
    // The bar goes from about 0.95 to 0.9675, well short of full, so the cap at 1 cannot hide a
    // wrong refill rate.
    run(10.0);
    EXPECT_NEAR(stamina()->fillAmount() - afterRun, 0.0175f, 0.0002f);  // 500 steps of 0.000035
}

TEST_F(CorridorTest, TwoHalfHitsKillOnce) {
    HPDruzhok* hp = HPDruzhok::instance.get();
    ASSERT_NE(hp, nullptr);
    hp->HPdamage();
    run(0.1);
    EXPECT_NE(body(), nullptr);
    EXPECT_FLOAT_EQ(hp->imgHP->fillAmount(), 0.5f);
    // The second half takes the bar from 0.5 to 0. From the next run on, hp belongs to a destroyed
    // body, so it is not read again.
    hp->HPdamage();
    run(0.1);
    EXPECT_EQ(body(), nullptr);  // the controller is gone
    EXPECT_EQ(engine.findGameObjectsWithTag("MainCamera").size(), 0u);
    GameObject* screen = engine.find("PlayerDeath(Clone)/DeathScreen");
    if (!screen) screen = engine.find("PlayerDeath/DeathScreen");
    EXPECT_NE(screen, nullptr);
}

TEST_F(CorridorTest, WalkingIntoThePuddleHurtsTwiceToDeath) {
    standAt({0.5f, 0.02f, 19.8f}, 0);
    key(Key::W, true);
    // After three seconds of walking the bar reads 0.5, so the walk in costs one hit and not one
    // for each step. The second hit has to come from the way back or from the next walk in.
    run(3.0);
    key(Key::W, false);
    ASSERT_NE(body(), nullptr);
    EXPECT_FLOAT_EQ(HPDruzhok::instance->imgHP->fillAmount(), 0.5f);
    key(Key::S, true);
    run(2.5);
    key(Key::S, false);
    key(Key::W, true);
    run(2.5);
    key(Key::W, false);
    run(0.1);
    EXPECT_EQ(body(), nullptr);
}

TEST_F(CorridorTest, EUsesTheSelectedDoorAndTheKeyUnlocksTheStoreroom) {
    auto* classDoor = engine.find("ClassDoorFrame/ClassDoor")->getComponent<Door>();
    auto* store = engine.find("StoreDoorFrame/StoreDoor")->getComponent<DoorKey>();
    // Facing the classroom door from the corridor: selected, outlined, the button shows; E opens it.
    standAt({-0.3f, 0.02f, 4.0f}, -90);
    InteractionRay* ray = InteractionRay::instance.get();
    ASSERT_TRUE(ray->lastInteractive);
    EXPECT_TRUE(classDoor->Outlined());
    EXPECT_TRUE(ray->interactionButton->activeInHierarchy());
    key(Key::E, true);
    // The key is only seen when a frame runs, unlike OnInteractionButtonClick below, whose effect
    // on the door is checked at once.
    run(0.1);
    key(Key::E, false);
    EXPECT_TRUE(classDoor->openBool);
    run(1.0);
    // The locked storeroom shows its hint and stays shut.
    standAt({0.3f, 0.02f, 9.0f}, 90);
    ASSERT_EQ(ray->lastInteractive.get(), store);
    ray->OnInteractionButtonClick();
    EXPECT_FALSE(store->openBool);
    EXPECT_TRUE(store->podskazka->activeSelf());
    run(2.1);
    EXPECT_FALSE(store->podskazka->activeSelf());
    // The key on the teacher's desk, then the storeroom opens and the key icon goes.
    standAt({-1.6f, 0.02f, 4.0f}, -90);
    body()->transform().setPosition({-1.8f, 0.02f, 4.0f});
    // Set after standAt, which levels the head. With a level view the ray would not be tilted
    // towards the key on the desk.
    CameraLook::instance->m_VerticalRot = 45;
    run(0.2);
    ASSERT_NE(ray->lastInteractive.get(), nullptr);
    ASSERT_EQ(ray->lastInteractive->name(), "Key");
    ray->OnInteractionButtonClick();
    run(0.1);
    EXPECT_TRUE(store->key);
    EXPECT_TRUE(store->iconKey->activeSelf());
    standAt({0.3f, 0.02f, 9.0f}, 90);
    ray->OnInteractionButtonClick();
    EXPECT_TRUE(store->openBool);
    EXPECT_FALSE(store->iconKey->activeSelf());
}

TEST_F(CorridorTest, HidingInTheWardrobeAndLeavingIt) {
    standAt({0.4f, 0.02f, 18.5f}, -90);
    InteractionRay* ray = InteractionRay::instance.get();
    ASSERT_NE(ray->lastInteractive.get(), nullptr);
    ASSERT_EQ(ray->lastInteractive->name(), "Wardrobe");
    // Taken before hiding, so the checks below need no lookup by tag of objects that are inactive
    // by then.
    GameObject* player = body();
    GameObject* hud = engine.findWithTag("canvasGG");
    ray->OnInteractionButtonClick();
    run(0.6);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    GameObject* leave = engine.find("Wardrobe/InsideView/ExitUI/Leave");
    ASSERT_NE(leave, nullptr);  // the view from inside and its way out
    ASSERT_TRUE(ui::press(*leave));
    run(0.6);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    // Goes through the wardrobe's transform because the inside view is expected to be inactive by
    // now, and the result is dereferenced without a check.
    EXPECT_FALSE(engine.find("Wardrobe")->transform().find("InsideView")->gameObject().activeSelf());
}

TEST_F(CorridorTest, StartsOnOpenFloorWithTheWayAheadClearAndAWayBack) {
    GameObject* head = engine.findWithTag("MainCamera");
    ASSERT_NE(head, nullptr);
    RaycastHit hit;
    Vec3 from = head->transform().position();
    // The floor must be more than 1.5 m below the eyes. The lowest ray of the loop starts 1.3 m
    // below them, so it runs at least 0.2 m above the floor and cannot be stopped by it.
    EXPECT_TRUE(Physics::raycast(from, {0, -1, 0}, hit, 3) && hit.distance > 1.5f);
    for (float y : {-1.3f, -0.6f, 0.0f}) {
        bool blocked = Physics::raycast(from + Vec3{0, y, 0}, {0, 0, 1}, hit, 10);
        EXPECT_FALSE(blocked) << "at height " << y;
    }
    GameObject* menu = engine.find("KitRig/HUD/Menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ui::press(*menu));
    run(1.0 / 60.0);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().index, 0);
}

TEST_F(CorridorTest, AFirstRunStoresThePlayableSensitivity) {
    // The fallback of -1 tells a stored value from an absent one: 0.5 can come back only if the
    // first run wrote it.
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("sens", -1), 0.5f);
    EXPECT_FLOAT_EQ(CameraLook::instance->Sensitivity_X(), 0.5f);
}

}  // namespace
}  // namespace hn::test
