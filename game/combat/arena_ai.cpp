/*
 * Drives arena enemies that chase the player, bite on contact and die from projectiles. ArenaEnemy
 * does the shared work: it plans a path each frame, bites from its trigger callbacks and passes
 * projectiles to hit(). newAI wears down hp there, while shooterAI_MOB dies at the first hit. Both
 * end in die(), whose `death` flag silences the shared callbacks until the object is removed.
 */
#include "game/combat/arena_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/arena_hud.h"
#include "game/combat/combat_util.h"
#include "game/combat/projectiles.h"
#include "game/combat/spawner.h"
#include "game/combat/voices.h"
#include "game/combat/weapon_manager.h"
#include "game/night/night_objects.h"
#include "game/player/hp_druzhok.h"

namespace hn {

namespace {
constexpr double kBiteSeconds = 1;
constexpr double kRemoveSeconds = 5;

/// The object a collider stands for: its rigid body's object when it has one.
GameObject& owner(Collider& c) {
    if (Rigidbody* body = c.attachedRigidbody()) return body->gameObject();
    return c.gameObject();
}
}  // namespace

void ArenaEnemy::start() {
    // Looked up once. A player object that appears later is not found, and update() then plans no
    // path.
    if (GameObject* p = Engine::current()->findWithTag("Player1")) player1 = Ref<GameObject>(p);
    nav = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
}

void ArenaEnemy::update() {
    if (death) return;  // stopped for good: no path to plan
    GameObject* p = player1.get();
    NavMeshAgent* agent = nav.get();
    if (p && agent) agent->setDestination(p->transform().position());
}

void ArenaEnemy::onTriggerEnter(Collider& other) {
    if (death) return;
    // The tag is read from the rigid body's object, so a projectile whose collider sits on a child
    // is still recognised.
    GameObject& o = owner(other);
    if (!o.compareTag("Bullet")) return;
    hit(o);
}

void ArenaEnemy::onTriggerStay(Collider& other) {
    if (death || !other.gameObject().compareTag("Player1")) return;
    stopAgent();
    combat::playState(anim, "attack");
    if (!attack) return;
    // Stay callbacks repeat during contact, so this flag limits damage to one bite per second;
    // attackTimer() sets it again.
    attack = false;
    startRoutine(attackTimer());
    if (HPDruzhok* hub = HPDruzhok::instance.get()) hub->HPdamage();
    bitten();
}

void ArenaEnemy::onTriggerExit(Collider& other) {
    if (death || !other.gameObject().compareTag("Player1")) return;
    // The bite timer keeps running, so stepping out and back in does not bring the next bite
    // sooner.
    if (NavMeshAgent* agent = nav.get()) agent->isStopped = false;
    combat::playState(anim, "run");
}

Routine ArenaEnemy::attackTimer() {
    co_await WaitForSeconds(kBiteSeconds);
    attack = true;
}

Routine ArenaEnemy::removal() {
    co_await WaitForSeconds(kRemoveSeconds);
    destroy(&gameObject());
}

void ArenaEnemy::stopAgent() {
    if (NavMeshAgent* agent = nav.get()) {
        agent->setVelocity({});
        agent->isStopped = true;
    }
}

void ArenaEnemy::die(bool counted, int deathAnim) {
    // Set first, so the body neither moves, bites nor takes hits during its last 5 s.
    death = true;
    if (counted)
        if (SpawnerKurbos* s = SpawnerKurbos::instance.get()) s->x = addSaturating(s->x, -1);
    startRoutine(removal());
    if (Animator* a = anim.get()) a->setInteger("death", deathAnim);
    if (TovanVoice* v = TovanVoice::instance.get()) v->audPlay();
}

// ------------------------------------------------------------------------------------------------ newAI

void newAI::hit(GameObject& projectile) {
    const Bullet* b = projectile.getComponent<Bullet>();
    // A projectile without a Bullet component does no damage. With hp 10 and damage 4, hp goes 6,
    // 2, -2 and the third hit kills; exactly 0 kills too.
    hp -= b ? b->damage : 0.0f;
    if (hp <= 0)
        deathMob(&projectile);
    else
        combat::playState(animHit, "hit");
}

void newAI::deathMob(GameObject* other) {
    // Keeps a second call from lowering the spawner's count or crediting a kill twice.
    if (death) return;
    Ref<GameObject> projectile(other);
    // With noShoot set, the death neither lowers the spawner's count nor counts as a kill for the
    // weapon manager.
    die(!noShoot, onedeath ? 1 : Random::range(1, 5));
    if (!noShoot)
        if (WeaponManager* m = WeaponManager::instance.get()) m->kill();
    stopAgent();
    explodeProjectile(projectile.get());
}

void newAI::bitten() {
    if (HpBar* bar = HpBar::instance.get()) bar->uron();
}

void newAI::reflect(Reflect<newAI>& r) {
    reflectBase(r);
    r.field("hp", &newAI::hp)
        .field("animHit", &newAI::animHit)
        .field("noShoot", &newAI::noShoot)
        .field("onedeath", &newAI::onedeath);
}

// ---------------------------------------------------------------------------------------- shooterAI_MOB

void shooterAI_MOB::start() {
    ArenaEnemy::start();
    // Must follow the base start(), which finds player1. It replaces any value `player` had
    // before.
    player = player1;
}

void shooterAI_MOB::hit(GameObject& projectile) {
    Ref<GameObject> p(&projectile);
    // No hp is involved, and the death is counted in every case.
    die(true, Random::range(1, 5));
    stopAgent();
    explodeProjectile(p.get());
}

void shooterAI_MOB::deathPlayer() {
    setActive(player, false);
    setActive(screamer, true);
    startRoutine(deathTimer());
}

// Counted from deathPlayer(), the screamer goes and deathStart() runs at 1 s, and the death screen
// appears at 3 s.
Routine shooterAI_MOB::deathTimer() {
    co_await WaitForSeconds(1);
    setActive(screamer, false);
    if (randomDeath* d = randomDeath::instance.get()) d->deathStart();
    co_await WaitForSeconds(2);
    setActive(deathUI, true);
}

void shooterAI_MOB::reflect(Reflect<shooterAI_MOB>& r) {
    reflectBase(r);
    r.field("player", &shooterAI_MOB::player)
        .field("screamer", &shooterAI_MOB::screamer)
        .field("deathUI", &shooterAI_MOB::deathUI)
        .method("deathPlayer", &shooterAI_MOB::deathPlayer);
}

}  // namespace hn
