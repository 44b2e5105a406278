#pragma once
// The game fixture plus what the menu tests share: the shipped menu started with chosen preferences, and
// lookups by hierarchy path.

#include <string>

#include "app/runner.h"
#include "engine/services/application.h"
#include "engine/ui/text.h"
#include "game/menu/load_manager.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Application::setSystemLanguage(SystemLanguage::English);
        Time::setTimeScale(1);
    }
    void TearDown() override {
        Application::clearSystemLanguageOverride();
        GameTest::TearDown();
    }
    /// Loads the menu and runs its first frame (its start steps).
    LoadManager& startMenu() {
        loadScene(0);
        run(1.0 / 60.0);
        LoadManager* m = LoadManager::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    GameObject* at(const std::string& path) {
        GameObject* o = app::findByPath(engine, path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string textAt(const std::string& path) {
        GameObject* o = at(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    size_t keyCount() const { return prefs.toJson().size(); }
    /// Index of the scene loaded since the fixture's last load, or -1.
    int loadedIndex() const { return loads.empty() ? -1 : loads.back().index; }
};

}  // namespace hn::test
