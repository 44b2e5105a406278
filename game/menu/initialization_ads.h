#pragma once
// Starts the advertising SDK when its scene starts: test mode, muting during calls, initialisation with
// the application key for interstitials and rewarded videos, and itself as the rewarded-video listener
// (which only logs; the rewards are RewardDeal's).

#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/services/ads.h"

namespace hn {

class InitializationAds : public Component, public RewardedVideoListener {
public:
    /// Built-in application key, used unless the setting below overrides it.
    static constexpr const char* kAppKey = "hn-offline-0f3a9c2d71";
    /// Environment variable that overrides the application key (a build or store setting).
    static constexpr const char* kAppKeyVariable = "HN_ADS_APP_KEY";
    /// The key in effect: the environment setting when it is set and not empty, else kAppKey.
    static std::string appKey();

    bool testingMode = false;  ///< the SDK's test mode

    void start() override;

    void onRewardedVideoLoaded(bool isPrecache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoClicked() override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoExpired() override;

    static void reflect(Reflect<InitializationAds>& r);
};

}  // namespace hn
