#pragma once
// Zoze at the room's window, on custom nights: after a start delay, and again a while after each time he
// was driven off, he shows up at the window (only while the walking enemy is on a camera and not waiting at
// the doors) and stays for a fixed time. Five taps drive him off; otherwise he kills when his time is up.

#include <optional>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ZozeEnemy : public Component {
public:
    static inline Ref<ZozeEnemy> instance;

    static constexpr int kTaps = 5;

    int night = 0;              ///< night index read at start ("custom" or "save")
    int hpZoze = kTaps;         ///< taps still needed to drive him off
    bool goZoze = false;        ///< a visit is due
    bool zozeWaiting = false;   ///< he is at the window; taps count only now
    float zozeStartTime = 0;    ///< delay before the first visit is due, seconds
    float zozeChangeTime = 0;   ///< delay after he is driven off before the next visit is due, seconds
    float timeWaitWindow = 0;   ///< how long a visit lasts before he kills, seconds
    Ref<GameObject> zoze;       ///< his figure at the window
    Ref<GameObject> podskazka;  ///< tap hint, shown on night index 2 only

    struct Timings {
        float start, change, wait;
    };
    /// The timings of night index `n`; none for 1 and below (no window enemy that night).
    static std::optional<Timings> timingsFor(int n);

    void awake() override { instance = self<ZozeEnemy>(); }
    void start() override;

    /// One tap on him.
    void hpMinusZoze();
    /// Drives him off once no taps are left.
    void zozeFalse();

    static void reflect(Reflect<ZozeEnemy>& r);

private:
    Routine firstVisit();
    Routine ZozeCheker();
    Routine zozeWaitingWindow();
    Routine nextVisit();
};

}  // namespace hn
