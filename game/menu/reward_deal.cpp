/*
 * Turns a finished rewarded video into a reward chosen by a string id. ShowRewardAds stores the id
 * and shows the video, the finish callback queues a main-thread step, and that step passes the
 * stored id to grantReward, which reaches its target through a RewardTargets hook. The other
 * callbacks only log.
 */
#include "game/menu/reward_deal.h"

#include "engine/ui/image.h"
#include "game/menu/ad_callbacks.h"

namespace hn {

namespace {

// An unset hook and a hook that finds no bar both give false. A bar at 0.7 asks for 1.2 and ends
// at 1.
bool addToBar(const std::function<Image*()>& hook) {
    Image* bar = hook ? hook() : nullptr;
    if (!bar) return false;
    bar->setFillAmount(bar->fillAmount() + RewardDeal::kBarReward);  // the image keeps it within 0..1
    return true;
}

}  // namespace

void RewardDeal::ShowRewardAds(std::string id) {
    reward_id = std::move(id);
    if (!Ads::isLoaded(kAdRewardedVideo)) return;
    // Listen before showing: an SDK may report the finish from inside the show call.
    Ads::setRewardedVideoCallbacks(this);
    Ads::show(kAdRewardedVideo);
}

bool RewardDeal::grantReward(const std::string& id) {
    if (id == "hungry") return addToBar(RewardTargets::hungerBar);
    if (id == "water") return addToBar(RewardTargets::thirstBar);
    // The hook is tested first because calling an empty std::function throws.
    if (id == "money") return RewardTargets::shopMoney && RewardTargets::shopMoney(kMoneyReward);
    if (id == "primer") return RewardTargets::passTest && RewardTargets::passTest();
    return false;
}

void RewardDeal::onRewardedVideoFinished(double, const std::string&) {
    // The id is read when the reward is applied, not when the callback arrived.
    ads::onMainThread([deal = self<RewardDeal>()] {
        // The component is looked up again here, so one destroyed before the queued step runs
        // grants nothing.
        if (auto* d = deal.get()) grantReward(d->reward_id);
    });
}

void RewardDeal::onRewardedVideoLoaded(bool) { ads::log("Video loaded"); }
void RewardDeal::onRewardedVideoFailedToLoad() { ads::log("Video failed"); }
void RewardDeal::onRewardedVideoShowFailed() { ads::log("Video show failed"); }
void RewardDeal::onRewardedVideoShown() { ads::log("Video clicked"); }
void RewardDeal::onRewardedVideoClicked() { ads::log("Video clicked"); }
void RewardDeal::onRewardedVideoClosed(bool) { ads::log("Video clicked"); }
void RewardDeal::onRewardedVideoExpired() { ads::log("Video expired"); }

void RewardDeal::reflect(Reflect<RewardDeal>& r) {
    r.field("reward_id", &RewardDeal::reward_id).method("ShowRewardAds", &RewardDeal::ShowRewardAds);
}

}  // namespace hn
