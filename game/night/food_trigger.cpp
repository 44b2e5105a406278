/*
 * Reacts to whatever enters the trigger: an object indexPirog accepts as food calls the feeds'
 * eatingButton() and is destroyed, anything else is ignored.
 */
#include "game/night/food_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/night/cctv.h"
#include "game/night/index_pirog.h"

namespace hn {

void foodTrigger::eat(GameObject& food) {
    if (!indexPirog::ofFood(food)) return;
    if (CCTV* tv = CCTV::instance.get()) tv->eatingButton();
    destroy(&food);
}

void foodTrigger::onTriggerEnter(Collider& other) { eat(other.gameObject()); }

}  // namespace hn
