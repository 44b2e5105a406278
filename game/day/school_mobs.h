#pragma once
// The school's chasing mobs: each walks its agent between the "wayp" points and runs at the player while
// the player is near, the mob is inside the school zone and the player is not hidden. The health hub's
// teacher catch freezes a mob through `stop`. staySchoolTrigger is the school building's zone.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class NavMeshAgent;

class AI_UCH : public Component {
public:
    static inline Ref<AI_UCH> instance;

    float dist = 0;                          ///< distance to the player this frame
    float distW = 0;                         ///< distance to the current waypoint (patrol only)
    float targetDist = 0;                    ///< chase radius
    Ref<GameObject> player1;                 ///< the body tagged "Player1", found at start
    std::vector<Ref<GameObject>> waypoints;  ///< every "wayp", found at start
    int indexWayp = 0;                       ///< the waypoint being walked to
    bool patrool = false;                    ///< patrolling this frame (chasing when false)
    bool stop = false;                       ///< stands still playing "idle"
    bool staySchool = false;                 ///< inside the school zone
    Ref<NavMeshAgent> nav;                   ///< the agent on this object, found at start
    Ref<Animator> animator;
    int sl = 0;                              ///< difficulty read at start ("sl", 1 when absent)

    void awake() override { instance = self<AI_UCH>(); }
    void start() override;
    void update() override;

    /// The agent's speed for a difficulty: easy slower, hard faster, anything else as set in the scene.
    static float speedFor(float sceneSpeed, int sl);
    /// Whether the mob chases this frame.
    static bool chases(float dist, float targetDist, bool staySchool, bool hidden) {
        return dist < targetDist && staySchool && !hidden;
    }

    static void reflect(Reflect<AI_UCH>& r);
};

class staySchoolTrigger : public Component {
public:
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflect<staySchoolTrigger>&) {}

private:
    static AI_UCH* schoolMob(Collider& other);
};

}  // namespace hn
