#pragma once
// Fixture for game tests: a fresh engine with every type registered, an in-memory preference store, the
// shipped build table, a seeded random source, captured log lines and the advertising stand-in reset.

#include <gtest/gtest.h>

#include <string>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"

namespace hn::test {

class GameTest : public ::testing::Test {
protected:
    Engine engine;
    PrefStore prefs;
    LogCapture log;
    std::vector<std::string> adEvents;
    std::vector<SceneInfo> loads;

    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            app::registerAllTypes();
            registered = true;
        }
        PlayerPrefs::setStore(&prefs);
        Random::seed(1);
        Random::clearQueues();
        Ads::resetForTests();
        Ads::configure({});
        Application::clearQuit();
        std::string root = HN_SOURCE_DIR "/assets";
        engine.setAssetsRoot(root);
        Assets::setRoot(root);
        engine.setBuildTable(SceneLoader::readBuildTable(root));
        adSub_ = Ads::events().subscribe([this](const std::string& op) { adEvents.push_back(op); });
        engine.activeSceneChanged().subscribe([this](const SceneInfo&, const SceneInfo& s) { loads.push_back(s); });
    }
    void TearDown() override {
        Ads::events().unsubscribe(adSub_);
        PlayerPrefs::setStore(nullptr);
    }
    /// Loads a shipped scene by build index now; fails the test on any report.
    void loadScene(int index) {
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneNow(index, &reports));
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        loads.clear();
    }
    /// Steps frames of `dt` until `seconds` of unscaled time passed.
    void run(double seconds, double dt = 1.0 / 60.0) { engine.runFor(seconds, dt); }
    int count(const std::string& adOp) const {
        int n = 0;
        for (auto& e : adEvents) n += e == adOp;
        return n;
    }

private:
    int adSub_ = 0;
};

}  // namespace hn::test
