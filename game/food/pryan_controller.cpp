/*
 * Accumulates frame time and rolls the gingerbread's visibility again once the total passes the
 * period.
 */
#include "game/food/pryan_controller.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/night/night_objects.h"

namespace hn {

void PryanController::roll() { setActive(pryanik, Random::range(0, 10) >= 6); }

void PryanController::update() {
    timer += Time::deltaTime();
    if (timer > kRollEvery) {
        roll();
        // Dropping the overshoot means that one long frame gives one roll, not several.
        timer = 0;
    }
}

void PryanController::reflect(Reflect<PryanController>& r) {
    r.field("pryanik", &PryanController::pryanik).field("timer", &PryanController::timer);
}

}  // namespace hn
