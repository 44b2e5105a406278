// The wall of feeds: opening, switching and closing, their timings, and what cuts them short.

#include <gtest/gtest.h>

#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

class FeedsTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("lvl", 2);  // the enemy sets off only after 35 s
        buildClock();
        buildFeeds(3);
        std::string err;
        auto buttonMachine = Assets::load<RuntimeAnimatorController>("anim/cam_button.controller.json", err);
        ASSERT_TRUE(buttonMachine) << err;
        for (int i = 0; i < 3; ++i) {
            auto* a = make("CamButton")->addComponent<Animator>();
            a->controller = buttonMachine;
            tv->buttons.push_back(a);
        }
        run(0.05);
    }
    bool feedsOpen() const {
        return tv->cctvopen && gameCanvas->activeSelf() && !roomCanvas->activeSelf() &&
               !roomCamera->enabled() && !roomListener->enabled();
    }
    bool feedsClosed() const {
        return !tv->cctvopen && !gameCanvas->activeSelf() && roomCanvas->activeSelf() &&
               roomCamera->enabled() && roomListener->enabled() && enabledFeed() == -1 &&
               !noise->activeSelf();
    }
};

TEST_F(FeedsTest, OpeningTakesTheSoundThenHalfASecondOfNoise) {
    tv->lastCamera = 1;
    tv->tv_bool = false;
    tv->Open();
    EXPECT_TRUE(tv->tv_bool);  // up from the start of the opening
    run(0.68);
    EXPECT_FALSE(noise->activeSelf());
    run(0.05);
    EXPECT_TRUE(noise->activeSelf());
    EXPECT_FALSE(tv->cctvopen);
    run(0.45);
    EXPECT_FALSE(tv->cctvopen);
    run(0.05);
    EXPECT_TRUE(feedsOpen());
    EXPECT_FALSE(noise->activeSelf());
    EXPECT_EQ(enabledFeed(), 1);
    EXPECT_TRUE(views[1]->audList->enabled());
    EXPECT_TRUE(views[1]->light->activeSelf());
    EXPECT_FALSE(views[0]->light->activeSelf());
    EXPECT_TRUE(tv->buttons[1]->getBool("cam"));
    EXPECT_FALSE(tv->buttons[0]->getBool("cam"));
}

TEST_F(FeedsTest, SwitchShowsNoiseForAFewFramesAndIgnoresTheShownCamera) {
    tv->Open();
    run(1.3);
    ASSERT_TRUE(feedsOpen());
    tv->ToggleCamera(0);  // already shown: nothing
    EXPECT_FALSE(noise->activeSelf());
    tv->ToggleCamera(2);
    EXPECT_TRUE(noise->activeSelf());
    EXPECT_FALSE(tv->allowInteractions);
    EXPECT_TRUE(tv->buttons[2]->getBool("cam"));
    EXPECT_EQ(enabledFeed(), 0);  // the old picture stays under the noise
    run(0.13);
    EXPECT_TRUE(noise->activeSelf());
    run(0.05);
    EXPECT_FALSE(noise->activeSelf());
    EXPECT_EQ(enabledFeed(), 2);
    EXPECT_EQ(tv->lastCamera, 2);
    EXPECT_TRUE(tv->allowInteractions);
}

TEST_F(FeedsTest, ButtonsAndCamerasOutOfRangeAreSkipped) {
    tv->buttons.pop_back();  // the third camera has no button
    tv->lastCamera = 2;
    tv->Open();
    run(1.3);
    EXPECT_TRUE(feedsOpen());
    EXPECT_EQ(enabledFeed(), 2);
    for (int bad : {-1, 3, 40}) {
        tv->ToggleCamera(bad);
        EXPECT_FALSE(noise->activeSelf()) << bad;
        EXPECT_EQ(tv->lastCamera, 2) << bad;
    }
}

TEST_F(FeedsTest, CloseRestoresTheRoom) {
    tv->Open();
    run(1.3);
    tv->Close();
    EXPECT_TRUE(feedsClosed());
    EXPECT_FALSE(tv->tv_bool);
    EXPECT_FALSE(views[0]->light->activeSelf());
    EXPECT_FALSE(views[0]->audList->enabled());
    tv->Open();  // reopens the feed shown last
    run(1.3);
    EXPECT_EQ(enabledFeed(), 0);
}

TEST_F(FeedsTest, CloseDuringASwitchIsRefused) {
    tv->Open();
    run(1.3);
    tv->ToggleCamera(1);
    tv->Close();
    EXPECT_TRUE(tv->cctvopen);
    run(0.2);
    EXPECT_TRUE(feedsOpen());
    EXPECT_EQ(enabledFeed(), 1);
}

TEST_F(FeedsTest, AcceptedCloseCutsAnOpeningShort) {
    for (double at : {0.3, 0.9}) {  // before and during the noise
        tv->Open();
        run(at);
        tv->Close();
        run(1.5);
        EXPECT_TRUE(feedsClosed()) << at;
        EXPECT_FALSE(tv->tv_bool) << at;
    }
}

TEST_F(FeedsTest, AcceptedCloseCutsASecondSwitchStillUnderWay) {
    tv->Open();
    run(1.3);
    tv->ToggleCamera(1);
    run(0.1);
    tv->ToggleCamera(2);  // a second switch may begin during the first
    run(0.07);            // the first ended and gave the interactions back
    ASSERT_TRUE(tv->allowInteractions);
    tv->Close();
    run(0.3);
    EXPECT_TRUE(feedsClosed());
}

TEST_F(FeedsTest, OpenDuringABlackoutOnlyPlaysTheErrorSound) {
    clock->no_energy = true;
    tv->tv_bool = false;
    tv->Open();
    EXPECT_TRUE(errorSound->isPlaying());
    EXPECT_FALSE(tv->tv_bool);
    run(1.5);
    EXPECT_TRUE(feedsClosed());
}

TEST_F(FeedsTest, SecondTapDuringAnOpeningRunsASecondOpeningThatCloseCutsToo) {
    tv->Open();
    run(0.2);
    tv->Open();
    run(1.05);  // the first opening has ended
    ASSERT_TRUE(feedsOpen());
    tv->offCameras();
    run(0.2);  // the second ends 1.2 s after its tap and shows the feed again
    EXPECT_EQ(enabledFeed(), 0);

    tv->Close();
    tv->Open();
    run(0.2);
    tv->Open();
    run(0.75);  // both openings under way, the noise up
    ASSERT_TRUE(noise->activeSelf());
    tv->Close();
    run(1.5);
    EXPECT_TRUE(feedsClosed());
}

TEST_F(FeedsTest, ShadowFollowsTheFeedCamera) {
    GameObject* shadow = make("Shadow");
    views[1]->cameraShadow = shadow;
    run(0.05);
    EXPECT_FALSE(shadow->activeSelf());
    tv->lastCamera = 1;
    tv->Open();
    run(1.3);
    EXPECT_TRUE(shadow->activeSelf());
    tv->offCameras();
    run(0.05);
    EXPECT_FALSE(shadow->activeSelf());
    tv->trueCamera();
    run(0.05);
    EXPECT_TRUE(shadow->activeSelf());
}

TEST_F(FeedsTest, AmbientSoundsFollowTheEnemyLevel) {
    auto* source = views[0]->gameObject().addComponent<AudioSource>();
    source->playOnAwake = false;
    views[0]->audS = source;
    for (int i = 0; i < 6; ++i)
        views[0]->clips.push_back(generateClip("gen:tone:" + std::to_string(100 + i) + ":3"));
    views[0]->camera->setEnabled(true);
    struct Case {
        int level;
        int rolled;  // the clip index asked of the random source
        int played;  // the clip that plays
    };
    for (Case c : {Case{1, 5, 3}, Case{2, 5, 5}, Case{0, 5, 0}}) {
        tv->day = c.level;
        Random::queueInts({7, 0});  // a sound, no delay
        if (c.level >= 1) Random::queueInts({c.rolled});
        views[0]->audchek();
        run(0.05);
        ASSERT_TRUE(source->clip) << c.level;
        EXPECT_EQ(source->clip, views[0]->clips[static_cast<size_t>(c.played)]) << c.level;
        source->clip = nullptr;
    }
    Random::queueInts({2});  // three times in ten nothing plays
    views[0]->audchek();
    run(3);
    EXPECT_FALSE(source->clip);
}

}  // namespace
}  // namespace hn::test
