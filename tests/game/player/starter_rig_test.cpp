// The starter rig on a floor: keyboard walking and running on stamina, footstep cadence, the look field.

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "game/player/first_person_controller.h"
#include "game/player/stamina.h"
#include "game/player/touch_field.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

class StarterRigTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/tests/game/player/data/starter_floor.json", 1, &reports));
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        run(0.2);
        fpc = FirstPersonController::instance.get();
        ASSERT_NE(fpc, nullptr);
    }
    /// Footsteps (step timer resets) and distance while holding `keys` for `seconds`.
    std::pair<int, float> hold(std::initializer_list<Key> keys, double seconds) {
        for (Key k : keys) engine.input().injectKey(k, true);
        float z0 = fpc->transform().position().z;
        int steps = 0;
        float last = fpc->stepTimer;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            run(1.0 / 60);
            if (fpc->stepTimer < last) ++steps;
            last = fpc->stepTimer;
        }
        for (Key k : keys) engine.input().injectKey(k, false);
        run(1.0 / 60);
        return {steps, fpc->transform().position().z - z0};
    }
    FirstPersonController* fpc = nullptr;
};

TEST_F(StarterRigTest, WalksOnWAndSprintsOnShiftWhileStaminaLasts) {
    auto [walkSteps, walked] = hold({Key::W}, 3.0);
    EXPECT_NEAR(walked, 12.0f, 1.0f);   // 4 m/s after a short ease
    EXPECT_NEAR(walkSteps, 4, 1);       // one every 0.65 s
    engine.input().injectKey(Key::W, true);
    run(0.1);
    auto [runSteps, ran] = hold({Key::W, Key::LeftShift}, 3.0);
    EXPECT_GT(ran, 16.0f);              // 6 m/s
    EXPECT_NEAR(runSteps, 10, 1);       // one every 0.3 s
    Image* bar = Stamina::instance->timerImage.get();
    EXPECT_LT(bar->fillAmount(), 0.25f);  // 0.02 per 0.075 s tick for 3 s
    EXPECT_FALSE(Stamina::instance->isrunning);  // released with Shift
}

TEST_F(StarterRigTest, ShiftWhileStandingStillStartsNoSprint) {
    engine.input().injectKey(Key::LeftShift, true);
    run(0.5);
    EXPECT_FALSE(Stamina::instance->isrunning);
    EXPECT_EQ(Stamina::instance->timerImage->fillAmount(), 1.0f);
}

TEST_F(StarterRigTest, ADragOnTheLookFieldTurnsTheBody) {
    float yaw0 = fpc->transform().eulerAngles().y;
    engine.input().injectTouch(0, TouchPhase::Began, {640, 360});
    run(1.0 / 60);
    ASSERT_TRUE(TouchField::instance->pressed);
    engine.input().injectTouch(0, TouchPhase::Moved, {670, 360});
    run(1.0 / 60);
    run(1.0 / 60);  // the controller turns by the offset the field handed over last frame
    EXPECT_NEAR(fpc->transform().eulerAngles().y - yaw0, 30, 0.5f);  // 1 degree per pixel on a first run
    engine.input().injectTouch(0, TouchPhase::Ended, {670, 360});
    run(1.0 / 60);
    EXPECT_FALSE(TouchField::instance->pressed);
}

}  // namespace
}  // namespace hn::test
