// The camera tablet (open with its noise, switch, close) and the door-light button's lock.

#include <gtest/gtest.h>

#include "game/night/cam_manager.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// Drives the camera tablet and the door-light button through simulated time and checks which
// objects are active afterwards. Each tablet test starts from a fixture with three cameras, one
// screamer and the panels of the closed and open states, already run for a moment. The tests call
// the tablet's own methods, advance the clock with run, then compare active flags. The door-light
// test builds its own button and leaves the tablet alone.
class TabletTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        GameObject* o = make("Tablet");
        // Kept inactive until the lists and panels are filled in, so the tablet first runs with
        // everything it switches already set.
        o->setActive(false);
        tab = o->addComponent<CamManager>();
        for (int i = 0; i < 3; ++i) {
            cams.push_back(make("Camera"));
            tab->cameras.push_back(cams.back());
            tab->caman.push_back(make("Button")->addComponent<Animator>());
        }
        scream = make("Scream");
        tab->scream = {scream};
        ui1 = make("Ui1"), cam1 = make("Cam1"), uiTab = make("UiTab"), camTab = make("CamTab"), noise = make("Noise");
        uiTab->setActive(false), camTab->setActive(false), noise->setActive(false);
        tab->ui_1 = ui1, tab->cam_1 = cam1, tab->ui_tab = uiTab, tab->cam_tab = camTab, tab->noise = noise;
        o->setActive(true);
        run(0.05);
    }
    // Gives the index of the one active camera, -1 when none is active and -2 when more than one
    // is, so a switch that leaves the old camera on cannot pass for a correct one.
    int shown() const {
        int on = -1;
        for (size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->activeSelf()) on = on == -1 ? static_cast<int>(i) : -2;
        return on;
    }

    CamManager* tab = nullptr;
    std::vector<GameObject*> cams;
    GameObject *scream = nullptr, *ui1 = nullptr, *cam1 = nullptr, *uiTab = nullptr, *camTab = nullptr,
               *noise = nullptr;
};

TEST_F(TabletTest, StartsOnTheFirstCameraAndSwitchesHidingTheScreamers) {
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(scream->activeSelf());
    scream->setActive(true);
    tab->ToggleCamera(2, true);
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(scream->activeSelf());
    tab->ToggleCamera(2, true);  // the camera already shown: the switch runs again
    EXPECT_EQ(shown(), 2);
    tab->ToggleCamera(7, true);  // outside the list: nothing shown
    EXPECT_EQ(shown(), -1);
}

TEST_F(TabletTest, OpensThroughTheNoiseAndIgnoresACloseMeanwhile) {
    tab->Open();
    EXPECT_FALSE(tab->allowInteractions);
    run(0.75);
    EXPECT_TRUE(noise->activeSelf());
    tab->Close();  // during the opening: ignored
    EXPECT_TRUE(ui1->activeSelf());
    run(0.5);
    EXPECT_FALSE(noise->activeSelf());
    EXPECT_TRUE(uiTab->activeSelf());
    EXPECT_TRUE(camTab->activeSelf());
    EXPECT_FALSE(ui1->activeSelf());
    EXPECT_FALSE(cam1->activeSelf());
    tab->Close();
    EXPECT_TRUE(ui1->activeSelf());
    EXPECT_TRUE(cam1->activeSelf());
    EXPECT_FALSE(uiTab->activeSelf());
    EXPECT_FALSE(camTab->activeSelf());
}

TEST_F(TabletTest, DoorLightLocksForThreeSeconds) {
    auto* door = make("DoorLight")->addComponent<Horror::DoorManager>();
    door->tap();
    EXPECT_TRUE(door->pressed);
    // 2.9 s and then 0.2 s make 3.1 s since the first tap. Had the second tap restarted the lock,
    // it would last until 5.9 s and the final check would fail.
    run(2.9);
    door->tap();  // still locked: does not restart the lock
    EXPECT_TRUE(door->pressed);
    run(0.2);
    EXPECT_FALSE(door->pressed);
}

}  // namespace
}  // namespace hn::test
