/*
 * Moves projectiles and turns them into explosions. Collisions on Bullet or BulletRocket, and
 * calls to explodeProjectile, all end in BulletRocket::vzruv1, which acts only once the projectile
 * is armed. BulletAIFly works apart from this and homes in on the player.
 */
#include "game/combat/projectiles.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace hn {

namespace {
constexpr double kArmSeconds = 0.1;
}

void BulletRocket::start() { startRoutine(timme()); }

Routine BulletRocket::timme() {
    co_await WaitForSeconds(kArmSeconds);
    ok = true;
}

// A contact in the first 0.1 s is dropped, not postponed: vzruv1 returns and nothing calls it
// again when `ok` turns true.
void BulletRocket::onCollisionEnter(const Collision&) { vzruv1(); }

void BulletRocket::vzruv1() {
    if (!ok || exploded_) return;
    // An object with both Bullet and BulletRocket gets here twice for one impact; the flag set
    // first stops the second explosion.
    exploded_ = true;
    if (GameObject* original = vzruv.get()) instantiate(*original, transform().position(), transform().rotation());
    destroy(&gameObject());
}

void BulletRocket::reflect(Reflect<BulletRocket>& r) {
    r.field("vzruv", &BulletRocket::vzruv).field("ok", &BulletRocket::ok).method("vzruv1", &BulletRocket::vzruv1);
}

void explodeProjectile(GameObject* o) {
    if (!o) return;
    if (auto* rocket = o->getComponent<BulletRocket>()) rocket->vzruv1();
}

void Bullet::onCollisionEnter(const Collision&) { explodeProjectile(&gameObject()); }

void Bullet::reflect(Reflect<Bullet>& r) { r.field("damage", &Bullet::damage); }

void BulletAIFly::start() {
    if (GameObject* p = Engine::current()->findWithTag("Player1")) player = Ref<GameObject>(p);
}

void BulletAIFly::fixedUpdate() {
    GameObject* p = player.get();
    if (!p || Time::timeScale() == 0) return;
    Vec3 from = transform().position(), to = p->transform().position();
    Vec3 d = to - from;
    float len = d.length();
    // A target within one step is reached exactly, which also avoids dividing by a zero length. At
    // speed 0.1 and distance 5 the factor is 0.02, a move of 0.1.
    transform().setPosition(len <= speed ? to : from + d * (speed / len));
}

void BulletAIFly::reflect(Reflect<BulletAIFly>& r) {
    r.field("player", &BulletAIFly::player).field("speed", &BulletAIFly::speed);
}

void HP_AI::reflect(Reflect<HP_AI>& r) { r.field("hp", &HP_AI::hp).method("addDamage", &HP_AI::addDamage); }

void BulletChek::reflect(Reflect<BulletChek>& r) {
    r.field("mob", &BulletChek::mob).field("head", &BulletChek::head).method("addDamage", &BulletChek::addDamage);
}

}  // namespace hn
