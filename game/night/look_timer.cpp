/*
 * Holds one flag true for the length of the lock by means of a routine. The free functions reach
 * it through the shared instance, so callers need no reference of their own.
 */
#include "game/night/look_timer.h"

namespace hn {

namespace {
constexpr double kLockSeconds = 0.41;
}

void lookTimer::startTimer() { startRoutine(doorTimer()); }

Routine lookTimer::doorTimer() {
    CameraMove = true;
    co_await WaitForSeconds(kLockSeconds);
    CameraMove = false;
}

void lookTimer::reflect(Reflect<lookTimer>& r) {
    r.field("CameraMove", &lookTimer::CameraMove).method("startTimer", &lookTimer::startTimer);
}

bool turnLocked() {
    lookTimer* t = lookTimer::instance.get();
    return t && t->CameraMove;
}

void beginTurnLock() {
    if (lookTimer* t = lookTimer::instance.get()) t->startTimer();
}

}  // namespace hn
