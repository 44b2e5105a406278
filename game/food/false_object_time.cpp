/*
 * Each call starts a routine that sleeps for the delay read at that moment and then deactivates
 * the object; the call itself returns at once.
 */
#include "game/food/false_object_time.h"

#include "engine/core/game_object.h"

namespace hn {

void falseObjectTime::falseTime() { startRoutine(falseTIMER(time)); }

Routine falseObjectTime::falseTIMER(double seconds) {
    co_await WaitForSeconds(seconds);
    gameObject().setActive(false);
}

void falseObjectTime::reflect(Reflect<falseObjectTime>& r) {
    r.field("time", &falseObjectTime::time).method("falseTime", &falseObjectTime::falseTime);
}

}  // namespace hn
