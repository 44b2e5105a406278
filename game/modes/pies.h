#pragma once
// The pie missions' pieces, which the mode roots combine: carrying and throwing one pie (PirogDrop1 with
// the pie's PirogController) or throwing from a stock (PirogDrop); a delivery target paying 2 a pie and
// finished together with a key count (TargetTrigger, KeyManager1); stunning a school mob for 5 s with a
// thrown pie (kormTrigger1); a feeding bar filled by pies (kormTrigger) and a bar emptied by the player's
// projectiles (GovnoVozHP); pies collected by walking into them (pirogTrigger, SchetPirogob); and a
// dropper of 15 hazards (kakaxaSpawn).
//
// A pie that a target has taken is retagged "Untagged" before it is destroyed at the end of the frame, so
// no other volume (nor a second collider of the same pie) counts it again.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/player/interaction.h"

namespace hn {

class Animator;
class AudioSource;
class Image;
class NavMeshAgent;
class Text;
class Transform;

class PirogDrop1 : public Component {
public:
    static inline Ref<PirogDrop1> instance;

    int count_Pirog = 0;          ///< pies in hand, 0 or 1
    Ref<GameObject> pirog;        ///< the pie template
    Ref<Transform> spawnPoint;    ///< throw origin; its forward is the throw direction
    float SpeedAim = 0;           ///< throw force
    Ref<GameObject> pirogMesh;    ///< the pie shown in the hand
    Ref<GameObject> dropButton;   ///< the throw button
    Ref<AudioSource> aud;         ///< pick-up sound

    void awake() override { instance = self<PirogDrop1>(); }
    /// Takes a pie into an empty hand.
    void collectPirog();
    /// Throws the pie in hand.
    void dropPirog();

    static void reflect(Reflect<PirogDrop1>& r);
};

/// On the pie template: picked up by walking into it with an empty hand once it is not flying.
class PirogController : public Component {
public:
    static constexpr double kFlySeconds = 0.1;

    bool fly = false;     ///< thrown less than kFlySeconds ago
    bool attack = false;  ///< thrown at some time; never cleared
    bool collected = false;  ///< taken into the hand; later contacts do nothing

    void onTriggerEnter(Collider& other) override;
    /// Starts the flight timer that clears `fly`.
    void flyVoid() { startRoutine(flyTimer()); }

    static void reflect(Reflect<PirogController>& r);

private:
    Routine flyTimer();
};

/// Throws pies from a counted stock.
class PirogDrop : public Component {
public:
    int count_Pirog = 0;
    Ref<Text> txtPirog;
    Ref<GameObject> pirog;
    Ref<Transform> spawnPoint;
    float SpeedAim = 0;

    void start() override;
    void dropPirog();

    static void reflect(Reflect<PirogDrop>& r);
};

class TargetTrigger : public Component {
public:
    static inline Ref<TargetTrigger> instance;
    static constexpr int kPieMoney = 2;

    int target = 0;
    int curr = 0;
    Ref<Text> txtTarget, txtCurr, txtTargetUI, txtCurrUI;
    bool ready = false;            ///< the pie count is complete
    Ref<GameObject> finishPirog;   ///< shown when the pies are complete
    Ref<GameObject> finish;        ///< shown when pies and keys are both complete
    Ref<AudioSource> aud;

    void awake() override { instance = self<TargetTrigger>(); }
    void start() override;
    void onTriggerEnter(Collider& other) override;
    /// Shows `finish` once both counts are complete.
    void winChek();

    static void reflect(Reflect<TargetTrigger>& r);
};

/// The key count of the pie-and-key mission.
class KeyManager1 : public Component {
public:
    static inline Ref<KeyManager1> instance;

    int currKey = 0;
    int targKey = 0;
    Ref<Text> txtCurr, txtTarg;
    Ref<AudioSource> aud;
    Ref<GameObject> finishObj;
    bool ready = false;  ///< the key count is complete

    void awake() override { instance = self<KeyManager1>(); }
    void start() override;
    void getKey();

    static void reflect(Reflect<KeyManager1>& r);
};

class KeyInteract1 : public Interactive {
public:
    void Interact() override;
    static void reflect(Reflect<KeyInteract1>& r) { reflectBase(r); }
};

/// A school mob's pie volume: a thrown pie stuns the mob for 5 s.
class kormTrigger1 : public Component {
public:
    static constexpr double kStunSeconds = 5;

    Ref<NavMeshAgent> nav;
    Ref<Animator> anim;
    Ref<AudioSource> aud;
    bool stunned = false;  ///< a stun is running; another pie does not lengthen or cut it

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<kormTrigger1>& r);

private:
    Routine wakeUp();
};

/// A feeding target: each pie fills the bar by addDamage; a full bar makes the fed figure and finishes.
class kormTrigger : public Component {
public:
    Ref<Image> img;
    float addDamage = 0;
    Ref<AudioSource> aud;
    Ref<GameObject> finishKT;
    Ref<GameObject> deadPrefab;
    Ref<Transform> deadPoint;

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<kormTrigger>& r);
};

/// A shooting target: each projectile ("Bullet") empties the bar by addDamage; an empty bar finishes.
class GovnoVozHP : public Component {
public:
    Ref<Image> img;
    float addDamage = 0;
    Ref<AudioSource> aud;
    Ref<GameObject> finishKT;

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<GovnoVozHP>& r);
};

class SchetPirogob : public Component {
public:
    static inline Ref<SchetPirogob> instance;

    int count = 0;
    int full = 0;
    Ref<Text> txt_count, txt_full;
    Ref<AudioSource> collectAud;
    Ref<GameObject> finishKT;

    void awake() override { instance = self<SchetPirogob>(); }
    void start() override;
    void collect();

    static void reflect(Reflect<SchetPirogob>& r);
};

/// A collectable pie: the player's body walking in counts it once.
class pirogTrigger : public Component {
public:
    bool collected = false;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<pirogTrigger>& r) { r.field("collected", &pirogTrigger::collected); }
};

/// Drops 15 hazards, 0.35 s apart.
class kakaxaSpawn : public Component {
public:
    static constexpr double kInterval = 0.35;
    static constexpr int kLast = 14;  ///< a fresh round follows while x is at most this

    int x = 0;
    Ref<GameObject> kaka;
    Ref<Transform> point;

    void start() override { startRoutine(spawner()); }
    static void reflect(Reflect<kakaxaSpawn>& r);

private:
    Routine spawner();
};

}  // namespace hn
