/*
 * Tests a hook before calling it, because calling an empty std::function throws; an unregistered
 * food hook reads as -1.
 */
#include "game/night/night_hooks.h"

#include "engine/core/game_object.h"

namespace hn {

void NightHooks::setThrowButton(bool visible) {
    if (!throwButton) return;
    if (GameObject* b = throwButton()) b->setActive(visible);
}

int NightHooks::currentFood() { return selectedFood ? selectedFood() : -1; }

}  // namespace hn
