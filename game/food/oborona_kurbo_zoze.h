#pragma once
// The night's visitors. Two cycles run side by side all night: after a random pause Zoze or Dizevever
// (rolled per visit) comes to the visitor spot, and, on a cycle of its own, Boo leaves its usual place and
// comes too. Each visitor asks for food on its feeding trigger; one fed full before its visit ends leaves and
// its cycle starts again, one left hungry kills the player and its cycle ends. Pauses and visits come from a
// per-night table scaled by the difficulty.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class eatTrigger;

class OboronaKurboZoze : public Component {
public:
    static inline Ref<OboronaKurboZoze> instance;

    /// The dancing monster's timer ranges the scheduler sets for the night: the pause before it comes out
    /// and the time to flush it (x lower, y upper end, seconds). Null pointers when no such timer exists.
    struct DancerRanges {
        Vec2* timerGeneration = nullptr;
        Vec2* timerWait = nullptr;
    };
    /// Filled in by the dancing monster's timer when it is registered.
    static inline std::function<DancerRanges()> dancerTimer;

    static constexpr double kBooLeave = 2.0;  ///< seconds a satisfied Boo stays at the spot

    Ref<GameObject> zoze;                 ///< Zoze at the visitor spot
    Ref<GameObject> zuva;                 ///< Dizevever at the visitor spot
    Ref<GameObject> by;                   ///< Boo at the visitor spot
    Ref<GameObject> byOrig;               ///< Boo at its usual place
    Ref<eatTrigger> eatrg, eatrp, eatrb;  ///< feeding triggers of Zoze, Dizevever and Boo
    // Ranges (x lower, y upper end), seconds; each draw is a uniform float with both ends included.
    Vec2 timeZozeGeneration;  ///< pause before each Zoze or Dizevever visit
    Vec2 timeZoze;            ///< length of a Zoze or Dizevever visit
    Vec2 timebooGeneration;   ///< pause before each Boo visit
    Vec2 timeboo;             ///< length of a Boo visit
    bool kickG = false;       ///< the current Zoze has been satisfied
    bool kickP = false;       ///< the current Dizevever has been satisfied
    bool kickB = false;       ///< the current Boo has been satisfied
    bool genab = false;       ///< the current Zoze-or-Dizevever visitor is Zoze
    bool petrb = false;       ///< ... is Dizevever
    int lvl = 0;              ///< night value read at start
    int sl = 0;               ///< difficulty read at start
    float koef = 0;           ///< time factor of the difficulty
    Ref<GameObject> doorDynamic, doorStatic, windowDynamic, handHint;  ///< switched by the difficulty

    void awake() override { instance = self<OboronaKurboZoze>(); }
    void start() override;

    /// Reads the night value and sets the six ranges for it, all scaled by `koef`.
    void chekNight();
    /// Boo was fed full: back to its usual place now, gone from the spot 2 s later.
    void kickingBoo();
    void kickingZoze() { kickG = true; }
    void kickingZuva() { kickP = true; }
    /// The player counts as safe from the walking enemy at the doors.
    void kickingKurbo();
    /// The hungry Zoze or Dizevever kills.
    void deathPlayerZoze();
    /// The hungry Boo kills.
    void deathPlayerBoo();

    static void reflect(Reflect<OboronaKurboZoze>& r);

private:
    Routine randomGenerateZoze();
    Routine generationZoze();
    Routine randomGenerateBOO();
    Routine generationBoo();
    Routine falseBooScream();
};

}  // namespace hn
