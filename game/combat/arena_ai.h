#pragma once
// The arena's enemies: they chase the player over the navmesh, bite once a second while touching, and die
// to the player's projectiles (tag "Bullet"). newAI has hit points, counts its kill and flashes the damage
// overlay at each bite; shooterAI_MOB dies to any projectile and pays nothing.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class NavMeshAgent;

class ArenaEnemy : public Component {
public:
    Ref<GameObject> player1;  ///< the "Player1" object, found at start
    Ref<NavMeshAgent> nav;    ///< the agent on this object, found at start
    Ref<Animator> anim;       ///< states "run", "attack"; int "death"
    bool death = false;
    bool attack = true;  ///< a bite is allowed

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("player1", &T::player1)
            .field("nav", &T::nav)
            .field("anim", &T::anim)
            .field("death", &T::death)
            .field("attack", &T::attack);
    }

protected:
    /// A live enemy entered by a projectile.
    virtual void hit(GameObject& projectile) = 0;
    virtual void bitten() {}
    /// The shared part of a death: the count, removal in 5 s, the animation, the voice, the agent.
    void die(bool counted, int deathAnim);
    void stopAgent();

private:
    Routine attackTimer();
    Routine removal();
};

class newAI : public ArenaEnemy {
public:
    float hp = 0;
    Ref<Animator> animHit;  ///< plays "hit"
    bool noShoot = false;   ///< its death neither lowers the spawner's count nor counts a kill
    bool onedeath = false;  ///< always death animation 1

    void deathMob(GameObject* other);
    static void reflect(Reflect<newAI>& r);

protected:
    void hit(GameObject& projectile) override;
    void bitten() override;
};

class shooterAI_MOB : public ArenaEnemy {
public:
    Ref<GameObject> player;    ///< the "Player1" object, hidden by the screamer death
    Ref<GameObject> screamer;  ///< shown when the player dies to this enemy
    Ref<GameObject> deathUI;

    void start() override;
    void deathPlayer();
    static void reflect(Reflect<shooterAI_MOB>& r);

protected:
    void hit(GameObject& projectile) override;

private:
    Routine deathTimer();
};

}  // namespace hn
