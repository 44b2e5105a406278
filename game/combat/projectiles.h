#pragma once
// Projectiles thrown by the guns: Bullet carries the damage an enemy takes and hands its collisions to the
// explosion; BulletRocket turns the projectile into its explosion object once it has flown 0.1 s;
// BulletAIFly flies by itself towards the player. Nothing removes a projectile by time.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class BulletRocket : public Component {
public:
    Ref<GameObject> vzruv;  ///< explosion template made at the impact
    bool ok = false;        ///< armed (0.1 s after the start)

    void start() override;
    void onCollisionEnter(const Collision& c) override;
    /// Explodes when armed: the explosion at the projectile's pose, the projectile removed. A projectile
    /// explodes at most once, however many callers reach it in one frame.
    void vzruv1();
    bool exploded() const { return exploded_; }

    static void reflect(Reflect<BulletRocket>& r);

private:
    Routine timme();
    bool exploded_ = false;
};

class Bullet : public Component {
public:
    float damage = 0;  ///< hit points an enemy loses; the gun writes it into the template before each shot

    void onCollisionEnter(const Collision& c) override;
    static void reflect(Reflect<Bullet>& r);
};

class BulletAIFly : public Component {
public:
    Ref<GameObject> player;  ///< the "Player1" object, found at start
    float speed = 0.1f;      ///< m moved towards the player each physics step

    void start() override;
    void fixedUpdate() override;
    static void reflect(Reflect<BulletAIFly>& r);
};

class HP_AI : public Component {
public:
    int hp = 0;
    void addDamage(int) {}
    static void reflect(Reflect<HP_AI>& r);
};

/// Inert marker some enemy parts carry.
class BulletChek : public Component {
public:
    Ref<HP_AI> mob;
    bool head = false;
    void addDamage(int) {}
    static void reflect(Reflect<BulletChek>& r);
};

/// The explosion of the projectile `o` when it carries a BulletRocket; otherwise nothing.
void explodeProjectile(GameObject* o);

}  // namespace hn
