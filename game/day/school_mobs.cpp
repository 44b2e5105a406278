/*
 * Drives the mobs that chase the player through the school and the zone that tells them they are
 * inside it. Each update measures the distance to the player, decides between chasing and
 * patrolling, and passes the agent one destination. The chase depends on `staySchool`, which the
 * mob does not work out itself: staySchoolTrigger writes it from the physics callbacks. `stop`
 * overrides both behaviours for as long as it is set.
 */
#include "game/day/school_mobs.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/services/player_prefs.h"
#include "game/day/game_manager.h"
#include "game/menu/pref_keys.h"
#include "game/player/hp_druzhok.h"

namespace hn {

// Level 0 divides and level 2 multiplies: a scene speed of 2.7 becomes 2.0 on level 0, and 4
// becomes 5 on level 2.
float AI_UCH::speedFor(float sceneSpeed, int level) {
    if (level == 0) return sceneSpeed / 1.35f;
    if (level == 2) return sceneSpeed * 1.25f;
    return sceneSpeed;
}

void AI_UCH::start() {
    sl = PlayerPrefs::getInt(prefkeys::kSl, 1);
    nav = getComponent<NavMeshAgent>();
    player1 = Engine::current()->findWithTag("Player1");
    waypoints.clear();
    for (GameObject* w : Engine::current()->findGameObjectsWithTag("wayp")) waypoints.emplace_back(w);
    // The result is written back over the agent's own speed, so running this twice would scale an
    // already scaled value.
    if (NavMeshAgent* agent = nav.get()) agent->speed = speedFor(agent->speed, sl);
}

void AI_UCH::update() {
    GameObject* player = player1.get();
    Vec3 at = transform().position();
    bool chase = false;
    if (player) {
        dist = distance(player->transform().position(), at);
        // The hidden flag is asked only of a near mob inside the school; no manager hides no one.
        bool hidden = false;
        if (dist < targetDist && staySchool)
            if (GameManager* m = GameManager::instance.get()) hidden = m->ggHide;
        // All three conditions must hold. With a radius of 10, a player at 9.9 is chased and one
        // at exactly 10 is not.
        chase = chases(dist, targetDist, staySchool, hidden);
    }
    patrool = !chase;
    NavMeshAgent* agent = nav.get();
    // The check comes after `dist` and `patrool` are set, so both stay current while the mob is
    // frozen.
    if (stop) {
        if (Animator* a = animator.get()) a->play("idle");
        if (agent) agent->isStopped = true;
        return;
    }
    if (Animator* a = animator.get()) a->play("run");
    if (agent) agent->isStopped = false;
    // With the player gone (after a death) the mob keeps walking to its last destination.
    if (!player) return;
    // A chase leaves `indexWayp` alone, so the mob afterwards heads for the waypoint it was
    // walking to before.
    if (chase) {
        if (agent) agent->setDestination(player->transform().position());
        return;
    }
    int n = static_cast<int>(waypoints.size());
    if (n == 0) return;
    // An index that does not fit the list found at start falls back to the first waypoint.
    if (indexWayp < 0 || indexWayp >= n) indexWayp = 0;
    GameObject* w = waypoints[static_cast<size_t>(indexWayp)].get();
    if (!w) return;
    distW = distance(w->transform().position(), at);
    if (distW < 5) {
        // The upper bound is exclusive, so the index stays within the list. The same waypoint can
        // come up again; the next update within 5 units then draws once more.
        indexWayp = Random::range(0, n);
        w = waypoints[static_cast<size_t>(indexWayp)].get();
        if (!w) return;
    }
    if (agent) agent->setDestination(w->transform().position());
}

void AI_UCH::reflect(Reflect<AI_UCH>& r) {
    r.field("dist", &AI_UCH::dist)
        .field("distW", &AI_UCH::distW)
        .field("targetDist", &AI_UCH::targetDist)
        .field("player1", &AI_UCH::player1)
        .field("waypoints", &AI_UCH::waypoints)
        .field("indexWayp", &AI_UCH::indexWayp)
        .field("patrool", &AI_UCH::patrool)
        .field("stop", &AI_UCH::stop)
        .field("staySchool", &AI_UCH::staySchool)
        .field("nav", &AI_UCH::nav)
        .field("animator", &AI_UCH::animator)
        .field("sl", &AI_UCH::sl);
}

// Returns the mob's AI_UCH only for an object tagged "mob" whose TypeMob has one of the four kinds
// set. Anything else, or such a mob without an AI_UCH, gives null and both callbacks ignore it.
AI_UCH* staySchoolTrigger::schoolMob(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag("mob")) return nullptr;
    const TypeMob* kind = o.getComponent<TypeMob>();
    if (!kind || !(kind->uchilka || kind->kurbo || kind->zoze || kind->dizevever)) return nullptr;
    return o.getComponent<AI_UCH>();
}

void staySchoolTrigger::onTriggerStay(Collider& other) {
    if (AI_UCH* mob = schoolMob(other)) mob->staySchool = true;
}

void staySchoolTrigger::onTriggerExit(Collider& other) {
    if (AI_UCH* mob = schoolMob(other)) mob->staySchool = false;
}

}  // namespace hn
