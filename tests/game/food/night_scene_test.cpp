// The shipped night room played through its own buttons and physics: cooking pays the dish amounts into
// "money" and stocks the room, throws from the seat reach the visitors and the doors, the gingerbread can be
// tapped, and a visitor left hungry kills with its own screamer.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_press.h"
#include "game/food/eat_trigger.h"
#include "game/food/inventory.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/food/pirozhok.h"
#include "game/food/pryanik.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/room_controls.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

class NightRoom : public GameTest {
protected:
    /// Loads the night room with the walking enemy held still (it would otherwise end the run first).
    void load(int lvl, int scene = 2) {
        prefs.setInt("lvl", lvl);
        prefs.setInt("custom", lvl);
        loadScene(scene);
        tv = CCTV::instance.get();
        ASSERT_NE(tv, nullptr);
        tv->otrav = true;
        inv = Inventory::instance.get();
        kitchen = Pirozhok::instance.get();
        sched = OboronaKurboZoze::instance.get();
        ASSERT_TRUE(inv && kitchen && sched);
    }
    /// Presses the first shown button bound to `type.method`, as a finger would.
    void press(const char* type, const char* method) {
        Button* b = ui::findButtonCalling(type, method);
        ASSERT_NE(b, nullptr) << "no shown button calls " << type << "." << method;
        EXPECT_TRUE(ui::press(b->gameObject())) << type << "." << method;
        run(0.5);  // past the click and turn locks
    }
    int money() { return prefs.getInt("money", 0); }

    CCTV* tv = nullptr;
    Inventory* inv = nullptr;
    Pirozhok* kitchen = nullptr;
    OboronaKurboZoze* sched = nullptr;
};

TEST_F(NightRoom, CookingEveryDishPaysItsAmountAndStocksTheRoom) {
    load(2);
    run(0.2);
    std::vector<int> start = inv->counts.values();
    press("ChangeRoom", "changeRoom1");
    press("RoomControls2", "OnLeftButtonClick");  // the table
    press("RoomControls2", "OnTestoButtonClick");
    press("Pirozhok", "createTesto");
    run(1.0);
    press("RoomControls2", "OnLeftButtonClick");
    press("RoomControls2", "OnRightButtonClick");  // the stove
    press("RoomControls2", "OnSkovorodaButtonClick");
    press("Pirozhok", "zharkaPirog");
    EXPECT_EQ(money(), 2);
    run(1.0);
    press("RoomControls2", "OnRightButtonClick");
    press("RoomControls2", "OnPelmeniButtonClick");
    press("Pirozhok", "varkaPelmen");
    run(4.5);
    press("Pirozhok", "varkaPelmen");
    EXPECT_EQ(money(), 14);
    press("RoomControls2", "OnRightButtonClick");
    press("RoomControls2", "OnChaiButtonClick");
    press("Pirozhok", "teapotStart");
    run(5.0);
    press("Pirozhok", "teapotStart");
    EXPECT_EQ(money(), 17);
    press("RoomControls2", "OnRightButtonClick");
    press("RoomControls2", "OnLeftButtonClick");
    press("RoomControls2", "OnRezkaButtonClick");
    press("Pirozhok", "rezkaKolbasy");
    run(2.0);
    press("RoomControls2", "OnLeftButtonClick");
    press("RoomControls2", "OnButterButtonClick");
    press("Pirozhok", "sobiranieButera");
    EXPECT_EQ(money(), 20);
    press("ChangeRoom", "changeRoom2");
    std::vector<int> want = start;
    want[0] += 1, want[1] += 12, want[2] += 1, want[3] += 1;
    EXPECT_EQ(inv->counts.values(), want);
    EXPECT_EQ(inv->txtCount[1]->text, std::to_string(want[1]));
    EXPECT_TRUE(inv->counts.sameArray(kitchen->counts));
}

TEST_F(NightRoom, AThrowFromTheBackViewFeedsTheVisitor) {
    load(7);  // past the table: the scene's ranges, set here so a visitor comes at once
    sched->timeZozeGeneration = {0.5f, 0.5f};
    sched->timeZoze = {60, 60};
    run(1.5);
    eatTrigger* feed = sched->genab ? sched->eatrg.get() : sched->eatrp.get();
    ASSERT_TRUE(sched->genab || sched->petrb);
    const int kind = feed->rand;  // the wish may change once it is fed
    inv->counts.set(kind, 5);
    inv->connectInventory();
    // The food button shows in the side views only.
    press("RoomControls", "OnRightButtonClick");
    press("RoomControls", "OnRightButtonClick");
    ASSERT_EQ(RoomControls::instance->camPos, 2);
    run(1.0);  // the view settles on the back
    press("Inventory", "onCanv");
    inv->selectFeed(kind);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_GT(feed->barHungry->fillAmount(), 0.0f) << "the food reached the visitor";
    EXPECT_EQ(inv->counts.get(kind), 4);
}

struct DoorCase {
    bool right;
};

class DoorThrow : public NightRoom, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorThrow, AThrowFromASideViewReachesTheDoorway) {
    load(2);
    run(0.2);
    ASSERT_TRUE(tv->eattrig && tv->varrowAtDoors.size() == 2 && tv->varrowAtDoors[0] && tv->varrowAtDoors[1]);
    EXPECT_FALSE(tv->eattrig->activeInHierarchy()) << "an empty doorway takes no food";
    GameObject* figure = tv->varrowAtDoors[GetParam().right ? 0 : 1].get();
    figure->setActive(true);  // as when the enemy stands in a doorway
    inv->counts.set(0, 9);
    inv->connectInventory();
    if (GetParam().right) {
        press("RoomControls", "OnRightButtonClick");
    } else {
        press("RoomControls", "OnLeftButtonClick");
    }
    run(1.0);
    auto* doorFeed = tv->eattrig ? tv->eattrig->getComponent<eatTrigger>() : nullptr;
    ASSERT_NE(doorFeed, nullptr);
    doorFeed->startHungry();
    doorFeed->randomFeed();
    press("Inventory", "onCanv");
    inv->selectFeed(0);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_GT(doorFeed->barHungry->fillAmount(), 0.0f);
    figure->setActive(false);
    run(0.05);
    EXPECT_FALSE(tv->eattrig->activeInHierarchy()) << "gone with the enemy";
}

INSTANTIATE_TEST_SUITE_P(NightRoom, DoorThrow, ::testing::Values(DoorCase{true}, DoorCase{false}));

TEST_F(NightRoom, TheGingerbreadOnTheDeskCanBeTapped) {
    load(2);
    run(0.2);
    GameObject* cake = Engine::current()->find("Gingerbread");
    if (!cake) {
        // Hidden by its roll: show it the way a later roll would.
        engine.forEachObject(
            [&](GameObject& o) {
                if (o.getComponent<Pryanik>()) cake = &o;
            },
            true);
        ASSERT_NE(cake, nullptr);
        cake->setActive(true);
    }
    // The first night's tutorial covers the middle of the screen until it is read.
    if (Button* ok = ui::findButtonCalling("ObjectSwitch", "apply")) ui::press(ok->gameObject());
    run(0.1);
    int before = inv->counts.get(4);
    Vec3 screen = ui::worldToScreenPoint(cake->transform().position());
    ASSERT_GT(screen.z, 0);
    engine.input().injectTouch(1, TouchPhase::Began, {screen.x, screen.y});
    run(0.05);
    engine.input().injectTouch(1, TouchPhase::Ended, {screen.x, screen.y});
    run(0.05);
    EXPECT_EQ(inv->counts.get(4), before + 1);
    EXPECT_FALSE(cake->activeSelf());
}

class HungryVisitorScene : public NightRoom, public ::testing::WithParamInterface<int> {};

TEST_P(HungryVisitorScene, KillsWithItsOwnScreamer) {
    load(7, GetParam());
    sched->timeZozeGeneration = {0.5f, 0.5f};
    sched->timeZoze = {2, 2};
    deathScream* d = deathScream::instance.get();
    ASSERT_NE(d, nullptr);
    run(3.5);
    ASSERT_TRUE(d->lose);
    EXPECT_EQ(d->zoze, sched->genab);
    EXPECT_EQ(d->zuva, sched->petrb);
    EXPECT_FALSE(d->kurbo || d->boo);
    GameObject* screamer = (sched->genab ? d->zozeScream : d->zuvaScream).get();
    ASSERT_NE(screamer, nullptr);
    EXPECT_TRUE(screamer->activeSelf());
    EXPECT_EQ(prefs.getInt("deathCount", 0), 1);
}

// The campaign room and the custom night both have the visitors and the kitchen.
INSTANTIATE_TEST_SUITE_P(NightRoom, HungryVisitorScene, ::testing::Values(2, 5));

}  // namespace
}  // namespace hn::test
