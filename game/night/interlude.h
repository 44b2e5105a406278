#pragma once
// The shooting interlude: now and then during a night an attack is announced (a warning and a start
// button), and the player must press the start button in time or die. Pressing it puts the player into a
// first-person rig with a gun at a random start point, and a spawner releases clones of the title character
// one by one that chase the player across the navigation mesh. A clone's touch kills; a projectile kills the
// clone. Once the night's target is shot an exit button shows, which puts the player back into the room
// and schedules the next attack.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"

namespace hn {

class KurboKTSpawn2;

class DefenseKurboManag : public Component {
public:
    static inline Ref<DefenseKurboManag> instance;

    Vec2 napad_time;         ///< pause before each attack, seconds (lower x, upper y)
    float timerWaiting = 0;  ///< time to press the start button after the warning, seconds
    int targetKills = 0;     ///< clones to shoot in one attack
    int kills = 0;           ///< clones shot in the current attack
    bool startingShoot = false;  ///< the start button was pressed since the last warning
    bool scream2 = false;        ///< an attack is being fought (start button to exit button)
    int day = 0;                 ///< the table index read at start
    Ref<GameObject> predupr;     ///< the attack warning
    Ref<GameObject> buttonStart, buttonExit;
    Ref<GameObject> playerController;  ///< the first-person rig, hidden outside attacks
    Ref<GameObject> GameCanvas;        ///< the canvas of the camera feeds
    Ref<GameObject> roomCamera, roomCanvas;
    std::vector<Ref<CanvasGroup>> noCanvasUi;  ///< night screens faded out during an attack
    Ref<GameObject> spawner;                   ///< template carrying KurboKTSpawn2
    Ref<Transform> spawnerPoint;
    std::vector<Ref<Transform>> startPosition;  ///< where the player may start

    struct Row {
        int targetKills;
        Vec2 napad;
    };
    /// The attack row of table index `day`; false for 0 and below (the scene's values stay).
    static bool rowFor(int day, Row& out);

    void awake() override { instance = self<DefenseKurboManag>(); }
    void start() override;

    /// The start button: begins the fight (only when none is running).
    void startShoot();
    /// The exit button: ends the fight (only while one is running).
    void exitShoot();
    /// A clone was shot.
    void killplus();

    static void reflect(Reflect<DefenseKurboManag>& r);

private:
    Routine napadenie();
    Routine waiting();
    void fadeNightScreens(bool faded);
    bool feedsWereUp_ = false;  // which view the fight replaced, to give the same one back
};

class KurboKTSpawn2 : public Component {
public:
    static inline Ref<KurboKTSpawn2> instance;

    Ref<GameObject> kurbo;  ///< clone template
    float timer = 1;        ///< seconds between clones
    int maxSpawn = 0;
    int x = 0;  ///< clones released so far

    void awake() override { instance = self<KurboKTSpawn2>(); }
    /// Sets the count and launches the release.
    void counts(int maxCount);
    /// Launches the release of `maxSpawn` clones, one every `timer` seconds.
    void release();
    /// Destroys the spawner's object.
    void destr();

    static void reflect(Reflect<KurboKTSpawn2>& r);

private:
    Routine spawnn();
    RoutineId release_ = 0;
};

/// One chasing clone.
class AI : public Component {
public:
    static inline Ref<AI> instance;

    Ref<NavMeshAgent> nav;
    Ref<GameObject> player, player1;  ///< the object tagged "Player1"
    Ref<Animator> anim;               ///< int "death": 1 to 4
    bool death = false;               ///< shot
    Ref<GameObject> screamer, deathUI;

    static constexpr double kRemoveSeconds = 5;

    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    /// Bound in the scene: the first-person death (screamer, then the death cutscene and screen).
    void deathPlayer();

    static void reflect(Reflect<AI>& r);

private:
    Routine deathTimerMob();
    Routine deathPlayerRoutine();
};

/// Shows pre-placed clones one by one, each with an explosion.
class KurboKTspawner : public Component {
public:
    std::vector<Ref<GameObject>> kurbos;
    Ref<GameObject> vzryv;  ///< explosion template
    float timer = 1;
    int x = 0;  ///< the next clone

    void start() override { startRoutine(spawnn()); }
    static void reflect(Reflect<KurboKTspawner>& r);

private:
    Routine spawnn();
};

/// No fields, no behaviour.
class KurboSpawnKTTT : public Component {
public:
    static void reflect(Reflect<KurboSpawnKTTT>&) {}
};

}  // namespace hn
