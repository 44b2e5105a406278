/*
 * Drives the ads, language, URL, quit and startup-hook services without a real platform. The ads
 * tests share a fixture that resets the static ad state, then configure a simulated ad,
 * initialise, register a listener and step the engine so the callbacks can arrive. Configuration
 * comes before initialisation in each of them. The application tests touch process-wide state, so
 * they clear overrides and flags themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/main_thread_queue.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"

using namespace hn;

namespace {

// Keeps callback names in arrival order, so a test can compare a whole sequence at once. The
// finish callback also notes which thread it ran on.
class Listener : public Component, public RewardedVideoListener {
public:
    std::vector<std::string> heard;
    bool finishOnMain = false;
    void onRewardedVideoLoaded(bool) override { heard.push_back("loaded"); }
    void onRewardedVideoShowFailed() override { heard.push_back("show failed"); }
    void onRewardedVideoShown() override { heard.push_back("shown"); }
    void onRewardedVideoFinished(double, const std::string&) override {
        heard.push_back("finished");
        finishOnMain = MainThreadQueue::onMainThread();
    }
    void onRewardedVideoClosed(bool) override { heard.push_back("closed"); }
};

struct AdsStandIn : ::testing::Test {
    Engine engine;
    Listener* l = nullptr;
    void SetUp() override {
        // Ad state is static and outlives a test, so it is reset before the default configuration
        // goes in.
        Ads::resetForTests();
        Ads::configure({});
        l = engine.createObject("l")->addComponent<Listener>();
    }
};

TEST_F(AdsStandIn, RewardedVideoRunsLoadedShownFinishedClosedInOrder) {
    EXPECT_FALSE(Ads::isLoaded(kAdRewardedVideo));  // not initialised
    Ads::setRewardedVideoCallbacks(l);
    Ads::initialize("key", kAdInterstitial | kAdRewardedVideo);
    engine.frame(0.1);
    EXPECT_TRUE(Ads::isLoaded(kAdRewardedVideo));
    EXPECT_TRUE(Ads::show(kAdRewardedVideo));
    EXPECT_FALSE(Ads::isLoaded(kAdRewardedVideo));
    engine.runFor(1.05, 0.1);
    std::vector<std::string> want{"loaded", "shown", "finished", "closed"};
    // Guards the begin() + 4 below. Comparing just the first four entries leaves room for later
    // callbacks.
    ASSERT_GE(l->heard.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(l->heard.begin(), l->heard.begin() + 4), want);
    EXPECT_TRUE(l->finishOnMain);
}

TEST_F(AdsStandIn, NoVideoLoadedShowFailsAndADestroyedListenerHearsNothing) {
    Ads::configure({.rewardedLoaded = false});
    Ads::initialize("key", kAdRewardedVideo);
    Ads::setRewardedVideoCallbacks(l);
    EXPECT_FALSE(Ads::show(kAdRewardedVideo));
    EXPECT_EQ(l->heard, std::vector<std::string>{"show failed"});
    // The listener dies with its object, so l must not be read after this.
    engine.destroyImmediate(&l->gameObject());
    EXPECT_FALSE(Ads::show(kAdRewardedVideo));  // no crash
}

TEST_F(AdsStandIn, FinishCanArriveFromAnotherThread) {
    Ads::configure({.callbacksFromThread = true});
    Ads::initialize("key", kAdRewardedVideo);
    Ads::setRewardedVideoCallbacks(l);
    engine.frame(0.1);
    ASSERT_TRUE(Ads::show(kAdRewardedVideo));
    engine.runFor(1.1, 0.1);
    EXPECT_FALSE(l->finishOnMain);
}

TEST(ApplicationServices, SystemLanguageFromEnvironmentAndOverride) {
    struct Case {
        const char* lang;
        SystemLanguage want;
    } cases[] = {{"ru_RU.UTF-8", SystemLanguage::Russian}, {"en_GB.UTF-8", SystemLanguage::English},
                 {"de_DE.UTF-8", SystemLanguage::Other}, {"C", SystemLanguage::English}};
    // An override wins over the environment, so one left set would hide the LANGUAGE values below.
    Application::clearSystemLanguageOverride();
    for (auto& c : cases) {
        ::setenv("LANGUAGE", c.lang, 1);
        EXPECT_EQ(Application::systemLanguage(), c.want) << c.lang;
    }
    Application::setSystemLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
    Application::clearSystemLanguageOverride();
    ::unsetenv("LANGUAGE");
}

TEST(ApplicationServices, UrlAndQuitAreReportedAndStartupHooksRunOnce) {
    std::vector<std::string> urls;
    int id = Application::urlOpened().subscribe([&](const std::string& u) { urls.push_back(u); });
    Application::openURL("https://example.org/a b");
    // The callback holds urls by reference, so it has to go before urls does.
    Application::urlOpened().unsubscribe(id);
    EXPECT_EQ(urls, std::vector<std::string>{"https://example.org/a b"});
    // Static, so the lambda can reach it without a capture.
    static int runs = 0;
    StartupHooks::resetForTests();
    StartupHooks::add([] { ++runs; });
    StartupHooks::runOnce();
    StartupHooks::runOnce();
    EXPECT_EQ(runs, 1);
    // The quit flag is process-wide: cleared first for a true result, and again afterwards for
    // later tests.
    Application::clearQuit();
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::clearQuit();
}

}  // namespace
