/*
 * Configures and starts the advertising SDK, then logs its rewarded-video events through ads::log,
 * which moves each line to the main thread.
 */
#include "game/menu/initialization_ads.h"

#include <cstdlib>

#include "game/menu/ad_callbacks.h"

namespace hn {

std::string InitializationAds::appKey() {
    const char* v = std::getenv(kAppKeyVariable);
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character. A variable set to nothing also falls back to the built-in key.
    return v && *v ? std::string(v) : std::string(kAppKey);
}

void InitializationAds::start() {
    // Test mode and muting are set first, so both are in place when initialisation begins.
    Ads::setTesting(testingMode);
    Ads::muteVideosIfCallsMuted(true);
    // The two flags are combined so that one call covers both ad formats.
    Ads::initialize(appKey(), kAdInterstitial | kAdRewardedVideo);
    Ads::setRewardedVideoCallbacks(this);
}

// "shown" logs the same line as "clicked": the log texts are kept as the game has always written them.
void InitializationAds::onRewardedVideoLoaded(bool) { ads::log("Video loaded"); }
void InitializationAds::onRewardedVideoFailedToLoad() { ads::log("Video failed"); }
void InitializationAds::onRewardedVideoShowFailed() { ads::log("Video show failed"); }
void InitializationAds::onRewardedVideoShown() { ads::log("Video clicked"); }
void InitializationAds::onRewardedVideoClicked() { ads::log("Video clicked"); }
void InitializationAds::onRewardedVideoClosed(bool) {}
void InitializationAds::onRewardedVideoFinished(double, const std::string&) {}
void InitializationAds::onRewardedVideoExpired() { ads::log("Video expired"); }

void InitializationAds::reflect(Reflect<InitializationAds>& r) {
    r.field("testingMode", &InitializationAds::testingMode);
}

}  // namespace hn
