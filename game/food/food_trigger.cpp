/*
 * Objects without a food kind return early; for food, the CCTV instance, if there is one, gets the
 * eating call, and the entering object is destroyed either way.
 */
#include "game/food/food_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/food/index_pirog.h"
#include "game/night/cctv.h"

namespace hn {

void foodTrigger::eat(GameObject& food) {
    if (!indexPirog::ofFood(food)) return;
    if (CCTV* tv = CCTV::instance.get()) tv->eatingButton();
    destroy(&food);
}

void foodTrigger::onTriggerEnter(Collider& other) { eat(other.gameObject()); }

}  // namespace hn
