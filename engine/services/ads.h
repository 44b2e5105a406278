#pragma once
// Offline stand-in for the advertising SDK: the interface the game calls (initialise, interstitial,
// rewarded loaded/show, one rewarded-video listener, all callbacks). Nothing is downloaded or shown from
// outside. In the window a full-screen placeholder runs for a few seconds (rewarded: a countdown, then
// "finished"); headless and in tests the answers are scripted through configure().

#include <string>

#include "engine/core/engine.h"

namespace hn {

enum AdType : int { kAdInterstitial = 1, kAdRewardedVideo = 2 };

/// The SDK's rewarded-video listener.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool /*isPrecache*/) {}
    virtual void onRewardedVideoFailedToLoad() {}
    virtual void onRewardedVideoShowFailed() {}
    virtual void onRewardedVideoShown() {}
    virtual void onRewardedVideoClicked() {}
    virtual void onRewardedVideoClosed(bool /*finished*/) {}
    virtual void onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
    virtual void onRewardedVideoExpired() {}
};

struct AdsConfig {
    bool rewardedLoaded = true;    ///< a rewarded video is ready after initialise
    double interstitialSeconds = 3;  ///< placeholder time in the window
    double rewardedSeconds = 1;    ///< until a shown rewarded video finishes
    bool callbacksFromThread = false;  ///< deliver the finish from another thread (as real SDKs may)
};

class Ads {
public:
    static void setTesting(bool testing);
    static void muteVideosIfCallsMuted(bool mute);
    static void initialize(const std::string& appKey, int adTypes);
    /// Shows an ad; false when none can be shown (the listener hears "show failed" for rewarded).
    static bool show(int adType);
    static bool isLoaded(int adType);
    /// The one listener; the last registration replaces it. The component must implement
    /// RewardedVideoListener; it is held by handle, so a destroyed listener hears nothing.
    static void setRewardedVideoCallbacks(Component* listener);

    // --- stand-in ---
    static void configure(const AdsConfig& c);
    static const AdsConfig& config();
    /// Advances a showing ad by real seconds (the engine's ads module calls it each frame).
    static void tick(double seconds);
    static bool showing();
    static int showingType();
    static double remaining();
    static bool initialized();
    static bool testing();
    static const std::string& appKey();
    /// Every call the game makes: "init", "interstitial", "rewarded_loaded", "rewarded_show",
    /// "rewarded_finished", "listener", "testing", "mute".
    static Signal<const std::string&>& events();
    static void resetForTests();
};

/// Ticks the stand-in on unscaled time (so a paused game still sees the ad end).
class AdsModule : public EngineModule {
public:
    void advance(float, float unscaledDt) override { Ads::tick(unscaledDt); }
};

}  // namespace hn
