// The shipped scenes' menu screens as a player reaches them: the pause menu of every playable scene, the
// settings screen, the shop, the link panel, the review prompt and the promotion popup, and the skins
// worn in the night.

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_press.h"
#include "game/menu/links.h"
#include "game/menu/pause_menu.h"
#include "game/menu/pref_keys.h"
#include "game/menu/shop_manager.h"
#include "game/menu/skins_chek.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Plays the shipped scenes from outside: a test loads a scene by index or starts the menu, then
// presses objects by their hierarchy path or injects Escape. Results are read from the preference
// store, the static time and sound state, and the fixture's list of scene loads. Each press and
// each key change is followed by a frame, so the next line can already check its effect. Time
// scale and listener volume are static, so they are set to 1 before and after each test.
class MenuScreensTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AudioListener::volume = 1;
        LinkAddresses::reload();
    }
    void TearDown() override {
        Time::setTimeScale(1);
        AudioListener::volume = 1;
        MenuTest::TearDown();
    }
    // An inactive button fails here, so a press also proves that the screen holding it is open.
    // The ASSERTs leave only this helper: after a failed press the calling test runs on.
    void press(const std::string& path) {
        GameObject* o = at(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        ASSERT_TRUE(ui::press(*o)) << path;
        run(1.0 / 60.0);
    }
    // Press and release get a frame each. Without the release the key would still be held when the
    // next call tries to press it.
    void escape() {
        engine.input().injectKey(Key::Escape, true);
        run(1.0 / 60.0);
        engine.input().injectKey(Key::Escape, false);
        run(1.0 / 60.0);
    }
};

TEST_F(MenuScreensTest, EveryPlayableSceneHasAPauseMenuOnEscape) {
    for (int scene : {1, 2, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(scene);
        loadScene(scene);
        run(0.2);
        auto* pm = engine.findObjectOfType<PauseMenu>();
        ASSERT_NE(pm, nullptr);
        ASSERT_NE(pm->pause_ui.get(), nullptr);
        escape();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(pm->pause_ui->activeInHierarchy());
        double before = Time::time();
        run(0.5);
        // Frames still run at time scale 0, which is how the second Escape can be read and end the
        // pause.
        EXPECT_DOUBLE_EQ(Time::time(), before) << "game time stands still";
        escape();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(pm->pause_ui->activeInHierarchy());
        EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    }
}

TEST_F(MenuScreensTest, PauseButtonsResumeAndExitToTheMenu) {
    loadScene(2);
    run(0.2);
    press("PauseMenu/PauseButton");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    press("PauseMenu/Panel/Card/Resume");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    press("PauseMenu/PauseButton");
    press("PauseMenu/Panel/Card/Exit");
    // Exit is pressed while paused, so it has to undo the pause itself before the menu takes over.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().index, 0);
}

TEST_F(MenuScreensTest, FreshMenuShowsThePromotionOnceAndTheButtonsAfterATenthOfASecond) {
    startMenu();
    EXPECT_TRUE(at("Canvas/Promotion")->activeSelf());
    // startMenu() has run a single frame, about 0.017 s. The next 0.15 s brings the total to about
    // 0.167 s, past the tenth of a second.
    EXPECT_FALSE(at("Canvas/Nav")->activeSelf());
    run(0.15);
    EXPECT_TRUE(at("Canvas/Nav")->activeSelf());
    press("Canvas/Promotion/Close");
    EXPECT_FALSE(at("Canvas/Promotion")->activeSelf());
    // This stored 1 keeps the popup closed at the second start. The default of -1 tells an absent
    // key from a stored 0.
    EXPECT_EQ(prefs.getInt(prefkeys::kZelk4, -1), 1);

    startMenu();
    EXPECT_FALSE(at("Canvas/Promotion")->activeSelf());
}

TEST_F(MenuScreensTest, ReviewPromptFollowsTheFirstNewGame) {
    startMenu();
    EXPECT_FALSE(at("Canvas/ReviewPrompt")->activeSelf());
    press("Canvas/Main/NewGame");
    EXPECT_EQ(prefs.getInt(prefkeys::kOtzy, -1), 1);
    startMenu();
    EXPECT_TRUE(at("Canvas/ReviewPrompt")->activeSelf());
    EXPECT_FALSE(at("Canvas/Main")->activeSelf());
    std::vector<std::string> urls;
    // The listener holds a reference to the local vector, so it must be unsubscribed before the
    // test returns.
    int sub = Application::urlOpened().subscribe([&](const std::string& u) { urls.push_back(u); });
    press("Canvas/ReviewPrompt/Card/Rate");
    Application::urlOpened().unsubscribe(sub);
    EXPECT_EQ(urls, (std::vector<std::string>{LinkAddresses::find("review")}));
    // Rate leaves the prompt open; otherwise this press would fail on an inactive button.
    press("Canvas/ReviewPrompt/Card/Later");
    EXPECT_TRUE(at("Canvas/Main")->activeSelf());
    EXPECT_FALSE(at("Canvas/ReviewPrompt")->activeSelf());
}

TEST_F(MenuScreensTest, SettingsSoundSwitchStoresAndMutes) {
    startMenu();
    // The navigation buttons are hidden for the first tenth of a second, and press() refuses
    // hidden objects.
    run(0.15);
    press("Canvas/Nav/Settings");
    press("Canvas/Settings/Screen/Card/Sound");
    EXPECT_EQ(prefs.getInt(prefkeys::kMuteFx, -1), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    startMenu();  // the next menu start keeps the sound off
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
}

TEST_F(MenuScreensTest, ShopBuysWithTheStoredMoneyAndRefusesWhatItCannotPay) {
    prefs.setInt(prefkeys::kMoney, 500);
    startMenu();
    run(0.15);
    press("Canvas/Nav/Shop");
    press("Canvas/Shop/Card/Panel0/Item1");
    // 500 less the price of 150 leaves 350, too little for the 900 item tried next.
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 350);
    EXPECT_EQ(prefs.getInt("skinBuy1", -1), 1);
    // A snapshot of the whole store, so the refused purchase is checked against every key and not
    // just the balance.
    const nlohmann::json before = prefs.toJson();
    press("Canvas/Shop/Card/Tab1");
    press("Canvas/Shop/Card/Panel1/Item3");  // 900
    EXPECT_EQ(prefs.toJson(), before);
    // Panel0 was hidden by the other tab, so its item can't be pressed until this tab is back.
    press("Canvas/Shop/Card/Tab0");
    press("Canvas/Shop/Card/Panel0/Item1");  // owned: now worn
    EXPECT_EQ(prefs.getInt(prefkeys::kSkin, -1), 1);
    ASSERT_NE(SkinsChek::instance.get(), nullptr);
}

TEST_F(MenuScreensTest, LinkButtonsOpenTheirAddresses) {
    startMenu();
    run(0.15);
    std::vector<std::string> urls;
    int sub = Application::urlOpened().subscribe([&](const std::string& u) { urls.push_back(u); });
    press("Canvas/Nav/Links");
    press("Canvas/Links/Card/Social");
    press("Canvas/Links/Card/Mobile22");
    Application::urlOpened().unsubscribe(sub);
    EXPECT_EQ(urls, (std::vector<std::string>{LinkAddresses::find("social"), LinkAddresses::find("mobileGame22")}));
}

TEST_F(MenuScreensTest, TheNightWearsTheSelectedSkins) {
    prefs.setInt(prefkeys::kSkin, 2);
    prefs.setInt(prefkeys::kSkinP, 9);  // not a skin: Boo keeps its own look
    loadScene(2);
    // Each character is dressed when it first appears: bring every one on.
    for (auto* a : engine.findObjectsOfType<SkinApplier>(true))
        for (Transform* t = &a->transform(); t; t = t->parent()) t->gameObject().setActive(true);
    // Parents were switched on too, since an object under an inactive parent stays inactive in the
    // hierarchy. This frame runs their start steps.
    run(1.0 / 60.0);
    int hungry = 0;
    for (auto* a : engine.findObjectsOfType<SkinsChek>(true)) {
        ++hungry;
        for (auto* r : a->objKurbo->getComponentsInChildren<Renderer>(true))
            for (auto& m : r->materials()) EXPECT_EQ(m->mainTexture(), a->skins[2]);
    }
    // Guards the loop above, which would pass without checking anything if no applier were found.
    EXPECT_GE(hungry, 3) << "door figures, the feed's enemy and the screamer";
    for (auto* a : engine.findObjectsOfType<SkinsChekP>(true))
        for (auto* r : a->objKurbo->getComponentsInChildren<Renderer>(true))
            for (auto& m : r->materials()) EXPECT_EQ(m->mainTexture(), nullptr);
}

}  // namespace
}  // namespace hn::test
