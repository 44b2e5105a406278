/*
 * Runs a repeating attack cycle and the objects that fight in it. napadenie() waits, shows the
 * warning and starts waiting(), a deadline that startShoot() answers by setting startingShoot.
 * startShoot() swaps the current view for the first-person rig and makes a spawner, whose clones
 * report being shot to killplus(); exitShoot() undoes the swap and starts napadenie() again. The
 * parts reach each other through static instance references, which may be empty and are checked
 * before use.
 */
#include "game/night/interlude.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/services/player_prefs.h"
#include "game/combat/projectiles.h"
#include "game/combat/voices.h"
#include "game/menu/pref_keys.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/energy_gg.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

/// `o` or the nearest of its parents tagged `tag`, or null.
GameObject* taggedSelfOrParent(GameObject& o, std::string_view tag) {
    // The walk begins at the object itself, so a collider on a child of the rig or of a projectile
    // still leads to the tagged object above it.
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().compareTag(tag)) return &t->gameObject();
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ the attacks

bool DefenseKurboManag::rowFor(int day, Row& out) {
    if (day <= 0) return false;
    switch (day) {
        case 1: out = {7, {90, 180}}; break;
        case 2: out = {9, {80, 150}}; break;
        case 3: out = {12, {60, 130}}; break;
        case 4:
        case 5: out = {15, {50, 130}}; break;
        // Index 6 and above share this hardest row.
        default: out = {20, {50, 130}}; break;
    }
    return true;
}

void DefenseKurboManag::start() {
    // Campaign nights read "save", which nothing writes: they play row 1.
    day = CCTV::customNight() ? PlayerPrefs::getInt(prefkeys::kCustom, 1) : PlayerPrefs::getInt(prefkeys::kSave, 1);
    Row row;
    // For an index of 0 or below, row is left unset and must not be read.
    if (rowFor(day, row)) {
        targetKills = row.targetKills;
        napad_time = row.napad;
    }
    startRoutine(napadenie());
}

Routine DefenseKurboManag::napadenie() {
    co_await WaitForSeconds(Random::range(napad_time.x, napad_time.y));
    setActive(predupr, true);
    setActive(buttonStart, true);
    // Cleared before the deadline starts: a flag left over from the previous fight would let
    // waiting() end without any effect.
    startingShoot = false;
    startRoutine(waiting());
}

Routine DefenseKurboManag::waiting() {
    // The deadline is not cancelled by the start button; it runs out and then finds the flag set.
    // timerWaiting must therefore stay shorter than a fight plus the next pause, or an old
    // deadline would read the flag already cleared for a new warning.
    co_await WaitForSeconds(timerWaiting);
    if (startingShoot) co_return;
    // No killer flag: the death sequence shows no screamer of its own.
    if (deathScream* d = deathScream::instance.get()) d->death();
}

void DefenseKurboManag::startShoot() {
    if (scream2) return;  // one fight at a time: a second press must not make a second spawner
    kills = 0;
    CCTV* tv = CCTV::instance.get();
    if (tv) tv->day = 1;
    startingShoot = true;
    scream2 = true;
    // Remembered before offCameras() is called, so that exitShoot() can give back the view the
    // player had. Without a CCTV the fight counts as started from the room.
    feedsWereUp_ = tv && tv->cctvopen;
    if (feedsWereUp_) {
        tv->offCameras();
        setActive(GameCanvas, false);
    } else {
        setActive(roomCanvas, false);
        setActive(roomCamera, false);
    }
    setActive(predupr, false);
    // The rig is switched on before the spawner is made, as clones look up their target by tag
    // when they awake.
    setActive(playerController, true);
    if (GameObject* rig = playerController.get(); rig && !startPosition.empty()) {
        int i = Random::range(0, static_cast<int>(startPosition.size()));
        if (Transform* p = startPosition[static_cast<size_t>(i)].get())
            rig->transform().setPositionAndRotation(p->position(), p->rotation());
    }
    if (GameObject* t = spawner.get()) {
        // Without a spawner point the clones start from this component's own position.
        Vec3 at = spawnerPoint.get() ? spawnerPoint->position() : transform().position();
        GameObject* made = instantiate(*t, at, transform().rotation());
        if (KurboKTSpawn2* s = made ? made->getComponent<KurboKTSpawn2>() : nullptr) {
            // exitShoot() destroys the spawner through this reference, so it has to name the one
            // just made.
            KurboKTSpawn2::instance = s->self<KurboKTSpawn2>();
            // The count must be in place before release(), whose loop compares against it.
            s->maxSpawn = targetKills;
            s->release();
        }
    }
    fadeNightScreens(true);
    setActive(buttonStart, false);
    if (EnergyGG* clock = EnergyGG::instance.get())
        if (AudioSource* err = clock->aud_error.get()) err->play();
}

void DefenseKurboManag::killplus() {
    ++kills;
    // The spawner releases as many clones as the target, so on row 1 the exit shows with the
    // seventh and last one shot.
    if (kills >= targetKills) setActive(buttonExit, true);
}

void DefenseKurboManag::exitShoot() {
    if (!scream2) return;  // no fight to end, and no spawner to destroy
    int saved = PlayerPrefs::getInt(prefkeys::kSave, 1);
    // A stored 5 is given to the feeds as 4; other values pass unchanged.
    if (CCTV* tv = CCTV::instance.get()) tv->day = saved == 5 ? 4 : saved;
    scream2 = false;
    if (KurboKTSpawn2* s = KurboKTSpawn2::instance.get()) s->destr();
    CCTV* tv = CCTV::instance.get();
    if (feedsWereUp_) {
        if (tv) tv->trueCamera();
        setActive(GameCanvas, true);
    } else {
        setActive(roomCanvas, true);
        setActive(roomCamera, true);
    }
    setActive(playerController, false);
    fadeNightScreens(false);
    setActive(buttonExit, false);
    // Starts the next pause, which keeps the attacks coming for as long as the scene runs.
    startRoutine(napadenie());
}

void DefenseKurboManag::fadeNightScreens(bool faded) {
    for (auto& g : noCanvasUi) {
        if (CanvasGroup* c = g.get()) {
            // Zero alpha only hides a screen; the other two settings keep it from taking presses
            // during the fight.
            c->alpha = faded ? 0.0f : 1.0f;
            c->interactable = !faded;
            c->blocksRaycasts = !faded;
        }
    }
}

void DefenseKurboManag::reflect(Reflect<DefenseKurboManag>& r) {
    r.field("napad_time", &DefenseKurboManag::napad_time)
        .field("timerWaiting", &DefenseKurboManag::timerWaiting)
        .field("targetKills", &DefenseKurboManag::targetKills)
        .field("kills", &DefenseKurboManag::kills)
        .field("startingShoot", &DefenseKurboManag::startingShoot)
        .field("scream2", &DefenseKurboManag::scream2)
        .field("day", &DefenseKurboManag::day)
        .field("predupr", &DefenseKurboManag::predupr)
        .field("buttonStart", &DefenseKurboManag::buttonStart)
        .field("buttonExit", &DefenseKurboManag::buttonExit)
        .field("playerController", &DefenseKurboManag::playerController)
        .field("GameCanvas", &DefenseKurboManag::GameCanvas)
        .field("roomCamera", &DefenseKurboManag::roomCamera)
        .field("roomCanvas", &DefenseKurboManag::roomCanvas)
        .field("noCanvasUi", &DefenseKurboManag::noCanvasUi)
        .field("spawner", &DefenseKurboManag::spawner)
        .field("spawnerPoint", &DefenseKurboManag::spawnerPoint)
        .field("startPosition", &DefenseKurboManag::startPosition)
        .method("startShoot", &DefenseKurboManag::startShoot)
        .method("exitShoot", &DefenseKurboManag::exitShoot)
        .method("killplus", &DefenseKurboManag::killplus);
}

// ------------------------------------------------------------------ the clone spawner

void KurboKTSpawn2::counts(int maxCount) {
    maxSpawn = maxCount;
    release();
}

void KurboKTSpawn2::release() {
    // A call during a running release starts no second loop, but a count just set by counts()
    // still takes effect, because the loop reads maxSpawn on each pass.
    if (isRoutineRunning(release_)) return;  // one release at a time
    release_ = startRoutine(spawnn());
}

Routine KurboKTSpawn2::spawnn() {
    // x is never reset, so maxSpawn is a total over the spawner's life: counts(3) followed later
    // by counts(5) releases two more. The wait comes first, so at 1 second each the first of seven
    // clones appears after 1 second and the last after 7.
    while (x < maxSpawn) {
        co_await WaitForSeconds(timer);
        if (GameObject* t = kurbo.get()) instantiate(*t, transform().position(), transform().rotation());
        // Counted even without a template, so the loop still ends.
        ++x;
    }
}

void KurboKTSpawn2::destr() { hn::destroy(&gameObject()); }

void KurboKTSpawn2::reflect(Reflect<KurboKTSpawn2>& r) {
    r.field("kurbo", &KurboKTSpawn2::kurbo)
        .field("timer", &KurboKTSpawn2::timer)
        .field("maxSpawn", &KurboKTSpawn2::maxSpawn)
        .field("x", &KurboKTSpawn2::x)
        .method("counts", &KurboKTSpawn2::counts)
        .method("destr", &KurboKTSpawn2::destr);
}

// ------------------------------------------------------------------ a clone

void AI::awake() {
    // Shared by all clones, so it names the one that awoke last.
    instance = self<AI>();
    nav = getComponent<NavMeshAgent>();
    if (Engine* e = Engine::current()) {
        GameObject* p = e->findWithTag("Player1");
        player = p;
        player1 = p;
    }
}

void AI::update() {
    if (death) return;
    NavMeshAgent* agent = nav.get();
    GameObject* target = player1.get();
    // Set again each frame because the player keeps moving.
    if (agent && target) agent->setDestination(target->transform().position());
}

void AI::onTriggerEnter(Collider& other) {
    // A shot clone stays in the scene for kRemoveSeconds; in that time its touch must not kill and
    // further hits must not count.
    if (death) return;
    GameObject& o = other.gameObject();
    if (taggedSelfOrParent(o, "Player1")) {
        if (deathScream* d = deathScream::instance.get()) d->death();
        return;
    }
    GameObject* bullet = taggedSelfOrParent(o, "Bullet");
    if (!bullet) return;
    death = true;
    startRoutine(deathTimerMob());
    if (DefenseKurboManag* m = DefenseKurboManag::instance.get()) m->killplus();
    // The upper bound is exclusive, so this picks 1 to 4.
    if (Animator* a = anim.get()) a->setInteger("death", Random::range(1, 5));
    if (TovanVoice* v = TovanVoice::instance.get()) v->audPlay();
    // update() no longer sets a destination after the shot, but the agent would still walk to the
    // last one.
    if (NavMeshAgent* agent = nav.get()) agent->isStopped = true;
    explodeProjectile(bullet);  // an armed rocket explodes; anything else is left as it is
}

Routine AI::deathTimerMob() {
    co_await WaitForSeconds(kRemoveSeconds);
    hn::destroy(&gameObject());
}

void AI::deathPlayer() {
    setActive(player, false);
    setActive(screamer, true);
    startRoutine(deathPlayerRoutine());
}

// The screamer shows for 1 second, and the death screen follows 1 + 2 = 3 seconds after the call.
Routine AI::deathPlayerRoutine() {
    co_await WaitForSeconds(1);
    setActive(screamer, false);
    if (randomDeath* d = randomDeath::instance.get()) d->deathStart();
    co_await WaitForSeconds(2);
    setActive(deathUI, true);
}

void AI::reflect(Reflect<AI>& r) {
    r.field("nav", &AI::nav)
        .field("player", &AI::player)
        .field("player1", &AI::player1)
        .field("anim", &AI::anim)
        .field("death", &AI::death)
        .field("screamer", &AI::screamer)
        .field("deathUI", &AI::deathUI)
        .method("deathPlayer", &AI::deathPlayer);
}

// ------------------------------------------------------------------ pre-placed clones

Routine KurboKTspawner::spawnn() {
    // An empty list (or one already shown) releases nothing.
    while (x >= 0 && x < static_cast<int>(kurbos.size())) {
        co_await WaitForSeconds(timer);
        if (GameObject* k = kurbos[static_cast<size_t>(x)].get()) {
            k->setActive(true);
            if (GameObject* fx = vzryv.get()) instantiate(*fx, k->transform().position(), k->transform().rotation());
        }
        // An empty entry costs one wait and is passed over. A start value of 2 set in the scene
        // skips the first two clones.
        ++x;
    }
}

void KurboKTspawner::reflect(Reflect<KurboKTspawner>& r) {
    r.field("kurbos", &KurboKTspawner::kurbos)
        .field("vzryv", &KurboKTspawner::vzryv)
        .field("timer", &KurboKTspawner::timer)
        .field("x", &KurboKTspawner::x);
}

}  // namespace hn
