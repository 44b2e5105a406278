/*
 * Adds 30 to the energy counter when there is one, and hides the button whether or not the counter
 * was found.
 */
#include "game/night/reward_am.h"

#include "game/night/energy_gg.h"
#include "game/night/night_objects.h"

namespace hn {

void rewardAm::onRewardedVideoFinished() {
    if (EnergyGG* e = EnergyGG::instance.get()) e->power += 30;
    setActive(button, false);
}

void rewardAm::reflect(Reflect<rewardAm>& r) {
    r.field("button", &rewardAm::button)
        .method("onRewardedVideoFinished", &rewardAm::onRewardedVideoFinished);
}

}  // namespace hn
