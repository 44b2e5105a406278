// The shipped night room played through its own buttons and physics: cooking pays the dish amounts into
// "money" and stocks the room, throws from the seat reach the visitors and the doors, the gingerbread can be
// tapped, and a visitor left hungry kills with its own screamer.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_press.h"
#include "game/food/eat_trigger.h"
#include "game/food/index_pirog.h"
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

// Who stands where, and the view that faces them (presses of the right turn button from the front; -1 is one
// press of the left one).
enum class Who { Zoze, Dizevever, Boo, RightDoor, LeftDoor };

struct ThrowCase {
    const char* name;
    Who who;
    int rightTurns;
};

class ViewThrow : public NightRoom, public ::testing::WithParamInterface<ThrowCase> {
protected:
    /// Puts `who` in its place hungry for kind 0, as its visit or the enemy's door wait would; its trigger.
    eatTrigger* arrive(Who who) {
        GameObject* shown = nullptr;
        eatTrigger* feed = nullptr;
        switch (who) {
            case Who::Zoze:
                shown = sched->zoze.get(), feed = sched->eatrg.get();
                break;
            case Who::Dizevever:
                shown = sched->zuva.get(), feed = sched->eatrp.get();
                break;
            case Who::Boo:
                shown = sched->by.get(), feed = sched->eatrb.get();
                break;
            case Who::RightDoor:
            case Who::LeftDoor:
                shown = tv->varrowAtDoors[who == Who::RightDoor ? 0 : 1].get();
                feed = tv->eattrig ? tv->eattrig->getComponent<eatTrigger>() : nullptr;
                break;
        }
        if (!shown || !feed) return nullptr;
        shown->setActive(true);
        run(0.05);  // the doors' wish follows its figure
        feed->startHungry();
        Random::queueInts({0, 2});
        Random::queueFloats({0.1f});
        feed->randomFeed();
        return feed;
    }
    void turn(int rightTurns) {
        for (int i = 0; i < rightTurns; ++i) press("RoomControls", "OnRightButtonClick");
        for (int i = 0; i > rightTurns; --i) press("RoomControls", "OnLeftButtonClick");
        run(1.0);  // the view settles
    }
    /// One piece of `kind` thrown from the seat with the on-screen buttons.
    void throwFood(int kind) {
        inv->counts.set(kind, inv->counts.get(kind) + 1);
        inv->connectInventory();
        press("Inventory", "onCanv");
        Button* slot = nullptr;
        if (kind >= 0 && kind < static_cast<int>(inv->buttons.size())) slot = inv->buttons[kind].get();
        ASSERT_TRUE(slot && ui::press(slot->gameObject())) << "the bag's slot " << kind;
        run(0.1);
        press("Inventory", "dropObj");
        run(1.0);
    }
};

TEST_P(ViewThrow, AThrowFromTheViewFacingAHungryOneReachesIt) {
    load(6);
    run(0.2);
    if (Button* ok = ui::findButtonCalling("ObjectSwitch", "apply")) ui::press(ok->gameObject());
    eatTrigger* feed = arrive(GetParam().who);
    ASSERT_NE(feed, nullptr);
    turn(GetParam().rightTurns);
    throwFood(0);  // the wanted food
    EXPECT_FLOAT_EQ(feed->barHungry->fillAmount(), 0.1f);
    throwFood(3);  // and a wrong one
    EXPECT_NEAR(feed->barHungry->fillAmount(), 0.13f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(NightRoom, ViewThrow,
                         ::testing::Values(ThrowCase{"ZozeFromTheBack", Who::Zoze, 2},
                                           ThrowCase{"DizeveverFromTheBack", Who::Dizevever, 2},
                                           ThrowCase{"BooFromTheBack", Who::Boo, 2},
                                           ThrowCase{"BooFromTheBackTurningLeft", Who::Boo, -2},
                                           ThrowCase{"RightDoorFromTheRight", Who::RightDoor, 1},
                                           ThrowCase{"LeftDoorFromTheLeft", Who::LeftDoor, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NightRoom, BooAndTheWindowVisitorStandingTogetherAreBothReached) {
    load(6);
    run(0.2);
    sched->zoze->setActive(true);
    sched->by->setActive(true);
    for (eatTrigger* t : {sched->eatrg.get(), sched->eatrb.get()}) {
        t->startHungry();
        t->randomFeed();
    }
    inv->counts.set(2, 3);
    inv->connectInventory();
    press("RoomControls", "OnRightButtonClick");
    press("RoomControls", "OnRightButtonClick");
    run(1.0);
    press("Inventory", "onCanv");
    inv->selectFeed(2);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_GT(sched->eatrg->barHungry->fillAmount(), 0.0f);
    EXPECT_GT(sched->eatrb->barHungry->fillAmount(), 0.0f);
}

struct DoorCase {
    bool right;
};

class DoorThrow : public NightRoom, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorThrow, OnlyTheDoorwayWhereTheEnemyStandsTakesFood) {
    load(2);
    run(0.2);
    ASSERT_TRUE(tv->eattrig && tv->varrowAtDoors.size() == 2 && tv->varrowAtDoors[0] && tv->varrowAtDoors[1]);
    EXPECT_FALSE(tv->eattrig->activeInHierarchy()) << "nobody at the doors: no wish";
    GameObject* figure = tv->varrowAtDoors[GetParam().right ? 0 : 1].get();
    figure->setActive(true);  // as when the enemy stands in a doorway
    run(0.05);
    auto* doorFeed = tv->eattrig ? tv->eattrig->getComponent<eatTrigger>() : nullptr;
    ASSERT_NE(doorFeed, nullptr);
    doorFeed->startHungry();
    doorFeed->randomFeed();
    inv->counts.set(0, 9);
    inv->connectInventory();
    // First at the other, empty doorway: the food flies through it and feeds nobody.
    press("RoomControls", GetParam().right ? "OnLeftButtonClick" : "OnRightButtonClick");
    run(1.0);
    press("Inventory", "onCanv");
    inv->selectFeed(0);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_EQ(doorFeed->barHungry->fillAmount(), 0.0f) << "the empty doorway fed the enemy";
    EXPECT_EQ(inv->counts.get(0), 8);
    // Then at the doorway where it stands.
    press("RoomControls", GetParam().right ? "OnRightButtonClick" : "OnLeftButtonClick");
    press("RoomControls", GetParam().right ? "OnRightButtonClick" : "OnLeftButtonClick");
    run(1.0);
    inv->selectFeed(0);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_GT(doorFeed->barHungry->fillAmount(), 0.0f);
    figure->setActive(false);
    run(0.05);
    EXPECT_FALSE(tv->eattrig->activeInHierarchy()) << "gone with the enemy";
}

INSTANTIATE_TEST_SUITE_P(NightRoom, DoorThrow, ::testing::Values(DoorCase{true}, DoorCase{false}));

TEST_F(NightRoom, WatchingTelevisionThePlayerEatsWhatTheEatButtonGives) {
    load(4);
    run(0.2);
    tv->speedGolod = 0;  // hold the hunger still to read what eating adds
    tv->golod_bar->setFillAmount(0.5f);
    inv->counts.set(0, 3);
    inv->counts.set(2, 1);
    inv->connectInventory();
    // Out of the television view a throw flies on into the room.
    press("RoomControls", "OnRightButtonClick");
    press("RoomControls", "OnRightButtonClick");
    run(1.0);
    press("Inventory", "onCanv");
    inv->selectFeed(0);
    press("Inventory", "dropObj");
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), 0.5f);
    press("RoomControls", "OnRightButtonClick");
    press("RoomControls", "OnRightButtonClick");
    run(1.0);
    ASSERT_EQ(RoomControls::instance->camPos, 0);
    // The television: pick a pie and the throw button says EAT; what it gives is eaten.
    press("RoomControls", "OnOpenTVClick");
    run(1.0);
    GameObject* slot = inv->buttons[0] ? &inv->buttons[0]->gameObject() : nullptr;
    ASSERT_TRUE(slot && ui::press(*slot));
    run(0.1);
    ASSERT_TRUE(inv->buttonPirog && inv->buttonPirog->activeInHierarchy());
    Transform* eat = inv->buttonPirog->transform().find("EatLabel");
    ASSERT_TRUE(eat);
    EXPECT_TRUE(eat->gameObject().activeInHierarchy()) << "the button says EAT";
    press("Inventory", "dropObj");
    EXPECT_NEAR(tv->golod_bar->fillAmount(), 0.65f, 1e-5f);
    EXPECT_EQ(inv->counts.get(0), 1);
    // Only food is eaten, each piece once: the sandwich too, and nothing more.
    ASSERT_TRUE(ui::press(inv->buttons[2]->gameObject()));
    run(0.1);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_NEAR(tv->golod_bar->fillAmount(), 0.8f, 1e-5f);
    // Back from the television the button says THROW again and the mouth is gone.
    press("RoomControls", "OnCloseTVClick");
    EXPECT_FALSE(eat->gameObject().activeSelf());
    press("RoomControls", "OnLeftButtonClick");
    run(1.0);
    ASSERT_TRUE(ui::press(inv->buttons[0]->gameObject()));
    run(0.1);
    press("Inventory", "dropObj");
    run(1.0);
    EXPECT_NEAR(tv->golod_bar->fillAmount(), 0.8f, 1e-5f);
    EXPECT_EQ(inv->counts.get(0), 0);
}

TEST(NightTexts, TheTutorialSaysHowToEatWithTheButtonsOwnWords) {
    for (const char* lang : {"en", "ru"}) {
        std::ifstream in(std::string(HN_SOURCE_DIR "/assets/lang/") + lang + ".json");
        ASSERT_TRUE(in) << lang;
        nlohmann::json texts = nlohmann::json::parse(in);
        std::string tutor = texts.value("night.tutor", "");
        for (const char* button : {"night.tv", "food.eat"}) {
            std::string caption = texts.value(button, "");
            ASSERT_FALSE(caption.empty()) << lang << " " << button;
            EXPECT_NE(tutor.find(caption), std::string::npos)
                << lang << ": the tutorial does not name " << caption;
        }
    }
}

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
