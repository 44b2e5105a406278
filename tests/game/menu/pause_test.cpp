// The pause menus: the back key while playing and while paused, the buttons, exit and restart with time
// and sound restored and interstitials asked for, a scene without a touch look or an InitDeal, and the
// plain menu's listener pause.

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "game/menu/init_deal.h"
#include "game/menu/pause_menu.h"
#include "game/player/player_hooks.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Builds a pause menu by hand, with a hidden panel and an InitDeal, and drives it with injected
// keys or direct calls. The back key flips the menu's pause flag and acts on the new value, while
// pauseOn() and pauseOff() act without touching the flag; several tests turn on that difference.
// Results show in the panel, the static time and sound state, the recorded look values and the
// count of interstitials.
class PauseTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AudioListener::volume = 1;
        AudioListener::pause = false;
        saved_ = PlayerHooks::pauseSens;
        // The recorder captures this fixture, so TearDown must put the saved hook back before the
        // fixture is gone.
        PlayerHooks::pauseSens = [this](float v) { look.push_back(v); };
        GameObject* o = engine.createObject("Pause");
        pm = o->addComponent<PauseMenu>();
        panel = engine.createObject("Panel", &o->transform());
        panel->setActive(false);
        pm->pause_ui = panel;
        deal = engine.createObject("Ads")->addComponent<InitDeal>();
        // Runs the start steps, so the first injected key meets a menu that is already set up.
        run(1.0 / 60.0);
    }
    void TearDown() override {
        PlayerHooks::pauseSens = saved_;
        Time::setTimeScale(1);
        AudioListener::volume = 1;
        AudioListener::pause = false;
        MenuTest::TearDown();
    }
    void back() {
        engine.input().injectKey(Key::Escape, true);
        run(1.0 / 60.0);
        engine.input().injectKey(Key::Escape, false);
        run(1.0 / 60.0);
    }
    // Panel, time and sound have to change together; a half-done pause fails at least one of the
    // three checks.
    void expectPaused(bool paused) {
        EXPECT_EQ(panel->activeSelf(), paused);
        EXPECT_FLOAT_EQ(Time::timeScale(), paused ? 0 : 1);
        EXPECT_FLOAT_EQ(AudioListener::volume, paused ? 0 : 1);
    }

    PauseMenu* pm = nullptr;
    GameObject* panel = nullptr;
    InitDeal* deal = nullptr;
    std::vector<float> look;  // pauseSens values handed to the touch look

private:
    std::function<void(float)> saved_;
};

TEST_F(PauseTest, BackKeyPausesThenResumesWithAnInterstitial) {
    back();
    expectPaused(true);
    EXPECT_TRUE(pm->pause);
    EXPECT_EQ(look, (std::vector<float>{0}));
    EXPECT_EQ(count("interstitial"), 0);
    run(1.0);  // paused frames still read the key
    back();
    expectPaused(false);
    EXPECT_FALSE(pm->pause);
    // Pausing hands the look 0 and resuming hands it 1, so one full round records 0, 1.
    EXPECT_EQ(look, (std::vector<float>{0, 1}));
    // The advert belongs to the resume: the count was still 0 while paused.
    EXPECT_EQ(count("interstitial"), 1);

    engine.input().injectKey(Key::Back, true);  // the phone's back key is the same
    run(1.0 / 60.0);
    expectPaused(true);
}

TEST_F(PauseTest, ButtonsLeaveTheBackKeyStateAlone) {
    pm->pauseOn();
    expectPaused(true);
    EXPECT_FALSE(pm->pause);
    back();  // flips pause to true: pauses again, nothing visible changes
    expectPaused(true);
    EXPECT_EQ(count("interstitial"), 0);
    // The flag went from false to true on the first press and returns to false here, so only this
    // second press resumes.
    back();
    expectPaused(false);
    EXPECT_EQ(count("interstitial"), 1);

    pm->pauseOn();
    pm->pauseOff();  // the resume button: back key state still false
    expectPaused(false);
    EXPECT_FALSE(pm->pause);
    // One from the key's resume and one from this direct call: pauseOff() asks for the advert
    // whoever calls it.
    EXPECT_EQ(count("interstitial"), 2);
}

TEST_F(PauseTest, ExitAndRestartRestoreTimeAndSoundAskForAnAdvertAndLoad) {
    struct Case {
        const char* name;
        void (PauseMenu::*op)();
        bool menu;  // loads the menu, else the active scene by name
    };
    for (const Case& c : {Case{"exit", &PauseMenu::exit, true}, Case{"restart", &PauseMenu::restart, false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts in scene 8 with its own menu and InitDeal, as the previous case ended
        // by loading a scene.
        loadScene(8);
        engine.createObject("Ads")->addComponent<InitDeal>();
        GameObject* o = engine.createObject("Pause");
        auto* p = o->addComponent<PauseMenu>();
        run(1.0 / 60.0);
        adEvents.clear();
        p->pauseOn();
        // pauseOn() has just recorded a 0. Clearing it means that an entry found later can only
        // come from the operation under test.
        look.clear();
        (p->*c.op)();
        // Checked before a frame runs: time and sound come back within the call, and the load is
        // looked for only after the next frame.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(AudioListener::volume, 1);
        EXPECT_EQ(count("interstitial"), 1);
        EXPECT_TRUE(look.empty()) << "the new scene's look starts with its own value";
        run(1.0 / 60.0);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back().index, c.menu ? 0 : 8);
    }
}

TEST_F(PauseTest, WithoutATouchLookOrAnInitDealOnlyTimeAndSoundChange) {
    // Calling an empty std::function throws, so the menu has to test the hook before using it.
    PlayerHooks::pauseSens = nullptr;
    destroyImmediate(&deal->gameObject());
    back();
    expectPaused(true);
    back();
    expectPaused(false);
    EXPECT_EQ(count("interstitial"), 0);
    pm->pause_ui.reset();  // and without a panel
    pm->pauseOn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    pm->exit();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseTest, PlainPauseMenuPausesTheListenerInsteadOfSilencingIt) {
    GameObject* o = engine.createObject("Plain");
    auto* p = o->addComponent<pause_menu>();
    GameObject* plainPanel = engine.createObject("PlainPanel", &o->transform());
    plainPanel->setActive(false);
    p->pause_ui = plainPanel;
    // The instance is set as soon as the component is added; no frame has run since.
    EXPECT_EQ(pause_menu::instance.get(), p);

    p->pause_button();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    EXPECT_TRUE(plainPanel->activeSelf());
    // resume_() restores time and listener only; resume_button() further down also hides the
    // panel.
    p->resume_();  // panel untouched
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(plainPanel->activeSelf());
    p->pause_();
    EXPECT_TRUE(plainPanel->activeSelf());
    p->resume_button();
    EXPECT_FALSE(plainPanel->activeSelf());
    EXPECT_FALSE(AudioListener::pause);

    p->pause_button();
    p->exit_button();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause);
    // SetUp's InitDeal is present, so the zero shows that this menu never asked it for an advert.
    EXPECT_EQ(count("interstitial"), 0);
    run(1.0 / 60.0);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().index, 0);
}

}  // namespace
}  // namespace hn::test
