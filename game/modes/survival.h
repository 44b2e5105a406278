#pragma once
// Survival catching: wanderers roam between "wayp" points; running into one catches it (a point, 3 s
// more on the countdown, 5 money). The spawner tops them up every 5 s; the run ends in a death volume,
// whose results screen keeps the best catch count under "surv1".

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class NavMeshAgent;
class Text;
class TimerMiss;

class spawnDruzhok : public Component {
public:
    static inline Ref<spawnDruzhok> instance;
    static constexpr double kTopUpSeconds = 5;
    static constexpr float kBonusSeconds = 3;
    static constexpr int kCatchMoney = 5;

    std::vector<Ref<GameObject>> waypoint;  ///< every "wayp" object, gathered at start
    std::vector<Ref<GameObject>> druzhok;   ///< wanderer templates; one drawn per spawn
    Ref<TimerMiss> timer;                   ///< the countdown each catch lengthens
    int count = 0;                          ///< wanderers alive and not caught
    int maxCount = 0;                       ///< wanderers kept alive
    Ref<Text> txt;                          ///< shows schet
    Ref<GameObject> pirozhok;               ///< shown for 3 s after a catch
    int schet = 0;                          ///< catches so far

    void awake() override { instance = self<spawnDruzhok>(); }
    void start() override;
    /// Counts one catch and lengthens the countdown.
    void addSCHET();

    static void reflect(Reflect<spawnDruzhok>& r);

private:
    Routine spawnerKurbo();
};

class AI_Druzhok : public Component {
public:
    static constexpr float kArriveDistance = 5;  ///< m from a waypoint that counts as reached
    static constexpr double kDestroySeconds = 3;

    std::vector<Ref<GameObject>> waypoints;  ///< every "wayp" object, gathered at start
    int waypoint_index = 0;
    int waypoint_last = 0;
    float distCurrWayp = 0;
    bool changeWayp = true;
    bool caught = false;  ///< the catch happened; later contacts count nothing
    Ref<GameObject> deathObj;
    Ref<Animator> anim;
    Ref<NavMeshAgent> nav;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    /// Draws a waypoint other than the last one; with fewer than two waypoints the index stays.
    void chooseWaypoint();

    static void reflect(Reflect<AI_Druzhok>& r);

private:
    void caughtBy();
    Routine destTimer();
};

/// Ends the run when the player's zone ("Player") enters.
class deathTrigger : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<deathTrigger>&) {}
};

class SurvKurboManager : public Component {
public:
    static inline Ref<SurvKurboManager> instance;
    static constexpr int kModesScene = 4;
    static constexpr int kMenuScene = 0;

    int schet = 0;
    int record = 0;
    Ref<Text> txt_curr, txt_record;
    Ref<GameObject> deathUI;     ///< the results screen
    Ref<GameObject> controller;  ///< the player's controller object, hidden at the end

    void awake() override { instance = self<SurvKurboManager>(); }
    /// The results: the catches, and "surv1" raised when beaten.
    void death();
    void restart();
    void exit();

    static void reflect(Reflect<SurvKurboManager>& r);
};

}  // namespace hn
