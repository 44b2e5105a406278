/*
 * Forwards each call to its registered std::function only after testing it, because invoking an
 * empty one throws std::bad_function_call.
 */
#include "game/player/player_hooks.h"

#include "engine/core/game_object.h"

namespace hn {

void PlayerHooks::setPauseSens(float value) {
    if (pauseSens) pauseSens(value);
}
void PlayerHooks::callLookSensSet() {
    if (lookSensSet) lookSensSet();
}
void PlayerHooks::setTeacherStop(GameObject* teacher, bool stop) {
    // The hook takes a reference, so null has to stop here.
    if (teacher && teacherStop) teacherStop(*teacher, stop);
}
void PlayerHooks::callStartMiniGame() {
    if (startMiniGame) startMiniGame();
}
void PlayerHooks::setGgHide(bool hidden) {
    if (ggHide) ggHide(hidden);
}

}  // namespace hn
