/*
 * Runs the pie modes: pies are picked up, thrown, and used up by the triggers they enter. throwPie
 * makes the flying copies, and the triggers recognise them by the tag "pirog", some also by their
 * PirogController. takePie removes that tag as it destroys the pie, so its answer decides whether
 * the pie still counts. TargetTrigger and KeyManager1 each hold a ready flag and reach one another
 * through their static instances; the finish they share needs both. Bullet hits, counted pick-ups
 * and a timed spawner have components of their own.
 */
#include "game/modes/pies.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/modes/mode_objects.h"
#include "game/modes/money_sbor.h"

namespace hn {

using modes::play;
using modes::showNumber;

namespace {

constexpr char kPie[] = "pirog";

/// Takes a pie that entered a target: false when `other` is no (longer a) pie. The pie is retagged so
/// that nothing counts it again before its destruction at the end of the frame.
bool takePie(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag(kPie)) return false;
    o.setTag("Untagged");
    destroy(&o);
    return true;
}

/// A copy of the pie template at `from`, pushed along its forward by `force` (one plain force step).
GameObject* throwPie(const Ref<GameObject>& pie, const Ref<Transform>& from, float force) {
    const GameObject* t = pie.get();
    const Transform* p = from.get();
    if (!t || !p) return nullptr;
    GameObject* o = instantiate(*t, p->position(), p->rotation());
    if (!o) return nullptr;
    if (auto* body = o->getComponent<Rigidbody>()) body->addForce(p->forward() * force, ForceMode::Force);
    return o;
}

}  // namespace

// ------------------------------------------------------------------------------- carrying one pie

void PirogDrop1::collectPirog() {
    // On this path the hand holds one pie at most: 0 becomes 1 here and dropPirog brings it back
    // to 0.
    if (count_Pirog != 0) return;
    setActive(dropButton, true);
    ++count_Pirog;
    setActive(pirogMesh, true);
    play(aud);
}

void PirogDrop1::dropPirog() {
    if (count_Pirog <= 0) return;
    setActive(dropButton, false);
    --count_Pirog;
    setActive(pirogMesh, false);
    GameObject* o = throwPie(pirog, spawnPoint, SpeedAim);
    if (!o) return;
    if (auto* c = o->getComponent<PirogController>()) {
        // fly keeps the new pie from being picked up again as it leaves the hand; attack makes it
        // one that kormTrigger1 reacts to.
        c->fly = true;
        c->attack = true;
        c->flyVoid();
    }
}

void PirogDrop1::reflect(Reflect<PirogDrop1>& r) {
    r.field("count_Pirog", &PirogDrop1::count_Pirog)
        .field("pirog", &PirogDrop1::pirog)
        .field("spawnPoint", &PirogDrop1::spawnPoint)
        .field("SpeedAim", &PirogDrop1::SpeedAim)
        .field("pirogMesh", &PirogDrop1::pirogMesh)
        .field("dropButton", &PirogDrop1::dropButton)
        .field("aud", &PirogDrop1::aud)
        .method("collectPirog", &PirogDrop1::collectPirog)
        .method("dropPirog", &PirogDrop1::dropPirog);
}

void PirogController::onTriggerEnter(Collider& other) {
    if (collected || fly || !other.gameObject().compareTag("Player1")) return;
    PirogDrop1* hand = PirogDrop1::instance.get();
    // collectPirog ignores a full hand without reporting it, so the hand is checked first;
    // otherwise the pie would be destroyed uncounted. As it is, the pie stays in the scene and can
    // be taken later.
    if (!hand || hand->count_Pirog != 0) return;
    // Set before the destruction, which comes only at the end of the frame, so another trigger
    // event until then cannot count this pie twice.
    collected = true;
    hand->collectPirog();
    destroy(&gameObject());
}

Routine PirogController::flyTimer() {
    co_await WaitForSeconds(kFlySeconds);
    fly = false;
}

void PirogController::reflect(Reflect<PirogController>& r) {
    r.field("fly", &PirogController::fly)
        .field("attack", &PirogController::attack)
        .field("collected", &PirogController::collected)
        .method("flyVoid", &PirogController::flyVoid);
}

void PirogDrop::start() { showNumber(txtPirog, count_Pirog); }

// Throws from a counted supply. Unlike PirogDrop1, it leaves the copy's fly and attack as the
// template has them.
void PirogDrop::dropPirog() {
    if (count_Pirog <= 0) return;
    --count_Pirog;
    showNumber(txtPirog, count_Pirog);
    throwPie(pirog, spawnPoint, SpeedAim);
}

void PirogDrop::reflect(Reflect<PirogDrop>& r) {
    r.field("count_Pirog", &PirogDrop::count_Pirog)
        .field("txtPirog", &PirogDrop::txtPirog)
        .field("pirog", &PirogDrop::pirog)
        .field("spawnPoint", &PirogDrop::spawnPoint)
        .field("SpeedAim", &PirogDrop::SpeedAim)
        .method("dropPirog", &PirogDrop::dropPirog);
}

// ------------------------------------------------------------------------------------- delivery

void TargetTrigger::start() {
    showNumber(txtTarget, target);
    showNumber(txtCurr, curr);
    showNumber(txtTargetUI, target);
    showNumber(txtCurrUI, curr);
}

void TargetTrigger::onTriggerEnter(Collider& other) {
    if (!takePie(other)) return;
    ++curr;
    showNumber(txtCurr, curr);
    showNumber(txtCurrUI, curr);
    play(aud);
    if (MoneySbor* m = MoneySbor::instance.get()) m->moneySbor(kPieMoney);
    // With a target of 5, the fifth pie and each later one get here. The steps only switch things
    // on, so repeating them changes nothing, and later pies still earn money.
    if (curr >= target) {
        setActive(finishPirog, true);
        ready = true;
        winChek();
    }
}

// Called from both sides, when the pies and when the keys are complete, so whichever goal is met
// second switches the finish on. Without a KeyManager1 the finish stays off.
void TargetTrigger::winChek() {
    const KeyManager1* keys = KeyManager1::instance.get();
    if (ready && keys && keys->ready) setActive(finish, true);
}

void TargetTrigger::reflect(Reflect<TargetTrigger>& r) {
    r.field("target", &TargetTrigger::target)
        .field("curr", &TargetTrigger::curr)
        .field("txtTarget", &TargetTrigger::txtTarget)
        .field("txtCurr", &TargetTrigger::txtCurr)
        .field("txtTargetUI", &TargetTrigger::txtTargetUI)
        .field("txtCurrUI", &TargetTrigger::txtCurrUI)
        .field("ready", &TargetTrigger::ready)
        .field("finishPirog", &TargetTrigger::finishPirog)
        .field("finish", &TargetTrigger::finish)
        .field("aud", &TargetTrigger::aud)
        .method("winChek", &TargetTrigger::winChek);
}

void KeyManager1::start() { showNumber(txtTarg, targKey); }

void KeyManager1::getKey() {
    ++currKey;
    showNumber(txtCurr, currKey);
    play(aud);
    if (currKey == targKey) {
        setActive(finishObj, true);
        // ready must be set before winChek, which reads it; this call matters when the pies were
        // completed first.
        ready = true;
        if (TargetTrigger* t = TargetTrigger::instance.get()) t->winChek();
    }
}

void KeyManager1::reflect(Reflect<KeyManager1>& r) {
    r.field("currKey", &KeyManager1::currKey)
        .field("targKey", &KeyManager1::targKey)
        .field("txtCurr", &KeyManager1::txtCurr)
        .field("txtTarg", &KeyManager1::txtTarg)
        .field("aud", &KeyManager1::aud)
        .field("finishObj", &KeyManager1::finishObj)
        .field("ready", &KeyManager1::ready)
        .method("getKey", &KeyManager1::getKey);
}

void KeyInteract1::Interact() {
    if (KeyManager1* m = KeyManager1::instance.get()) m->getKey();
    destroy(&gameObject());
}

// ------------------------------------------------------------------------------------- stunning

void kormTrigger1::onTriggerEnter(Collider& other) {
    const auto* pie = other.gameObject().getComponent<PirogController>();
    // takePie comes last because it uses the pie up: a pie without the attack mark is left alone.
    if (!pie || !pie->attack || !takePie(other)) return;
    modes::playState(anim, "kick");
    play(aud);
    if (stunned) return;  // the running stun ends on its own time
    stunned = true;
    if (NavMeshAgent* agent = nav.get()) {
        // What is switched off here is restored by wakeUp, so a change to one needs the matching
        // change in the other. While untagged, the object does not match "mob".
        agent->setEnabled(false);
        modes::setComponentEnabled(agent->gameObject(), "AI_UCH", false);
        agent->gameObject().setTag("Untagged");
    }
    startRoutine(wakeUp());
}

Routine kormTrigger1::wakeUp() {
    co_await WaitForSeconds(kStunSeconds);
    stunned = false;
    // The handle is read again after the wait, since the agent may be gone by then; stunned is
    // cleared in either case, so a new hit can start another stun.
    if (NavMeshAgent* agent = nav.get()) {
        agent->setEnabled(true);
        modes::setComponentEnabled(agent->gameObject(), "AI_UCH", true);
        agent->gameObject().setTag("mob");
    }
}

void kormTrigger1::reflect(Reflect<kormTrigger1>& r) {
    r.field("nav", &kormTrigger1::nav)
        .field("anim", &kormTrigger1::anim)
        .field("aud", &kormTrigger1::aud)
        .field("stunned", &kormTrigger1::stunned);
}

// --------------------------------------------------------------------------------- feeding, shooting

void kormTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kPie)) return;
    Image* bar = img.get();
    // addDamage is a share of the whole bar: 0.25 takes it from 0.5 to 0.75, and the block below
    // needs a fill of exactly 1. Without a bar the pie is still taken and the sound played.
    if (bar) bar->setFillAmount(bar->fillAmount() + addDamage);
    play(aud);
    if (bar && bar->fillAmount() == 1.0f) {
        const GameObject* t = deadPrefab.get();
        const Transform* p = deadPoint.get();
        if (t && p) instantiate(*t, p->position(), p->rotation());
        setActive(finishKT, true);
    }
    takePie(other);
}

void kormTrigger::reflect(Reflect<kormTrigger>& r) {
    r.field("img", &kormTrigger::img)
        .field("addDamage", &kormTrigger::addDamage)
        .field("aud", &kormTrigger::aud)
        .field("finishKT", &kormTrigger::finishKT)
        .field("deadPrefab", &kormTrigger::deadPrefab)
        .field("deadPoint", &kormTrigger::deadPoint);
}

void GovnoVozHP::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Bullet")) return;
    Image* bar = img.get();
    // Here the bar runs down, and the finish needs a fill of exactly 0. This trigger does not
    // remove the bullet.
    if (bar) bar->setFillAmount(bar->fillAmount() - addDamage);
    play(aud);
    if (bar && bar->fillAmount() == 0.0f) setActive(finishKT, true);
}

void GovnoVozHP::reflect(Reflect<GovnoVozHP>& r) {
    r.field("img", &GovnoVozHP::img)
        .field("addDamage", &GovnoVozHP::addDamage)
        .field("aud", &GovnoVozHP::aud)
        .field("finishKT", &GovnoVozHP::finishKT);
}

// ------------------------------------------------------------------------------------ collecting

void SchetPirogob::start() {
    showNumber(txt_count, count);
    showNumber(txt_full, full);
}

void SchetPirogob::collect() {
    ++count;
    showNumber(txt_count, count);
    play(collectAud);
    // Equality makes this fire once as the count climbs: with full at 3, the third pie switches
    // the finish on and a fourth does not repeat it.
    if (count == full) setActive(finishKT, true);
}

void SchetPirogob::reflect(Reflect<SchetPirogob>& r) {
    r.field("count", &SchetPirogob::count)
        .field("full", &SchetPirogob::full)
        .field("txt_count", &SchetPirogob::txt_count)
        .field("txt_full", &SchetPirogob::txt_full)
        .field("collectAud", &SchetPirogob::collectAud)
        .field("finishKT", &SchetPirogob::finishKT)
        .method("collect", &SchetPirogob::collect);
}

void pirogTrigger::onTriggerEnter(Collider& other) {
    if (collected || !other.gameObject().compareTag("Player1")) return;
    collected = true;
    if (SchetPirogob* s = SchetPirogob::instance.get()) s->collect();
    destroy(&gameObject());
}

// --------------------------------------------------------------------------------------- hazards

Routine kakaxaSpawn::spawner() {
    for (;;) {
        co_await WaitForSeconds(kInterval);
        const GameObject* t = kaka.get();
        const Transform* p = point.get();
        if (t && p) instantiate(*t, p->position(), p->rotation());
        ++x;
        // x counts every round, even one where the template or point was missing. It is tested
        // after the increment: starting at x = 0 with kLast = 3, the routine ends after four
        // rounds.
        if (x > kLast) co_return;
    }
}

void kakaxaSpawn::reflect(Reflect<kakaxaSpawn>& r) {
    r.field("x", &kakaxaSpawn::x).field("kaka", &kakaxaSpawn::kaka).field("point", &kakaxaSpawn::point);
}

}  // namespace hn
