// Every shipped scene loads clean and runs a few frames.

#include <gtest/gtest.h>

#include "app/register_all.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"

using namespace hn;

// Loads each scene of the build table into a fresh Engine with an empty PrefStore, runs it for
// half a second, and fails on any load report or error-level log line.
TEST(ShippedScenes, EveryBuildTableSceneLoadsWithoutReports) {
    app::registerAllTypes();
    std::string root = HN_SOURCE_DIR "/assets";
    std::string err;
    auto table = SceneLoader::readBuildTable(root, &err);
    ASSERT_EQ(table.size(), 9u) << err;
    for (size_t i = 0; i < table.size(); ++i) {
        Engine engine;
        PrefStore prefs;
        PlayerPrefs::setStore(&prefs);
        engine.setAssetsRoot(root);
        Assets::setRoot(root);
        engine.setBuildTable(table);
        LogCapture log;
        std::vector<SceneReport> reports;
        // A scene that does not load ends the test, while ADD_FAILURE below lets it go on, so one
        // run lists the reports of all scenes.
        ASSERT_TRUE(engine.loadSceneNow(static_cast<int>(i), &reports)) << table[i];
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        engine.runFor(0.5);
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) ADD_FAILURE() << table[i] << ": " << l.text;
        PlayerPrefs::setStore(nullptr);
    }
}
