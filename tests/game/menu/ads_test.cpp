// The frame cap and the advertising services: start-up of the SDK, interstitials, the rewarded road, the
// listener order, the main-thread hand-off and the log lines.

#include <cstdlib>
#include <thread>

#include "engine/core/main_thread_queue.h"
#include "engine/ui/image.h"
#include "game/menu/fps_cap.h"
#include "game/menu/init_deal.h"
#include "game/menu/initialization_ads.h"
#include "game/menu/reward_deal.h"
#include "game/night/cctv.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

TEST_F(MenuTest, FrameCapIsSetBeforeTheFirstSceneAndAgainByTheComponent) {
    TimeState& t = Time::state();
    t.targetFrameRate = -1;
    t.vSyncCount = 1;
    StartupHooks::resetForTests();
    StartupHooks::runOnce();
    EXPECT_EQ(t.targetFrameRate, 60);
    EXPECT_EQ(t.vSyncCount, 0);

    t.targetFrameRate = 30;
    t.vSyncCount = 1;
    // No frame is stepped before the checks, so the component has to set the cap while it is being
    // added. The values were moved away from 60 and 0 first, otherwise the earlier hook's result
    // would still satisfy them.
    engine.createObject("Cap")->addComponent<FPSCap>();
    EXPECT_EQ(t.targetFrameRate, 60);
    EXPECT_EQ(t.vSyncCount, 0);
}

TEST_F(MenuTest, InitializationAdsStartsTheSdkInOrderWithTheKeySetting) {
    // A key set in the environment of the machine running the tests would replace the built-in one
    // and break the comparison below.
    unsetenv(InitializationAds::kAppKeyVariable);
    auto* ads = engine.createObject("Ads")->addComponent<InitializationAds>();
    ads->testingMode = true;
    run(1.0 / 60.0);
    // The exact sequence matters: testing mode and muting are set before the SDK is initialised,
    // and the listener is registered last.
    EXPECT_EQ(adEvents, (std::vector<std::string>{"testing", "mute", "init", "listener"}));
    EXPECT_TRUE(Ads::testing());
    EXPECT_EQ(Ads::appKey(), InitializationAds::kAppKey);

    // appKey() looks at the environment on each call, so a changed setting is seen without a new
    // component.
    setenv(InitializationAds::kAppKeyVariable, "store-key-123", 1);
    EXPECT_EQ(InitializationAds::appKey(), "store-key-123");
    setenv(InitializationAds::kAppKeyVariable, "", 1);
    EXPECT_EQ(InitializationAds::appKey(), InitializationAds::kAppKey)
        << "an empty setting keeps the built-in key";
    // The environment belongs to the whole process, so a setting left behind would reach later
    // tests.
    unsetenv(InitializationAds::kAppKeyVariable);
}

TEST_F(MenuTest, InitStartRequestsAnInterstitialWithoutALoadedCheck) {
    GameObject* o = engine.createObject("Ads");
    o->addComponent<InitDeal>();
    // InitStart makes its request through the InitDeal on the same object; the next test leaves
    // InitDeal out and expects no request.
    o->addComponent<InitStart>();
    run(1.0 / 60.0);
    EXPECT_EQ(count("interstitial"), 1);
    EXPECT_EQ(count("rewarded_loaded"), 0);
    EXPECT_FALSE(Ads::initialized()) << "asked even before the SDK started; refusing is its business";
}

TEST_F(MenuTest, InitStartWithoutInitDealDoesNothing) {
    engine.createObject("Ads")->addComponent<InitStart>();
    run(1.0 / 60.0);
    EXPECT_EQ(count("interstitial"), 0);
}

// --- rewards

/// Stands in for the night room, the shop and the school test: targets in the scene, reached through the
/// reward hooks the way the real managers will be.
class RewardsTest : public MenuTest {
protected:
    // Kept for checking fills directly. The hooks use separate references, so the bars can vanish
    // for the reward code while a test still reads them.
    Image* hunger = nullptr;
    Image* thirst = nullptr;
    int shopBalance = 0;
    bool testPassed = false;

    void SetUp() override {
        MenuTest::SetUp();
        // The hooks are static and shared by the process. The originals must come back in
        // TearDown, because the night room test below depends on the registered ones and these
        // lambdas capture a fixture that will be gone.
        saved_ = {RewardTargets::hungerBar, RewardTargets::thirstBar, RewardTargets::shopMoney,
                  RewardTargets::passTest};
        RewardTargets::hungerBar = [this] { return hungerRef_.get(); };
        RewardTargets::thirstBar = [this] { return thirstRef_.get(); };
        // Returning false reports that there is no shop in the scene, which grantReward() has to
        // pass on as nothing granted.
        RewardTargets::shopMoney = [this](int amount) {
            if (!shopPresent) return false;
            shopBalance += amount;
            return true;
        };
        RewardTargets::passTest = [this] {
            if (!testPresent) return false;
            testPassed = true;
            return true;
        };
        GameObject* bars = engine.createObject("Bars");
        hunger = engine.createObject("Hunger", &bars->transform())->addComponent<Image>();
        thirst = engine.createObject("Thirst", &bars->transform())->addComponent<Image>();
        hungerRef_ = hunger;
        thirstRef_ = thirst;
        // Every fill expected in the reward table is worked out from this 0.2, and so is its test
        // for whether anything was granted.
        hunger->setFillAmount(0.2f);
        thirst->setFillAmount(0.2f);
        deal = engine.createObject("Reward")->addComponent<RewardDeal>();
    }
    void TearDown() override {
        RewardTargets::hungerBar = saved_.hunger;
        RewardTargets::thirstBar = saved_.thirst;
        RewardTargets::shopMoney = saved_.money;
        RewardTargets::passTest = saved_.test;
        MenuTest::TearDown();
    }
    void removeBars() {
        // Only the references the hooks return are cleared. The images stay in the scene, so a
        // test can confirm that their fill did not move.
        hungerRef_.reset();
        thirstRef_.reset();
    }
    void startSdk() {
        // Any Ads::configure() call has to come before this, since the loaded notice produced here
        // depends on the configuration.
        Ads::initialize("test", kAdInterstitial | kAdRewardedVideo);
        run(1.0 / 60.0);  // the loaded notice arrives through the main-thread queue
        // Drops the start-up operations, so a test compares only what its own calls cause.
        adEvents.clear();
    }

    RewardDeal* deal = nullptr;
    bool shopPresent = true;
    bool testPresent = true;

private:
    struct Saved {
        std::function<Image*()> hunger, thirst;
        std::function<bool(int)> money;
        std::function<bool()> test;
    } saved_;
    Ref<Image> hungerRef_, thirstRef_;
};

struct RewardCase {
    const char* id;
    bool targetPresent;
    // A value of 0.2 means unchanged and is compared exactly, so it must be written as the same
    // literal that SetUp uses.
    float hunger, thirst;  // fills afterwards (from 0.2)
    int shop;
    bool passed;
};

class RewardTable : public RewardsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTable, GrantsOnlyToATargetInTheScene) {
    const RewardCase& c = GetParam();
    if (!c.targetPresent) {
        removeBars();
        shopPresent = testPresent = false;
    }
    bool granted = RewardDeal::grantReward(c.id);
    // The expected result is derived from the row: any change from the starting state means
    // granted. "hungry" with a target moves 0.2 to 0.7 and expects true, while "Hungry" changes
    // nothing and expects false.
    EXPECT_EQ(granted, c.hunger != 0.2f || c.thirst != 0.2f || c.shop != 0 || c.passed);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), c.hunger);
    EXPECT_FLOAT_EQ(thirst->fillAmount(), c.thirst);
    EXPECT_EQ(shopBalance, c.shop);
    EXPECT_EQ(testPassed, c.passed);
}

// A bar reward adds 0.5 and the shop reward 300. The "Hungry" row shows that ids are matched with
// their case. The last four rows repeat the valid ids with no target present.
INSTANTIATE_TEST_SUITE_P(Ids, RewardTable,
                         ::testing::Values(RewardCase{"hungry", true, 0.7f, 0.2f, 0, false},
                                           RewardCase{"water", true, 0.2f, 0.7f, 0, false},
                                           RewardCase{"money", true, 0.2f, 0.2f, 300, false},
                                           RewardCase{"primer", true, 0.2f, 0.2f, 0, true},
                                           RewardCase{"Hungry", true, 0.2f, 0.2f, 0, false},
                                           RewardCase{"", true, 0.2f, 0.2f, 0, false},
                                           RewardCase{"hungry", false, 0.2f, 0.2f, 0, false},
                                           RewardCase{"water", false, 0.2f, 0.2f, 0, false},
                                           RewardCase{"money", false, 0.2f, 0.2f, 0, false},
                                           RewardCase{"primer", false, 0.2f, 0.2f, 0, false}));

TEST_F(RewardsTest, HungerAtPointEightBecomesExactlyFull) {
    // Adding 0.5 gives 1.3, which has to be capped. The check is for exactly 1, not merely close
    // to it.
    hunger->setFillAmount(0.8f);
    RewardDeal::grantReward("hungry");
    EXPECT_EQ(hunger->fillAmount(), 1.0f);
}

TEST_F(RewardsTest, NoHooksGrantNothing) {
    // Calling an empty std::function throws, so grantReward() must test each hook before using it.
    RewardTargets::hungerBar = nullptr;
    RewardTargets::shopMoney = nullptr;
    RewardTargets::passTest = nullptr;
    EXPECT_FALSE(RewardDeal::grantReward("hungry"));
    EXPECT_FALSE(RewardDeal::grantReward("money"));
    EXPECT_FALSE(RewardDeal::grantReward("primer"));
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.2f);
}

TEST_F(RewardsTest, NoVideoLoadedRemembersTheIdAndShowsNothing) {
    Ads::configure({.rewardedLoaded = false});
    startSdk();
    deal->ShowRewardAds("money");
    // The id is stored before the loaded check, so it is set even though no video follows.
    EXPECT_EQ(deal->reward_id, "money");
    // The loaded query is the only operation: without a video, neither the listener is registered
    // nor a show requested.
    EXPECT_EQ(adEvents, (std::vector<std::string>{"rewarded_loaded"}));
    run(3);
    EXPECT_EQ(shopBalance, 0);
}

TEST_F(RewardsTest, TheListenerIsRegisteredBeforeTheShowAndAFinishedVideoPays) {
    Ads::configure({.rewardedSeconds = 1});
    startSdk();
    deal->ShowRewardAds("hungry");
    EXPECT_EQ(adEvents, (std::vector<std::string>{"rewarded_loaded", "listener", "rewarded_show"}));
    // Stops just short of the one-second video to show that nothing is paid early; the next step
    // reaches 1.1 s.
    run(0.9);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.2f);
    run(0.2);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.7f);
    EXPECT_TRUE(log.contains("Video clicked")) << "shown and closed both log this line";
}

TEST_F(RewardsTest, AFinishFromAnotherThreadIsAppliedOnTheMainThreadWithTheIdOfThatMoment) {
    deal->reward_id = "hungry";
    // Joining at once means the callback has returned before the checks, so the unchanged bar and
    // the single queued task are not a matter of timing.
    std::thread([d = deal] { d->onRewardedVideoFinished(1, "reward"); }).join();
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.2f) << "nothing is touched on the SDK's thread";
    EXPECT_EQ(MainThreadQueue::pending(), 1u);
    // The id changes between the finish and the frame that applies it. The payment goes to thirst,
    // so reward_id is read when the queued task runs, not when the callback arrives.
    deal->reward_id = "water";
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.2f);
    EXPECT_FLOAT_EQ(thirst->fillAmount(), 0.7f);
}

TEST_F(RewardsTest, TheStandInsThreadedFinishPaysOnTheNextFrame) {
    Ads::configure({.rewardedSeconds = 0.5, .callbacksFromThread = true});
    startSdk();
    deal->ShowRewardAds("water");
    bool finished = false;
    // Once set, the flag stays set, because later operations are merged in with |= and cannot
    // clear it.
    int sub = Ads::events().subscribe([&](const std::string& op) { finished |= op == "rewarded_finished"; });
    // The finish comes from another thread, so its frame cannot be fixed in advance. The loop
    // steps until it is reported and gives up after 120 frames, two simulated seconds for a
    // half-second video.
    for (int frames = 0; !finished && frames < 120; ++frames) run(1.0 / 60.0);
    ASSERT_TRUE(finished);
    Ads::events().unsubscribe(sub);
    // On the frame that reports the finish the reward is only queued; it takes one more frame to
    // reach the bar.
    EXPECT_FLOAT_EQ(thirst->fillAmount(), 0.2f);
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(thirst->fillAmount(), 0.7f);
}

TEST_F(RewardsTest, AFinishAfterTheDealIsGoneGrantsNothing) {
    deal->reward_id = "hungry";
    std::thread([d = deal] { d->onRewardedVideoFinished(1, "reward"); }).join();
    // Destroyed while the finish is still queued and before any frame runs. The task must notice
    // that its deal is gone when its turn comes.
    engine.destroyImmediate(&deal->gameObject());
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(hunger->fillAmount(), 0.2f);
}

TEST_F(MenuTest, TheNightRoomsBarsTakeTheirRewardsThroughTheRegisteredHooks) {
    GameObject* room = engine.createObject("Room");
    auto* hunger = engine.createObject("Hunger", &room->transform())->addComponent<Image>();
    auto* thirst = engine.createObject("Thirst", &room->transform())->addComponent<Image>();
    hunger->setFillAmount(0.8f);
    thirst->setFillAmount(0.1f);
    // Built on MenuTest, so the registered hooks are in use. Both bars already exist here, but the
    // hooks find them only through a CCTV component that points to them.
    EXPECT_FALSE(RewardDeal::grantReward("hungry")) << "no night room yet";
    auto* tv = room->addComponent<CCTV>();
    tv->golod_bar = hunger;
    tv->zhazh_bar = thirst;
    EXPECT_TRUE(RewardDeal::grantReward("hungry"));
    EXPECT_TRUE(RewardDeal::grantReward("water"));
    // 0.8 plus 0.5 is capped at 1, while 0.1 plus 0.5 stays below the cap at 0.6.
    EXPECT_EQ(hunger->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(thirst->fillAmount(), 0.6f);
}

// --- log lines of the two listeners

struct LogCase {
    const char* event;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*fire)(RewardedVideoListener&);
    const char* initLine;  // nullptr: no line
    const char* dealLine;
};

class ListenerLog : public MenuTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ListenerLog, WritesTheLineOfItsTable) {
    const LogCase& c = GetParam();
    GameObject* o = engine.createObject("Ads");
    // The order here must match the lines array below, since both are read with the same index.
    RewardedVideoListener* listeners[] = {o->addComponent<InitializationAds>(),
                                          o->addComponent<RewardDeal>()};
    const char* lines[] = {c.initLine, c.dealLine};
    for (int i = 0; i < 2; ++i) {
        log.clear();
        c.fire(*listeners[i]);
        if (lines[i]) {
            // Asserted rather than expected, because the next check reads the first line and would
            // run past the end of an empty log.
            ASSERT_EQ(log.lines().size(), 1u) << c.event << " listener " << i;
            EXPECT_EQ(log.lines()[0].text, lines[i]);
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.event << " listener " << i;
        }
    }
}

// The two listeners differ only on "closed", where InitializationAds writes nothing. "shown"
// expects the same text as "clicked", so the log alone cannot tell these events apart.
INSTANTIATE_TEST_SUITE_P(
    Events, ListenerLog,
    ::testing::Values(LogCase{"loaded", [](RewardedVideoListener& l) { l.onRewardedVideoLoaded(false); },
                              "Video loaded", "Video loaded"},
                      LogCase{"failed", [](RewardedVideoListener& l) { l.onRewardedVideoFailedToLoad(); },
                              "Video failed", "Video failed"},
                      LogCase{"showFailed", [](RewardedVideoListener& l) { l.onRewardedVideoShowFailed(); },
                              "Video show failed", "Video show failed"},
                      LogCase{"shown", [](RewardedVideoListener& l) { l.onRewardedVideoShown(); },
                              "Video clicked", "Video clicked"},
                      LogCase{"clicked", [](RewardedVideoListener& l) { l.onRewardedVideoClicked(); },
                              "Video clicked", "Video clicked"},
                      LogCase{"closed", [](RewardedVideoListener& l) { l.onRewardedVideoClosed(true); },
                              nullptr, "Video clicked"},
                      LogCase{"expired", [](RewardedVideoListener& l) { l.onRewardedVideoExpired(); },
                              "Video expired", "Video expired"}),
    [](const auto& info) { return std::string(info.param.event); });

}  // namespace
}  // namespace hn::test
