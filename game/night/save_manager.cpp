/*
 * Advances the stored campaign level and passes both interstitial requests to the ads object,
 * dropping them when there is none.
 */
#include "game/night/save_manager.h"

#include "engine/core/math.h"
#include "engine/services/player_prefs.h"
#include "game/menu/init_deal.h"

namespace hn {

void SaveManager::nextLvl() {
    // With nothing stored this writes 2; at the largest int the saturating add stays there instead
    // of overflowing.
    currentLvl = addSaturating(PlayerPrefs::getInt("lvl", 1), 1);
    PlayerPrefs::setInt("lvl", currentLvl);
}

void SaveManager::death() { adshow(); }

void SaveManager::adshow() {
    if (InitDeal* ads = InitDeal::instance.get()) ads->ShowInterAds();
}

void SaveManager::reflect(Reflect<SaveManager>& r) {
    r.field("currentLvl", &SaveManager::currentLvl)
        .method("nextLvl", &SaveManager::nextLvl)
        .method("death", &SaveManager::death)
        .method("adshow", &SaveManager::adshow);
}

}  // namespace hn
