/*
 * Keeps a catching run going and settles its score. The spawner fills the scene up to maxCount,
 * each wanderer steers itself between the gathered waypoints, and a contact with the player turns
 * into a catch that reports back through the spawner's static instance. That report raises the
 * score, lengthens the countdown and frees a slot, which the next top-up fills. When the run ends,
 * the manager reads the score from the spawner and compares it with the stored best. The instances
 * are set in awake and tested for null at each use, so a scene without one of them skips that
 * part.
 */
#include "game/modes/survival.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/modes/keys.h"
#include "game/modes/mode_objects.h"
#include "game/modes/money_sbor.h"
#include "game/modes/timers.h"

namespace hn {

using modes::showNumber;

// --------------------------------------------------------------------------------------- spawnDruzhok

void spawnDruzhok::start() {
    // Gathered before the routine starts, because the spawner places nothing while this list is
    // empty.
    waypoint = keyspawn::gather("wayp");
    startRoutine(spawnerKurbo());
}

// The wait stands outside the inner loop, so the missing wanderers come in one burst: with
// maxCount 10 and count 7, three appear together. A caught one is therefore replaced at the next
// top-up, not at once.
Routine spawnDruzhok::spawnerKurbo() {
    for (;;) {
        // With no waypoint or no template nothing can be placed, and nothing is counted.
        while (count < maxCount && !waypoint.empty() && !druzhok.empty()) {
            // Raised before the draw, so each pass moves towards maxCount and the loop ends even
            // if a drawn reference is null.
            ++count;
            // The size is passed as the upper bound, so the index stays valid only because the
            // integer range leaves that bound out.
            const GameObject* at = waypoint[static_cast<size_t>(Random::range(0, static_cast<int>(waypoint.size())))].get();
            const GameObject* t = druzhok[static_cast<size_t>(Random::range(0, static_cast<int>(druzhok.size())))].get();
            if (at && t) instantiate(*t, at->transform().position(), at->transform().rotation());
        }
        co_await WaitForSeconds(kTopUpSeconds);
    }
}

// Leaves `count` alone: schet only grows here, while caughtBy lowers the number of living
// wanderers itself.
void spawnDruzhok::addSCHET() {
    ++schet;
    showNumber(txt, schet);
    if (TimerMiss* t = timer.get()) t->addSeconds(kBonusSeconds);
}

void spawnDruzhok::reflect(Reflect<spawnDruzhok>& r) {
    r.field("waypoint", &spawnDruzhok::waypoint)
        .field("druzhok", &spawnDruzhok::druzhok)
        .field("timer", &spawnDruzhok::timer)
        .field("count", &spawnDruzhok::count)
        .field("maxCount", &spawnDruzhok::maxCount)
        .field("txt", &spawnDruzhok::txt)
        .field("pirozhok", &spawnDruzhok::pirozhok)
        .field("schet", &spawnDruzhok::schet)
        .method("addSCHET", &spawnDruzhok::addSCHET);
}

// ----------------------------------------------------------------------------------------- AI_Druzhok

void AI_Druzhok::start() { waypoints = keyspawn::gather("wayp"); }

// Heads for the current waypoint anew each frame until the agent is stopped or the wanderer is
// caught.
void AI_Druzhok::update() {
    NavMeshAgent* agent = nav.get();
    if (!agent || agent->isStopped || caught) return;
    const GameObject* target = at(waypoints, waypoint_index);
    if (!target) return;
    const Vec3 goal = target->transform().position();
    agent->setDestination(goal);
    distCurrWayp = (transform().position() - goal).length();
    // changeWayp allows a draw at most every other frame. If the new waypoint is also nearer than
    // 5, the next frame only sets the flag again, and the frame after that draws.
    if (distCurrWayp < kArriveDistance && changeWayp) {
        changeWayp = false;
        chooseWaypoint();
        return;
    }
    changeWayp = true;
}

// Redraws until the index differs from the last one: with three waypoints and last 1, the result
// is 0 or 2. The size check must come first, since with a single waypoint the loop would draw 0
// for ever.
void AI_Druzhok::chooseWaypoint() {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) return;  // no other waypoint to draw: keep heading for this one
    int i = waypoint_last;
    while (i == waypoint_last) i = Random::range(0, n);
    waypoint_index = i;
    waypoint_last = i;
}

void AI_Druzhok::onTriggerEnter(Collider& other) {
    if (caught || !other.gameObject().compareTag("Player1")) return;
    caughtBy();
}

// Sets `caught` first, which ends the steering in update and makes further contacts return early
// during the 3 s before the object is destroyed.
void AI_Druzhok::caughtBy() {
    caught = true;
    if (NavMeshAgent* agent = nav.get()) agent->isStopped = true;
    modes::playState(anim, "death");
    GameObject& o = gameObject();
    // The figure stays in the scene for its death state, so its collider, controller, voice and
    // sound are switched off now instead of at destruction.
    if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* cc = o.getComponent<CharacterController>()) cc->setEnabled(false);
    modes::setComponentEnabled(o, "randomVoiceLizard", false);
    if (auto* a = o.getComponent<AudioSource>()) a->setEnabled(false);
    setActive(deathObj, true);
    if (spawnDruzhok* s = spawnDruzhok::instance.get()) {
        s->addSCHET();
        setActive(s->pirozhok, true);
        // The slot is freed at the catch, so a replacement may appear while this figure is still
        // lying there.
        --s->count;
    }
    if (MoneySbor* m = MoneySbor::instance.get()) m->moneySbor(spawnDruzhok::kCatchMoney);
    startRoutine(destTimer());
}

// The delay leaves time for the death state and deathObj to be seen. The spawner is looked up
// again after the wait because it may have gone in the meantime.
Routine AI_Druzhok::destTimer() {
    co_await WaitForSeconds(kDestroySeconds);
    if (spawnDruzhok* s = spawnDruzhok::instance.get()) setActive(s->pirozhok, false);
    destroy(&gameObject());
}

void AI_Druzhok::reflect(Reflect<AI_Druzhok>& r) {
    r.field("waypoints", &AI_Druzhok::waypoints)
        .field("waypoint_index", &AI_Druzhok::waypoint_index)
        .field("waypoint_last", &AI_Druzhok::waypoint_last)
        .field("distCurrWayp", &AI_Druzhok::distCurrWayp)
        .field("changeWayp", &AI_Druzhok::changeWayp)
        .field("caught", &AI_Druzhok::caught)
        .field("deathObj", &AI_Druzhok::deathObj)
        .field("anim", &AI_Druzhok::anim)
        .field("nav", &AI_Druzhok::nav);
}

// ------------------------------------------------------------------------------------ the run's end

void deathTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (SurvKurboManager* m = SurvKurboManager::instance.get()) m->death();
}

// Takes the score from the spawner; without one, the manager's own schet stands.
void SurvKurboManager::death() {
    setActive(controller, false);
    setActive(deathUI, true);
    if (spawnDruzhok* s = spawnDruzhok::instance.get()) schet = s->schet;
    record = PlayerPrefs::getInt(prefkeys::kSurv1, 0);
    // A missing key reads as 0, so a run without catches stores nothing, and an equal score leaves
    // the stored value alone. With 12 stored, 15 catches store 15 and show 15 twice, while 9
    // catches show 9 and 12.
    if (record < schet) {
        record = schet;
        PlayerPrefs::setInt(prefkeys::kSurv1, schet);
    }
    showNumber(txt_curr, schet);
    showNumber(txt_record, record);
}

void SurvKurboManager::restart() { Engine::current()->loadScene(kModesScene); }

void SurvKurboManager::exit() { Engine::current()->loadScene(kMenuScene); }

void SurvKurboManager::reflect(Reflect<SurvKurboManager>& r) {
    r.field("schet", &SurvKurboManager::schet)
        .field("record", &SurvKurboManager::record)
        .field("txt_curr", &SurvKurboManager::txt_curr)
        .field("txt_record", &SurvKurboManager::txt_record)
        .field("deathUI", &SurvKurboManager::deathUI)
        .field("controller", &SurvKurboManager::controller)
        .method("death", &SurvKurboManager::death)
        .method("restart", &SurvKurboManager::restart)
        .method("exit", &SurvKurboManager::exit);
}

}  // namespace hn
