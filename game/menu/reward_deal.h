#pragma once
// The rewarded-video road: a button asks for a video by a reward id; when the video has finished, the id
// decides the reward. The targets belong to later subsystems and are reached through RewardTargets, so a
// reward whose target is not in the scene (or not built yet) grants nothing.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/services/ads.h"

namespace hn {

class Image;

/// Where the rewards land. The subsystem that owns a target fills its hook in game/register.cpp; each hook
/// looks its target up through that manager's `instance` at the moment of the reward.
struct RewardTargets {
    /// The night room's hunger bar (CCTV.instance.golod_bar), or null.
    static inline std::function<Image*()> hungerBar;
    /// The night room's thirst bar (CCTV.instance.zhazh_bar), or null.
    static inline std::function<Image*()> thirstBar;
    /// Adds to the shop's balance, then shows and stores it (ShopManager.instance.money,
    /// skinConnect()); false when no shop is in the scene.
    static inline std::function<bool(int amount)> shopMoney;
    /// Ends the school test as passed (Kontrolnaya.instance.finished()); false when no test is running.
    static inline std::function<bool()> passTest;
};

class RewardDeal : public Component, public RewardedVideoListener {
public:
    static constexpr float kBarReward = 0.5f;  ///< fill added to a hunger or thirst bar
    static constexpr int kMoneyReward = 300;   ///< money added by the "money" reward

    /// The last RewardDeal created; null once it is gone.
    static inline Ref<RewardDeal> instance;

    std::string reward_id;  ///< id of the last rewarded video asked for

    /// Remembers `id` (always); when a rewarded video is loaded, becomes the listener and shows it.
    void ShowRewardAds(std::string id);
    /// Applies the reward of `id` on the main thread: "hungry", "water", "money", "primer"; any other id
    /// grants nothing. True when a target took it.
    static bool grantReward(const std::string& id);

    void awake() override { instance = self<RewardDeal>(); }

    void onRewardedVideoLoaded(bool isPrecache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoClicked() override;
    void onRewardedVideoClosed(bool finished) override;
    /// Grants the reward of the id current when it is applied (a finish from another thread is applied on
    /// the main thread at the start of the next frame).
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoExpired() override;

    static void reflect(Reflect<RewardDeal>& r);
};

}  // namespace hn
