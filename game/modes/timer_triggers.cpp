/*
 * Passes the player's contacts on to the running stopwatch through its static instance. A stop
 * volume copies its own flag, so the same class pauses a watch when the flag is set and resumes it
 * when clear. The winter classes inherit the contact handling and only register the same field
 * under their own type.
 */
#include "game/modes/timer_triggers.h"

#include "engine/physics/collider.h"
#include "game/modes/timers.h"
#include "game/night/night_objects.h"

namespace hn {

void stopTimerTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (timerGame* t = timerGame::instance.get()) t->stop = stop;
}

void stopTimerTrigger::reflect(Reflect<stopTimerTrigger>& r) { r.field("stop", &stopTimerTrigger::stop); }

void stopTimerTriggerKey::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (timerGameKey* t = timerGameKey::instance.get()) t->stop = stop;
}

void stopTimerTriggerKey::reflect(Reflect<stopTimerTriggerKey>& r) { r.field("stop", &stopTimerTriggerKey::stop); }

void stopTimerTriggerKeyWinter::reflect(Reflect<stopTimerTriggerKeyWinter>& r) {
    r.field("stop", &stopTimerTriggerKeyWinter::stop);
}

void winTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player1")) return;
    if (timerGameKey* t = timerGameKey::instance.get()) t->finishGame();
    // Comes after the finish, so the times are settled before the object appears; it is shown even
    // when there is no watch.
    setActive(winGame, true);
}

void winTrigger::reflect(Reflect<winTrigger>& r) { r.field("winGame", &winTrigger::winGame); }

void winTriggerWinter::reflect(Reflect<winTriggerWinter>& r) { r.field("winGame", &winTriggerWinter::winGame); }

}  // namespace hn
