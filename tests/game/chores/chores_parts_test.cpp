// The chores: the item inventory and thrower, the money display, the tray, and the stations in one chain
// and on their edges.

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/chores/inventory_script.h"
#include "game/chores/stations.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

// Exercises the chore scripts in a scene built in code. SetUp makes what the stations work with:
// the inventory, the thrower, the tray in the hand and the money display. The block, table and
// stove builders add a station with its props wired, and tests that use stations make them before
// engine.frame(0). After that a test drives the scripts by Interact and direct calls, and run()
// lets the timed work finish. Items pass from one station to the next through the inventory slots
// and the tray.
class ChoresTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        GameObject* o = make("Inventory");
        inv = o->addComponent<InventoryScript>();
        // Slot 5 starts with one item and the others with none; the throw button test expects this
        // same list after its bad pick-ups.
        inv->counts = {0, 0, 0, 0, 0, 1, 0};
        // The slot lists run in parallel: entry i of each must belong to slot i. The icon is a
        // child of the slot, so it can be hidden while the slot's own image still shows the
        // in-hand colour.
        for (int i = 0; i < 7; ++i) {
            GameObject* slot = make("Slot" + std::to_string(i));
            inv->imgs.push_back(make("Icon", slot)->addComponent<Image>());
            inv->imgsColors.push_back(slot->addComponent<Image>());
            inv->txts.push_back(label("Count", slot));
            inv->handObj.push_back(hidden("Hand" + std::to_string(i)));
            inv->hitPrefabs.push_back(thrownTemplate(i));
        }
        thrower = make("Thrower")->addComponent<RockDrop>();
        thrower->point = &make("ThrowPoint")->transform();
        thrower->SpeedAim = 300;
        inv->hit = thrower;
        inv->hitButton = hidden("ThrowButton");
        inv->iconNoWater = make("NoWater");
        inv->audInvSelect = sound(o, kSelect);

        GameObject* traySet = make("TrayHandPies");
        tray = traySet->addComponent<trayConnect>();
        // Thirteen is the most the tray can show, so a request for 20 pies ends at 13.
        for (int i = 0; i < 13; ++i) tray->pirozhki.push_back(hidden("HandPie"));
        money = make("Money")->addComponent<MoneyController>();
        money->txtMoney = label("MoneyLabel");
    }

    // Builds the object that a throw copies. The engine takes ownership through adoptTemplate, so
    // the raw pointer is read before the move. The tag lets a test count the copies: two throws
    // give two tagged objects, so the template itself is not among them.
    GameObject* thrownTemplate(int slot) {
        auto up = std::make_unique<GameObject>("Thrown" + std::to_string(slot));
        GameObject* t = up.get();
        engine.adoptTemplate(std::move(up));
        t->setTag("pirog");
        t->addComponent<SphereCollider>()->radius = 0.1f;
        t->addComponent<Rigidbody>()->mass = 1;
        return t;
    }
    // Makes a usable station. The box collider is needed because the stations switch it off while
    // they are busy, and colliderOn reads it.
    template <class T>
    T* station(const std::string& name) {
        GameObject* o = make(name);
        o->setTag("Interactive");
        o->addComponent<BoxCollider>();
        return o->addComponent<T>();
    }
    // Tells whether the station can be used now. The component's object must have a BoxCollider,
    // as those from station() do; there is no null check.
    static bool colliderOn(Component* c) { return c->gameObject().getComponent<BoxCollider>()->enabled(); }

    RubkaDrov* block() {
        auto* b = station<RubkaDrov>("Block");
        b->anim = animator(make("BlockAnim"), {"idle", "rubka"});
        auto up = std::make_unique<GameObject>("Poleno");
        GameObject* t = up.get();
        engine.adoptTemplate(std::move(up));
        t->setTag("poleno");
        b->poleno = t;
        // The points lie at x = 0 and x = 0.5. Their order matters: the chain test expects the
        // second split log at (0.5, 1, 2).
        for (int i = 0; i < 2; ++i) {
            GameObject* p = make("LogPoint");
            p->transform().setPosition({0.5f * i, 1, 2});
            b->spawnPoints.push_back(&p->transform());
        }
        b->podskazkaText = hidden("BlockHint");
        return b;
    }
    Lepka* table() {
        auto* l = station<Lepka>("Table");
        for (int i = 0; i < 13; ++i) l->pirozhki.push_back(hidden("TablePie"));
        l->animPodnos = animator(make("TableTray"), {"idle", "lepka"});
        l->mukaHPbar = bar("Flour", 0);
        l->muka = hidden("Muka");
        l->uiMuka = hidden("UiMuka");
        l->trayHand = hidden("TrayHand");
        // Starts visible, unlike most props here, because taking the tray has to hide it and
        // putting the tray in the stove has to bring it back.
        l->inventoryUI = make("InventoryUI");
        l->buttonStop = make("StopButton");
        l->stopTrigger = hidden("StopArea");
        l->podskazka = hidden("TableHint");
        return l;
    }
    Pechka* stove() {
        auto* p = station<Pechka>("Stove");
        // One model for each log the stove can hold; the capacity test expects 28 shown and the
        // 29th log refused.
        for (int i = 0; i < 28; ++i) p->drova.push_back(make("FireLog"));
        p->koster = hidden("Fire");
        p->txt_Drov = label("Logs");
        p->barDrov = bar("Fuel", 0);
        p->podnos = hidden("StoveTray");
        for (int i = 0; i < 13; ++i) p->pirozhki.push_back(hidden("StovePie"));
        p->barPechka = bar("Bake", 0);
        p->barPechObj = hidden("BakeBar");
        p->drovTxt = hidden("Baking");
        p->drovTxtComplete = hidden("Baked");
        p->giveTrigger = hidden("GivePies");
        p->chainikMesh = hidden("StoveKettle");
        p->parMesh = hidden("Steam");
        p->waterBar = bar("Boil", 0);
        p->barWaterObj = hidden("BoilBar");
        p->waterTxt = hidden("Boiling");
        p->waterTxtComplete = hidden("Boiled");
        p->giveTriggerWater = hidden("GiveTea");
        p->podskazka = hidden("WrongItem");
        p->podskazka1 = hidden("RawLog");
        p->podskazka2 = hidden("NoWater");
        return p;
    }
    // Stocks a slot directly, without a pick-up object, then takes it in hand, because the
    // stations react to what is in the hand.
    void hold(int slot, int n) {
        inv->set(slot, n);
        inv->connectInventory();
        inv->selectObjectHand(slot);
    }
    /// Feeds `n` logs of firewood into the stove.
    void stoke(Pechka* p, int n) {
        hold(chores::kFirewood, n);
        // One use feeds at most one log, hence a use per log. Feeding the last one empties the
        // hand, so a test that goes on with another item must select it again.
        for (int i = 0; i < n; ++i) p->Interact();
    }

    // The recipe doubles as the key by which plays() counts how often the select sound was played.
    static constexpr const char* kSelect = "gen:tone:600:0.05";
    InventoryScript* inv = nullptr;
    RockDrop* thrower = nullptr;
    trayConnect* tray = nullptr;
    MoneyController* money = nullptr;
};

TEST_F(ChoresTest, ThrowButtonShowsForThrowableSlotsOnly) {
    engine.frame(0);
    for (int slot = 0; slot < 7; ++slot) {
        inv->selectObjectHand(slot);
        EXPECT_EQ(inv->currentIndex, slot);
        // Slots 3, 4 and 6 can be thrown. The thrower still gets the slot's object for the other
        // slots, as the next check shows, so the button is what tells them apart.
        EXPECT_EQ(inv->hitButton.get()->activeSelf(), slot == 3 || slot == 4 || slot == 6) << slot;
        EXPECT_EQ(thrower->bullet.get(), inv->hitPrefabs[static_cast<size_t>(slot)].get());
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(inv->handObj[static_cast<size_t>(i)].get()->activeSelf(), i == slot);
            EXPECT_EQ(inv->imgsColors[static_cast<size_t>(i)].get()->color == InventoryScript::kInHand, i == slot);
        }
    }
    // One sound for each of the seven selections.
    EXPECT_EQ(plays(kSelect), 7);
    // Slots that do not exist are not taken in hand; pick-ups into them add nothing.
    for (int bad : {-1, 7, 99}) {
        inv->selectObjectHand(bad);
        // Slot 6 was the last valid choice of the loop above, so a refused selection must leave it
        // in hand.
        EXPECT_EQ(inv->currentIndex, 6);
        inv->addInventory(bad, 3);
    }
    EXPECT_EQ(inv->counts, (std::vector<int>{0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(ChoresTest, ThrowingTheLastPieEmptiesTheHandAndTheNextPressDoesNothing) {
    engine.frame(0);
    // A pick-up refreshes the icons at once: slot 3 now holds two pies and shows its icon, while
    // the empty slot 0 hides its own.
    inv->addInventory(chores::kPies, 2);
    EXPECT_TRUE(inv->imgs[3].get()->gameObject().activeSelf());
    EXPECT_FALSE(inv->imgs[0].get()->gameObject().activeSelf());
    inv->selectObjectHand(chores::kPies);
    thrower->drop();
    EXPECT_EQ(inv->count(chores::kPies), 1);
    EXPECT_EQ(inv->currentIndex, chores::kPies);
    // The first throw left one pie and kept the slot in hand. This one takes the count to 0, which
    // also empties the hand and hides the icon.
    thrower->drop();
    EXPECT_EQ(inv->count(chores::kPies), 0);
    EXPECT_EQ(inv->currentIndex, chores::kNone);
    EXPECT_FALSE(inv->imgs[3].get()->gameObject().activeSelf());
    EXPECT_TRUE(inv->hitButton.get()->activeSelf());  // stays as it was
    thrower->drop();
    // Three presses but two pies: the third found nothing in hand, although the button was still
    // showing.
    EXPECT_EQ(engine.findGameObjectsWithTag("pirog").size(), 2u);
    // The throws fly along the point's forward direction.
    run(0.1);
    for (GameObject* p : engine.findGameObjectsWithTag("pirog"))
        EXPECT_GT(p->getComponent<Rigidbody>()->velocity().z, 1.0f);
}

// The display keeps its own balance from the start and writes that back, so a value stored by
// someone else in between is lost. Here 100 + 70 + 70 gives 240, not 640, and the smaller payment
// of 5 makes it 245.
TEST_F(ChoresTest, MoneyIsABalanceWriter) {
    prefs.setInt("money", 100);
    engine.frame(0);
    EXPECT_EQ(money->txtMoney.get()->text, "100");
    prefs.setInt("money", 500);  // an additive writer after the display started
    money->updateMoney();
    money->updateMoney();
    EXPECT_EQ(prefs.getInt("money", 0), 240);
    money->updateMoneySurv();
    EXPECT_EQ(prefs.getInt("money", 0), 245);
    EXPECT_EQ(money->txtMoney.get()->text, "245");
}

TEST_F(ChoresTest, TrayShowsAsManyPiesAsItHolds) {
    struct Case {
        int index, shown;
    };
    // The order matters too: 0 pies after 13 proves that pies shown earlier are hidden again.
    // Counts outside 0 to 13 are brought to the nearer end.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{13, 13}, Case{20, 13}, Case{-3, 0}}) {
        tray->connectPirog(c.index);
        int n = 0;
        for (auto& p : tray->pirozhki) n += p.get()->activeSelf();
        EXPECT_EQ(n, c.shown) << c.index;
    }
}

TEST_F(ChoresTest, FullChainChopsStokesMouldsBakesAndPays) {
    // Must be stored before the first frame, as the money display reads its starting balance then.
    // One delivered tray pays 70, which makes 100 at the end.
    prefs.setInt("money", 30);
    RubkaDrov* b = block();
    Lepka* l = table();
    Pechka* p = stove();
    auto* woodpile = station<itemPickup>("Woodpile");
    woodpile->index = chores::kLog;
    // A kept pick-up stays in the scene after use; the flour below leaves this unset and is used
    // up.
    woodpile->keep = true;
    auto* flour = station<itemPickup>("Flour");
    flour->index = chores::kFlour;
    engine.frame(0);

    // Chop: a log from the woodpile splits into one split log per point after 1 s.
    woodpile->Interact();
    EXPECT_EQ(inv->count(chores::kLog), 1);
    inv->selectObjectHand(chores::kLog);
    b->Interact();
    EXPECT_EQ(inv->count(chores::kLog), 0);
    EXPECT_EQ(inv->currentIndex, chores::kNone);
    // The collider is off while the log is being split, so a second use cannot start until the
    // work is done.
    EXPECT_FALSE(colliderOn(b));
    EXPECT_EQ(state(b->anim.get()), "rubka");
    run(1.05);
    auto split = engine.findGameObjectsWithTag("poleno");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1]->transform().position(), Vec3(0.5f, 1, 2));
    EXPECT_TRUE(colliderOn(b));
    EXPECT_TRUE(b->active);

    // Stoke: the split logs are firewood (the scene's pick-up on them adds slot 1).
    stoke(p, 5);
    EXPECT_EQ(p->drovaCount, 5);
    EXPECT_EQ(p->txt_Drov.get()->text, "5");
    EXPECT_TRUE(p->koster.get()->activeSelf());
    EXPECT_EQ(inv->currentIndex, chores::kNone);

    // Mould: a bag loads the bowl, then twelve uses of 1 s make twelve pies.
    flour->Interact();
    EXPECT_EQ(engine.findGameObjectsWithTag("Interactive").size(), 5u);  // the flour sack is used up
    inv->selectObjectHand(chores::kFlour);
    l->Interact();
    EXPECT_TRUE(l->mukaTrue);
    // Loading the bowl uses up the bag at once and empties the hand, while the flour in the bowl
    // is good for twelve pies.
    EXPECT_EQ(inv->count(chores::kFlour), 0);
    EXPECT_EQ(inv->currentIndex, chores::kNone);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(colliderOn(l));
        l->Interact();
        EXPECT_FALSE(colliderOn(l));
        // A little over the 1 s a pie takes, so the pie is counted and the collider is back on
        // before the next use.
        run(1.02);
        EXPECT_EQ(l->pirogCount, i);
    }
    EXPECT_FALSE(l->mukaTrue);
    EXPECT_TRUE(l->stopTrigger.get()->activeSelf());
    l->Interact();  // the bowl is empty: the hint, no thirteenth pie
    EXPECT_TRUE(l->podskazka.get()->activeSelf());
    run(1.02);
    EXPECT_EQ(l->pirogCount, 12);

    // Take the tray, put it in the stove, bake 10 s, hand it over.
    l->stopLepka();
    EXPECT_TRUE(l->givePodnos);
    EXPECT_FALSE(l->inventoryUI.get()->activeSelf());
    EXPECT_FALSE(colliderOn(l));
    int shown = 0;
    // The tray in the hand takes its number from the table's pie count, so 12 of its 13 models
    // show.
    for (auto& pie : tray->pirozhki) shown += pie.get()->activeSelf();
    EXPECT_EQ(shown, 12);
    p->Interact();
    EXPECT_FALSE(l->givePodnos);
    EXPECT_TRUE(l->inventoryUI.get()->activeSelf());
    EXPECT_TRUE(p->podnos.get()->activeSelf());
    // Stops short of the 10 s bake; the next 0.6 s carries it past the end, to 10.1 s.
    run(9.5);
    EXPECT_FALSE(p->completeBake);
    run(0.6);
    EXPECT_TRUE(p->completeBake);
    EXPECT_TRUE(p->giveTrigger.get()->activeSelf());
    EXPECT_TRUE(p->drovTxtComplete.get()->activeSelf());
    // Handing over moves the pies into the inventory, pays for the tray, and resets the table: its
    // count goes back to 0 and it can be used again.
    p->givePirog();
    EXPECT_EQ(inv->count(chores::kPies), 12);
    EXPECT_EQ(l->pirogCount, 0);
    EXPECT_TRUE(colliderOn(l));
    EXPECT_EQ(prefs.getInt("money", 0), 100);
    EXPECT_EQ(money->txtMoney.get()->text, "100");
    EXPECT_FALSE(p->giveTrigger.get()->activeSelf());
}

TEST_F(ChoresTest, StoveTakesTwentyEightLogsAndBurnsOneAtEachBeat) {
    Pechka* p = stove();
    engine.frame(0);
    // Feeding at 5 s puts the stove just before its 6 s beat, so the first log burns within the
    // 1.05 s run at the end.
    run(5);
    stoke(p, 29);
    EXPECT_EQ(p->drovaCount, 28);
    EXPECT_EQ(inv->count(chores::kFirewood), 1);  // the 29th stays in hand
    EXPECT_EQ(p->barDrov.get()->fillAmount(), 1.0f);
    int shown = 0;
    for (auto& d : p->drova) shown += d.get()->activeSelf();
    EXPECT_EQ(shown, 28);
    // Fed a second before the 6 s beat, a log burns at that beat.
    run(1.05);
    EXPECT_EQ(p->drovaCount, 27);
    EXPECT_EQ(p->txt_Drov.get()->text, "27");
}

TEST_F(ChoresTest, BakingWaitsWhileTheFireIsOut) {
    Pechka* p = stove();
    Lepka* l = table();
    engine.frame(0);
    // Sets the pie count directly to skip the moulding; stopLepka then puts the tray in the hand,
    // where the stove takes it from.
    l->pirogCount = 2;
    l->stopLepka();
    p->Interact();  // the tray in, no fire yet
    run(3.05);
    EXPECT_EQ(p->barPechka.get()->fillAmount(), 0.0f);
    stoke(p, 2);    // burns from 3 s; the beats at 6 and 12 s take the two logs
    run(9.5);       // ticks 4 to 11 found fire (8 of the 10), the ones at 12 s on none
    EXPECT_FALSE(p->koster.get()->activeSelf());
    EXPECT_NEAR(p->barPechka.get()->fillAmount(), 0.8f, 1e-5);
    stoke(p, 1);
    // The tick at 13 s brings the bar from 0.8 to 0.9, so the bake is not done yet; the one at 14
    // s in the next run completes it.
    run(1.0);
    EXPECT_FALSE(p->completeBake);
    run(1.0);
    EXPECT_TRUE(p->completeBake);
    p->givePirog();
    EXPECT_EQ(inv->count(chores::kPies), 2);
}

TEST_F(ChoresTest, ATrayOfThirteenNeedsASecondBagAndIsTakenByTheNextUse) {
    Lepka* l = table();
    engine.frame(0);
    // Two bags are needed because one makes twelve pies and the tray takes thirteen.
    hold(chores::kFlour, 2);
    l->Interact();
    for (int i = 0; i < 12; ++i) {
        l->Interact();
        run(1.02);
    }
    EXPECT_FALSE(l->mukaTrue);
    inv->selectObjectHand(chores::kFlour);
    l->Interact();  // the hint, then the second bag loads
    EXPECT_TRUE(l->mukaTrue);
    EXPECT_FALSE(l->podskazka.get()->activeSelf());
    l->Interact();
    run(1.02);
    EXPECT_EQ(l->pirogCount, 13);
    l->Interact();  // thirteen on the tray: it goes into the hand
    EXPECT_TRUE(l->givePodnos);
    EXPECT_TRUE(l->trayHand.get()->activeSelf());
}

TEST_F(ChoresTest, AStopDuringMouldingMakesNoSecondTray) {
    Lepka* l = table();
    Pechka* p = stove();
    engine.frame(0);
    hold(chores::kFlour, 1);
    l->Interact();
    for (int i = 0; i < 2; ++i) {
        l->Interact();
        run(1.02);
    }
    l->Interact();  // the third pie is under way when the stop button takes the tray
    run(0.5);
    // Takes the tray half a second into the third pie. That pie still finishes and is counted, but
    // its end must not make the table usable again.
    l->stopLepka();
    run(0.6);
    EXPECT_EQ(l->pirogCount, 3);
    EXPECT_FALSE(colliderOn(l));  // the table stays unusable while the tray is away
    p->Interact();
    EXPECT_FALSE(l->givePodnos);
    // The stop button again (the player in its area) while the tray bakes takes no second tray.
    l->stopLepka();
    EXPECT_FALSE(l->givePodnos);
    EXPECT_FALSE(l->trayHand.get()->activeSelf());
    EXPECT_FALSE(colliderOn(l));
}

TEST_F(ChoresTest, WrongUsesShowTheirHintForThreeSeconds) {
    RubkaDrov* b = block();
    Pechka* p = stove();
    auto* well = station<KolodecInteract>("Well");
    well->textPods = hidden("WellHint");
    well->chainikAnim = hidden("Filling");
    well->chainikObj = make("WellKettle");
    engine.frame(0);
    b->Interact();
    EXPECT_TRUE(b->podskazkaText.get()->activeSelf());
    hold(chores::kLog, 1);
    p->Interact();
    EXPECT_TRUE(p->podskazka1.get()->activeSelf());
    // The hand holds a log here, not a kettle, so the well shows its hint.
    well->Interact();
    EXPECT_TRUE(well->textPods.get()->activeSelf());
    hold(chores::kKettle, 1);
    p->Interact();  // an empty kettle
    EXPECT_TRUE(p->podskazka2.get()->activeSelf());
    run(3.05);
    for (GameObject* h : {b->podskazkaText.get(), p->podskazka1.get(), p->podskazka2.get(), well->textPods.get()})
        EXPECT_FALSE(h->activeSelf()) << h->name();
    EXPECT_TRUE(inv->iconNoWater.get()->activeSelf());
    // The well fills the kettle in 1 s; the stove boils it into five teas.
    well->Interact();
    EXPECT_TRUE(well->chainikAnim.get()->activeSelf());
    run(1.05);
    EXPECT_TRUE(inv->water);
    EXPECT_FALSE(inv->iconNoWater.get()->activeSelf());
    EXPECT_FALSE(well->chainikAnim.get()->activeSelf());
    // Firewood takes the kettle's place in hand, so the kettle is selected again below. Fed at
    // about 4.1 s, the fire loses logs at 6 and 12 s and still has one when the water boils at
    // about 14.1 s.
    stoke(p, 3);
    inv->selectObjectHand(chores::kKettle);
    p->Interact();
    // The kettle leaves the inventory together with its water while it boils; giveTea returns it
    // empty along with the teas.
    EXPECT_EQ(inv->count(chores::kKettle), 0);
    EXPECT_FALSE(inv->water);
    run(10.05);
    EXPECT_TRUE(p->completeWater);
    EXPECT_TRUE(p->giveTriggerWater.get()->activeSelf());
    p->giveTea();
    EXPECT_EQ(inv->count(chores::kKettle), 1);
    EXPECT_EQ(inv->count(chores::kTea), 5);
}

}  // namespace
}  // namespace hn::test
