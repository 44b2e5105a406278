// The small launchers of other scenes' buttons, and the placeholder scenes' way back to the menu.

#include "game/menu/launchers.h"
#include "engine/ui/ui_press.h"
#include "game/menu/pref_keys.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Each test loads a scene, puts the launcher under test on a fresh object and calls its button
// method directly, then steps game time and reads which scene load was recorded.
class LaunchersTest : public MenuTest {
protected:
    template <class T>
    T& add() {
        return *engine.createObject("Launcher")->addComponent<T>();
    }
};

TEST_F(LaunchersTest, StartGameAndLoadSceneLoadAtOnceTouchingNoKey) {
    loadScene(6);
    // Stored as 1 because a deleted key would read back as the default 0; only an untouched key
    // still gives 1 after newGame().
    prefs.setInt(prefkeys::kCustomDay, 1);
    add<StartGame>().newGame();
    run(1.0 / 60.0);
    EXPECT_EQ(loadedIndex(), 1);
    EXPECT_EQ(prefs.getInt(prefkeys::kCustomDay, 0), 1);
    loads.clear();
    add<hn::loadScene>().loadsc();
    run(1.0 / 60.0);
    EXPECT_EQ(loadedIndex(), 0);
}

TEST_F(LaunchersTest, LoadIndWaitsATenthOfASecondOfGameTime) {
    loadScene(6);
    auto& b = add<ButtonsGOver>();
    Time::setTimeScale(0);
    b.loadInd(3);
    run(2);
    EXPECT_EQ(loadedIndex(), -1) << "a paused game holds the load";
    Time::setTimeScale(1);
    // The two seconds at time scale 0 count for nothing. From here the wait is bracketed: no load
    // at 0.08 s, the load by 0.13 s.
    run(0.08);
    EXPECT_EQ(loadedIndex(), -1);
    run(0.05);
    EXPECT_EQ(loadedIndex(), 3);
}

TEST_F(LaunchersTest, LoadIndOutsideTheBuildTableLogsAndDoesNothing) {
    loadScene(6);
    auto& b = add<ButtonsGOver>();
    // Scene 8 is the highest index the menu's launchers use, so 9 tests the first index past the
    // end.
    for (int bad : {-1, 9, 100}) {
        log.clear();
        b.loadInd(bad);
        EXPECT_FALSE(b.hasRunningRoutines()) << bad;
        EXPECT_TRUE(log.contains("no scene with build index " + std::to_string(bad))) << bad;
    }
    run(0.5);
    EXPECT_EQ(loadedIndex(), -1);
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LaunchersTest, RestartLevelReloadsTheActiveSceneByName) {
    loadScene(7);
    add<ButtonsGOver>().restartLevel();
    // The restart waits as well: nothing at 0.05 s, one load by 0.15 s.
    run(0.05);
    EXPECT_EQ(loadedIndex(), -1);
    run(0.1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].index, 7);
    EXPECT_EQ(loads[0].name, "Winter");
}

// Every level has its own scene now; no placeholder is left.

}  // namespace
}  // namespace hn::test
