#pragma once
// Small scene launchers for buttons outside the menu: the day level, back to the menu, and the delayed
// load (or reload) of death and game-over screens.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

/// Loads the day level at once, touching no key (the day level reads "customDay" as it is).
class StartGame : public Component {
public:
    void newGame();
    static void reflect(Reflect<StartGame>& r) { r.method("newGame", &StartGame::newGame); }
};

/// Back to the menu.
class loadScene : public Component {
public:
    void loadsc();
    static void reflect(Reflect<loadScene>& r) { r.method("loadsc", &loadScene::loadsc); }
};

/// Loads after a short pause on game time (so a paused game holds the load until time runs again).
class ButtonsGOver : public Component {
public:
    static constexpr double kDelay = 0.1;  ///< seconds before the load

    /// Loads build index `index` after kDelay; an index outside the build table logs and does nothing.
    void loadInd(int index);
    /// Loads the active scene again by its name after kDelay.
    void restartLevel();
    static void reflect(Reflect<ButtonsGOver>& r);

private:
    Routine loadAfterDelay(int index);
    Routine reloadAfterDelay();
};

}  // namespace hn
