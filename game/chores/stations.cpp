/*
 * Runs four work stations, each of which turns items of the shared inventory into something else
 * after a wait. An Interact() checks the slot in hand, takes the item and starts a routine, which
 * finishes the job and usually frees the station again. The moulding table and the stove also
 * share the tray: stopLepka() puts it in the hand, the stove's Interact() takes it through
 * startBake(), and givePirog() ends the trip through endBake(). The table's pirogCount must
 * survive that whole trip, because the stove draws the pies from it and endBake() pays them out.
 */
#include "game/chores/stations.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/chores/inventory_script.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

// Null while no inventory exists, so callers test the result, or rely on holding() having done so.
InventoryScript* inventory() { return InventoryScript::instance.get(); }

/// The slot in hand when it holds at least `min` items.
bool holding(int slot, int min = 1) {
    InventoryScript* inv = inventory();
    // A missing inventory counts as an empty hand, so a true result also proves that inventory()
    // is not null.
    return inv && inv->inHand(slot) && inv->count(slot) >= min;
}

/// Takes one of `slot` and empties the hand once none is left.
void takeOne(InventoryScript& inv, int slot) {
    // The count changes before connectInventory(), which draws labels and icons from it. With 3
    // logs the hand keeps the slot for two more uses; the use that brings the count to 0 empties
    // it.
    inv.add(slot, -1);
    inv.connectInventory();
    if (inv.count(slot) == 0) inv.clearInventory();
}

void playState(const Ref<Animator>& a, const char* state) {
    if (Animator* anim = a.get()) anim->play(state);
}

}  // namespace

// ------------------------------------------------------------------------------------------ shared

BoxCollider* ChoresStation::collider() { return gameObject().getComponent<BoxCollider>(); }

void ChoresStation::setCollider(bool on) {
    if (BoxCollider* c = collider()) c->setEnabled(on);
}

// The list is taken by value and moved into the routine, because it must outlive this call by 3 s.
// It may name more objects than the one shown.
void ChoresStation::hint(const Ref<GameObject>& shown, std::vector<Ref<GameObject>> hidden) {
    setActive(shown, true);
    startRoutine(hideHint(std::move(hidden)));
}

// No timer is cancelled by a later hint. Used at 0 s and again at 2 s, a station hides its hint at
// 3 s, from the first timer.
Routine ChoresStation::hideHint(std::vector<Ref<GameObject>> hidden) {
    co_await WaitForSeconds(kHint);
    setActiveAll(hidden, false);
}

// -------------------------------------------------------------------------------- chopping block

void RubkaDrov::Interact() {
    InventoryScript* inv = inventory();
    if (!holding(chores::kLog)) {
        hint(podskazkaText, {podskazkaText});
        return;
    }
    // Tested after the log check, so a use without a log still gets its hint while the block is
    // busy.
    if (!active) return;
    // Dereferencing is fine here: holding() returned true, which needs an inventory.
    takeOne(*inv, chores::kLog);
    // The collider keeps the ray off the block during the chop and `active` refuses a use that
    // arrives anyway. chop() restores both.
    setCollider(false);
    active = false;
    playState(anim, "rubka");
    startRoutine(chop());
}

Routine RubkaDrov::chop() {
    co_await WaitForSeconds(kChop);
    // One piece appears per spawn point that is set, so the yield of a log is the length of that
    // list. Without a template nothing appears, but the block still becomes usable again below.
    if (GameObject* original = poleno.get())
        for (const Ref<Transform>& p : spawnPoints)
            if (Transform* t = p.get()) instantiate(*original, t->position(), t->rotation());
    active = true;
    setCollider(true);
}

void RubkaDrov::reflect(Reflect<RubkaDrov>& r) {
    reflectBase(r);
    r.field("anim", &RubkaDrov::anim)
        .field("poleno", &RubkaDrov::poleno)
        .field("spawnPoints", &RubkaDrov::spawnPoints)
        .field("active", &RubkaDrov::active)
        .field("podskazkaText", &RubkaDrov::podskazkaText);
}

// ------------------------------------------------------------------------------------------ well

void KolodecInteract::Interact() {
    // Needs at least one kettle in the slot and the slot in hand. The kettle is not taken from the
    // inventory; only its `water` flag changes, in fill().
    if (holding(chores::kKettle)) {
        setActive(chainikAnim, true);
        setActive(chainikObj, false);
        startRoutine(fill());
        return;
    }
    hint(textPods, {textPods});
}

Routine KolodecInteract::fill() {
    co_await WaitForSeconds(kFill);
    // The inventory is fetched again after the wait instead of being kept across it. Until this
    // point the stove still treats the kettle as empty.
    if (InventoryScript* inv = inventory()) inv->water = true;
    if (auto* a = gameObject().getComponent<AudioSource>()) a->play();
    setActive(chainikAnim, false);
    setActive(chainikObj, true);
}

void KolodecInteract::reflect(Reflect<KolodecInteract>& r) {
    reflectBase(r);
    r.field("chainikAnim", &KolodecInteract::chainikAnim)
        .field("chainikObj", &KolodecInteract::chainikObj)
        .field("textPods", &KolodecInteract::textPods);
}

// -------------------------------------------------------------------------------- moulding table

void Lepka::update() {
    // These objects follow the state every frame, so the other methods only change mukaTrue and
    // pirogCount and need not refresh them.
    setActive(muka, mukaTrue);
    setActive(uiMuka, mukaTrue);
    setActive(stopTrigger, pirogCount > 1);
}

void Lepka::showTray() {
    setActiveAll(pirozhki, false);
    // Bounded by both the count and the list, so a tray with fewer pie objects than pies shows as
    // many as it has.
    for (int i = 0; i < pirogCount && i < static_cast<int>(pirozhki.size()); ++i)
        setActive(pirozhki[static_cast<size_t>(i)], true);
}

void Lepka::Interact() {
    // This chain runs before flour is poured below, so the use that fills the bowl does not also
    // mould a pie; the next one does. A full tray of 13 is taken into the hand instead.
    if (!mukaTrue) {
        hint(podskazka, {podskazka});
    } else if (pirogCount < kTray) {
        setCollider(false);
        playState(animPodnos, "lepka");
        startRoutine(lepkaTime());
    } else {
        stopLepka();
    }
    InventoryScript* inv = inventory();
    if (inv && holding(chores::kFlour) && !mukaTrue) {
        mukaTrue = true;
        // The same use has just shown this hint, since the bowl was empty when the chain above
        // ran. Hiding it at once keeps it from appearing when flour was in hand.
        setActive(podskazka, false);
        if (Image* bar = mukaHPbar.get()) bar->setFillAmount(1);
        inv->add(chores::kFlour, -1);
        inv->connectInventory();
        // The hand is emptied even when more flour is left, unlike takeOne(), so another bag must
        // be selected again.
        inv->clearInventory();
    }
}

Routine Lepka::lepkaTime() {
    co_await WaitForSeconds(kMould);
    if (Image* bar = mukaHPbar.get()) {
        // The bar's fill is the only record of the flour left. A bag starts at 1 and lasts 12
        // pies: after 11 about 0.083 remains, above the limit, and after 12 about 0. The 0.05
        // margin absorbs float rounding. A tray of 13 therefore needs a second bag.
        bar->setFillAmount(bar->fillAmount() - 1.0f / 12.0f);
        if (bar->fillAmount() <= 0.05f) mukaTrue = false;
    }
    // A tray taken while this pie was moulded stays away: the table is usable again only after the
    // hand-over, so no second tray can be started meanwhile.
    if (!givePodnos && !trayAway_) setCollider(true);
    // Counted even if the tray was taken during the wait, so this pie still belongs to that tray
    // when endBake() pays it out.
    ++pirogCount;
    showTray();
}

void Lepka::stopLepka() {
    if (trayAway_) return;  // one tray at a time: it is carried or in the stove
    trayAway_ = true;
    setActive(trayHand, true);
    setCollider(false);
    if (Animator* a = animPodnos.get()) a->gameObject().setActive(false);
    if (trayConnect* t = trayConnect::instance.get()) t->connectPirog(pirogCount);
    if (InventoryScript* inv = inventory()) inv->clearInventory();
    setActive(inventoryUI, false);
    setActive(buttonStop, false);
    // True only while the tray is carried, until startBake(); the stove accepts the tray by this
    // flag. trayAway_ lasts longer, until endBake().
    givePodnos = true;
}

// Leaves pirogCount and trayAway_ alone: the stove reads the count right after this call, and the
// table must stay closed during baking.
void Lepka::startBake() {
    setActive(trayHand, false);
    setActive(inventoryUI, true);
    givePodnos = false;
}

void Lepka::endBake() {
    trayAway_ = false;
    setCollider(true);
    if (Animator* a = animPodnos.get()) a->gameObject().setActive(true);
    if (InventoryScript* inv = inventory()) {
        // Must come before the reset of pirogCount below. A tray of 8 pies adds 8 to the slot.
        inv->add(chores::kPies, pirogCount);
        inv->connectInventory();
    }
    pirogCount = 0;
    setActiveAll(pirozhki, false);
}

void Lepka::reflect(Reflect<Lepka>& r) {
    reflectBase(r);
    r.field("pirogCount", &Lepka::pirogCount)
        .field("pirozhki", &Lepka::pirozhki)
        .field("animPodnos", &Lepka::animPodnos)
        .field("mukaTrue", &Lepka::mukaTrue)
        .field("mukaHPbar", &Lepka::mukaHPbar)
        .field("muka", &Lepka::muka)
        .field("uiMuka", &Lepka::uiMuka)
        .field("givePodnos", &Lepka::givePodnos)
        .field("trayHand", &Lepka::trayHand)
        .field("inventoryUI", &Lepka::inventoryUI)
        .field("buttonStop", &Lepka::buttonStop)
        .field("stopTrigger", &Lepka::stopTrigger)
        .field("podskazka", &Lepka::podskazka)
        .method("stopLepka", &Lepka::stopLepka)
        .method("startBake", &Lepka::startBake)
        .method("endBake", &Lepka::endBake);
}

// ------------------------------------------------------------------------------------------ stove

void Pechka::start() {
    setActiveAll(drova, false);
    // One burn loop serves the stove for good; adding logs never starts another.
    startRoutine(kosterController());
}

void Pechka::showFire() {
    if (Text* t = txt_Drov.get()) t->text = std::to_string(static_cast<int>(drovaCount));
    // Full at 28 logs, so 7 logs fill a quarter of the bar.
    if (Image* bar = barDrov.get()) bar->setFillAmount(drovaCount / static_cast<float>(kMaxLogs));
    setActiveAll(drova, false);
    for (int i = 0; i < static_cast<int>(drovaCount) && i < static_cast<int>(drova.size()); ++i)
        setActive(drova[static_cast<size_t>(i)], true);
}

Routine Pechka::kosterController() {
    // The beat runs from the scene's start, whenever the logs were put in.
    while (true) {
        co_await WaitForSeconds(kBurn);
        if (drovaCount > 0) {
            // One log goes per 6 s beat. A full stove of 28 burns for 162 to 168 s, depending on
            // how soon the first beat comes.
            drovaCount -= 1;
            showFire();
            setActive(koster, drovaCount > 0);
        }
    }
}

// All three hints are passed for hiding, so whichever one is up goes away with the timer.
void Pechka::stoveHint(const Ref<GameObject>& shown) { hint(shown, {podskazka, podskazka1, podskazka2}); }

void Pechka::Interact() {
    InventoryScript* inv = inventory();
    int inHand = inv ? inv->currentIndex : chores::kNone;
    Lepka* table = Lepka::instance.get();
    bool trayCarried = table && table->givePodnos;
    // Firewood in hand implies an inventory, since a missing one reads as kNone. At 28 logs the
    // use keeps the firewood.
    if (inHand == chores::kFirewood) {
        if (drovaCount < kMaxLogs && inv->count(chores::kFirewood) > 0) {
            takeOne(*inv, chores::kFirewood);
            drovaCount += 1;
            setActive(koster, true);
            showFire();
        }
    } else if (inHand != chores::kKettle && !trayCarried) {
        // Reached with a useless item or an empty hand and no tray. The raw log has its own hint.
        stoveHint(inHand == chores::kLog ? podskazka1 : podskazka);
        return;
    }
    if (trayCarried) {
        // Cleared before the routine starts, because pirogBake() loops only while it is false.
        // Stopping the earlier routine keeps two of them from filling one bar at double speed.
        completeBake = false;
        stopRoutine(baking_);
        baking_ = startRoutine(pirogBake());
        table->startBake();
        setActive(drovTxt, true);
        setActive(drovTxtComplete, false);
        setActive(podnos, true);
        setActive(barPechObj, true);
        if (Image* bar = barPechka.get()) bar->setFillAmount(0);
        setActiveAll(pirozhki, false);
        // Independent of the firewood branch: one use can add a log and put in the tray.
        for (int i = 0; i < table->pirogCount && i < static_cast<int>(pirozhki.size()); ++i)
            setActive(pirozhki[static_cast<size_t>(i)], true);
    }
    if (inv && inv->inHand(chores::kKettle)) {
        if (inv->water) {
            setActive(chainikMesh, true);
            completeWater = false;
            setActive(barWaterObj, true);
            setActive(waterTxt, true);
            setActive(waterTxtComplete, false);
            // The kettle leaves the inventory with its water spent. giveTea() returns it empty, so
            // it must visit the well before the next boil.
            inv->water = false;
            inv->set(chores::kKettle, 0);
            inv->connectInventory();
            inv->clearInventory();
            stopRoutine(boiling_);
            boiling_ = startRoutine(waterBake());
        } else {
            stoveHint(podskazka2);
        }
    }
}

Routine Pechka::pirogBake() {
    while (!completeBake) {
        co_await WaitForSeconds(kTick);
        Image* bar = barPechka.get();
        if (!bar) co_return;
        // Without logs the tick adds nothing, but progress is kept and resumes with the fire. At
        // 0.1 per tick of 1 s, baking takes about ten burning ticks.
        if (drovaCount > 0) {
            bar->setFillAmount(bar->fillAmount() + kStep);
            if (bar->fillAmount() == 1) {
                completeBake = true;
                setActive(drovTxt, false);
                setActive(drovTxtComplete, true);
                setActive(giveTrigger, true);
            }
        }
    }
}

// Works like pirogBake() with its own bar and flag. Both can run on the same fire at no extra
// cost, since logs burn by time and not by use.
Routine Pechka::waterBake() {
    while (!completeWater) {
        co_await WaitForSeconds(kTick);
        Image* bar = waterBar.get();
        if (!bar) co_return;
        if (drovaCount > 0) {
            bar->setFillAmount(bar->fillAmount() + kStep);
            if (bar->fillAmount() == 1) {
                completeWater = true;
                setActive(waterTxt, false);
                setActive(waterTxtComplete, true);
                setActive(giveTriggerWater, true);
                setActive(parMesh, true);
            }
        }
    }
}

void Pechka::givePirog() {
    setActive(podnos, false);
    if (Image* bar = barPechka.get()) bar->setFillAmount(0);
    setActive(barPechObj, false);
    setActive(giveTrigger, false);
    if (Lepka* table = Lepka::instance.get()) table->endBake();
    // The payment is fixed at 70, whatever the number of pies on the tray.
    if (MoneyController* m = MoneyController::instance.get()) m->updateMoney();
}

void Pechka::giveTea() {
    // Interact() does not zero this bar when a kettle is put on, so this reset is what makes the
    // next boil start from nothing.
    if (Image* bar = waterBar.get()) bar->setFillAmount(0);
    if (InventoryScript* inv = inventory()) {
        // Set, not added, so the slot holds exactly one kettle afterwards, while the 5 teas add to
        // those already held.
        inv->set(chores::kKettle, 1);
        inv->add(chores::kTea, 5);
        inv->connectInventory();
    }
    setActive(giveTriggerWater, false);
    setActive(parMesh, false);
    setActive(chainikMesh, false);
    setActive(barWaterObj, false);
}

void Pechka::reflect(Reflect<Pechka>& r) {
    reflectBase(r);
    r.field("drovaCount", &Pechka::drovaCount)
        .field("drova", &Pechka::drova)
        .field("koster", &Pechka::koster)
        .field("txt_Drov", &Pechka::txt_Drov)
        .field("barDrov", &Pechka::barDrov)
        .field("podnos", &Pechka::podnos)
        .field("pirozhki", &Pechka::pirozhki)
        .field("barPechka", &Pechka::barPechka)
        .field("barPechObj", &Pechka::barPechObj)
        .field("drovTxt", &Pechka::drovTxt)
        .field("drovTxtComplete", &Pechka::drovTxtComplete)
        .field("giveTrigger", &Pechka::giveTrigger)
        .field("completeBake", &Pechka::completeBake)
        .field("chainikMesh", &Pechka::chainikMesh)
        .field("parMesh", &Pechka::parMesh)
        .field("waterBar", &Pechka::waterBar)
        .field("barWaterObj", &Pechka::barWaterObj)
        .field("waterTxt", &Pechka::waterTxt)
        .field("waterTxtComplete", &Pechka::waterTxtComplete)
        .field("giveTriggerWater", &Pechka::giveTriggerWater)
        .field("completeWater", &Pechka::completeWater)
        .field("podskazka", &Pechka::podskazka)
        .field("podskazka1", &Pechka::podskazka1)
        .field("podskazka2", &Pechka::podskazka2)
        .method("givePirog", &Pechka::givePirog)
        .method("giveTea", &Pechka::giveTea);
}

}  // namespace hn
