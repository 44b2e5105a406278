/*
 * Simulates an ad service with one process-wide state and a countdown in place of a real ad.
 * Initialising can make a rewarded video ready, showing it uses up that readiness and starts the
 * timer, and ticking runs the timer down and reports the end to the listener. Loaded and shown
 * notices go through the main thread queue, while the finish is delivered from the tick itself.
 * Calls also emit a named event, which lets an observer follow what the game asked for.
 */
#include "engine/services/ads.h"

#include <thread>

#include "engine/core/main_thread_queue.h"

namespace hn {

namespace {
struct State {
    AdsConfig config;
    bool initialized = false;
    bool testing = false;
    bool mute = false;
    std::string appKey;
    bool rewardedReady = false;
    int showingType = 0;
    double remaining = 0;
    Ref<Component> listener;
};
State& st() {
    static State s;
    return s;
}
// Null when no listener is set, when its component is gone, or when the component does not
// implement the interface, so callers must test the result every time.
RewardedVideoListener* listener() { return dynamic_cast<RewardedVideoListener*>(st().listener.get()); }
void ensureModule() {
    if (Engine* e = Engine::current()) e->module<AdsModule>();
}
}  // namespace

Signal<const std::string&>& Ads::events() {
    static Signal<const std::string&> s;
    return s;
}

void Ads::setTesting(bool t) {
    st().testing = t;
    events().emit("testing");
}
void Ads::muteVideosIfCallsMuted(bool m) {
    st().mute = m;
    events().emit("mute");
}

void Ads::initialize(const std::string& appKey, int adTypes) {
    st().appKey = appKey;
    st().initialized = true;
    events().emit("init");
    ensureModule();
    // The ad types are bit flags, so 3 asks for both kinds. A second call while a video is ready
    // does not announce it again.
    if ((adTypes & kAdRewardedVideo) && st().config.rewardedLoaded && !st().rewardedReady) {
        st().rewardedReady = true;
        // Loaded arrives later, as from a network; the listener registered by then hears it.
        MainThreadQueue::post([] {
            if (auto* l = listener()) l->onRewardedVideoLoaded(false);
        });
    }
}

bool Ads::isLoaded(int adType) {
    events().emit("rewarded_loaded");
    if (adType == kAdRewardedVideo) return st().initialized && st().rewardedReady;
    return st().initialized;
}

bool Ads::show(int adType) {
    ensureModule();
    if (adType == kAdInterstitial) {
        events().emit("interstitial");
        if (!st().initialized || st().showingType) return false;
        st().showingType = kAdInterstitial;
        st().remaining = st().config.interstitialSeconds;
        return true;
    }
    events().emit("rewarded_show");
    if (!st().initialized || !st().rewardedReady || st().showingType) {
        if (auto* l = listener()) l->onRewardedVideoShowFailed();
        return false;
    }
    st().rewardedReady = false;
    st().showingType = kAdRewardedVideo;
    st().remaining = st().config.rewardedSeconds;
    // Looks up the listener when the task runs, not now, so one replaced or destroyed in between
    // is not called.
    MainThreadQueue::post([] {
        if (auto* l = listener()) l->onRewardedVideoShown();
    });
    return true;
}

void Ads::setRewardedVideoCallbacks(Component* l) {
    st().listener = Ref<Component>(l);
    events().emit("listener");
}

void Ads::tick(double seconds) {
    State& s = st();
    if (!s.showingType) return;
    s.remaining -= seconds;
    if (s.remaining > 0) return;
    int type = s.showingType;
    // Cleared before the callbacks, so the listener no longer sees an ad showing. With 1 second to
    // run and ticks of 0.4, the third tick gets here.
    s.showingType = 0;
    s.remaining = 0;
    if (type != kAdRewardedVideo) return;
    events().emit("rewarded_finished");
    auto finish = [] {
        if (auto* l = listener()) l->onRewardedVideoFinished(1.0, "reward");
        // Looked up again because the finished callback may have destroyed or replaced the
        // listener.
        if (auto* l = listener()) l->onRewardedVideoClosed(true);
    };
    if (s.config.callbacksFromThread) {
        // The finish reaches the listener on another thread, as a real SDK's may.
        std::thread(finish).join();
    } else {
        finish();
    }
    if (s.config.rewardedLoaded) {
        s.rewardedReady = true;
        MainThreadQueue::post([] {
            if (auto* l = listener()) l->onRewardedVideoLoaded(false);
        });
    }
}

void Ads::configure(const AdsConfig& c) { st().config = c; }
const AdsConfig& Ads::config() { return st().config; }
bool Ads::showing() { return st().showingType != 0; }
int Ads::showingType() { return st().showingType; }
double Ads::remaining() { return st().remaining; }
bool Ads::initialized() { return st().initialized; }
bool Ads::testing() { return st().testing; }
const std::string& Ads::appKey() { return st().appKey; }
void Ads::resetForTests() {
    // The configuration survives a reset; listener, key and any showing ad are dropped.
    AdsConfig c = st().config;
    st() = State{};
    st().config = c;
}

}  // namespace hn
