#include "game/night/zoze_enemy.h"

#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/energy_gg.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr double kCheckSeconds = 0.1;
constexpr int kLastGateCamera = 6;  // he comes only while the walking enemy is on a camera up to this one
constexpr int kHintNight = 2;
}  // namespace

std::optional<ZozeEnemy::Timings> ZozeEnemy::timingsFor(int n) {
    if (n <= 1) return std::nullopt;
    switch (n) {
        case 2: return Timings{70, 40, 25};
        case 3: return Timings{45, 25, 20};
        case 4: return Timings{35, 25, 15};
        default: return Timings{30, 20, 15};
    }
}

void ZozeEnemy::start() {
    // Campaign nights read "save", which nothing writes: they keep index 1 and have no window enemy.
    night = CCTV::customNight() ? PlayerPrefs::getInt(prefkeys::kCustom, 1) : PlayerPrefs::getInt(prefkeys::kSave, 1);
    std::optional<Timings> t = timingsFor(night);
    if (!t) return;
    zozeStartTime = t->start;
    zozeChangeTime = t->change;
    timeWaitWindow = t->wait;
    startRoutine(firstVisit());
}

Routine ZozeEnemy::firstVisit() {
    co_await WaitForSeconds(zozeStartTime);
    goZoze = true;
    startRoutine(ZozeCheker());  // the one check loop of the scene
}

Routine ZozeEnemy::ZozeCheker() {
    while (true) {
        co_await WaitForSeconds(kCheckSeconds);
        if (!goZoze) continue;
        // Without a feed controller there is no walking enemy to wait for.
        if (CCTV* tv = CCTV::instance.get(); tv && (tv->varrowPosition > kLastGateCamera || tv->varrowWaiting))
            continue;
        goZoze = false;
        startRoutine(zozeWaitingWindow());
    }
}

Routine ZozeEnemy::zozeWaitingWindow() {
    if (night == kHintNight) setActive(podskazka, true);
    zozeWaiting = true;
    setActive(zoze, true);
    // The wait runs to its end even when he is driven off meanwhile.
    co_await WaitForSeconds(timeWaitWindow);
    if (hpZoze <= 0) {
        hpZoze = kTaps;
        co_return;
    }
    if (EnergyGG* clock = EnergyGG::instance.get(); clock && clock->gameWinner) co_return;
    if (deathScream* d = deathScream::instance.get()) {
        d->zoze = true;
        d->death();
    }
}

void ZozeEnemy::hpMinusZoze() {
    if (!zozeWaiting) return;
    --hpZoze;
    setActive(podskazka, false);
    zozeFalse();
}

void ZozeEnemy::zozeFalse() {
    // Only during a visit: a second call after he left would make the next visit due twice.
    if (hpZoze != 0 || !zozeWaiting) return;
    zozeWaiting = false;
    setActive(zoze, false);
    startRoutine(nextVisit());
}

Routine ZozeEnemy::nextVisit() {
    co_await WaitForSeconds(zozeChangeTime);
    goZoze = true;
}

void ZozeEnemy::reflect(Reflect<ZozeEnemy>& r) {
    r.field("night", &ZozeEnemy::night)
        .field("hpZoze", &ZozeEnemy::hpZoze)
        .field("goZoze", &ZozeEnemy::goZoze)
        .field("zozeWaiting", &ZozeEnemy::zozeWaiting)
        .field("zozeStartTime", &ZozeEnemy::zozeStartTime)
        .field("zozeChangeTime", &ZozeEnemy::zozeChangeTime)
        .field("timeWaitWindow", &ZozeEnemy::timeWaitWindow)
        .field("zoze", &ZozeEnemy::zoze)
        .field("podskazka", &ZozeEnemy::podskazka)
        .method("hpMinusZoze", &ZozeEnemy::hpMinusZoze)
        .method("zozeFalse", &ZozeEnemy::zozeFalse);
}

}  // namespace hn
