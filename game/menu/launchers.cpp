#include "game/menu/launchers.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hn {

namespace {
constexpr int kMenuScene = 0;
constexpr int kDayScene = 1;
}  // namespace

void StartGame::newGame() { Engine::current()->loadScene(kDayScene); }

void loadScene::loadsc() { Engine::current()->loadScene(kMenuScene); }

void ButtonsGOver::loadInd(int index) {
    int size = static_cast<int>(Engine::current()->buildTable().size());
    if (index < 0 || index >= size) {
        Log::warning("ButtonsGOver: no scene with build index " + std::to_string(index) +
                     " (the build table has " + std::to_string(size) + ")");
        return;
    }
    startRoutine(loadAfterDelay(index));
}

void ButtonsGOver::restartLevel() { startRoutine(reloadAfterDelay()); }

Routine ButtonsGOver::loadAfterDelay(int index) {
    co_await WaitForSeconds(kDelay);
    Engine::current()->loadScene(index);
}

Routine ButtonsGOver::reloadAfterDelay() {
    co_await WaitForSeconds(kDelay);
    Engine* e = Engine::current();
    e->loadScene(e->activeScene().name);
}

void ButtonsGOver::reflect(Reflect<ButtonsGOver>& r) {
    r.method("loadInd", &ButtonsGOver::loadInd)
        .sceneIndex()
        .method("restartLevel", &ButtonsGOver::restartLevel);
}

}  // namespace hn
