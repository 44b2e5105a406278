/*
 * Passes a scene's start on to the advertising SDK through the registered InitDeal.
 */
#include "game/menu/init_deal.h"

#include "engine/services/ads.h"

namespace hn {

void InitDeal::ShowInterAds() { Ads::show(kAdInterstitial); }

void InitStart::start() {
    if (auto* deal = InitDeal::instance.get()) deal->ShowInterAds();
}

}  // namespace hn
