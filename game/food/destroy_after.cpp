/*
 * Schedules its object's removal on awake, so `seconds` must be set beforehand.
 */
#include "game/food/destroy_after.h"

#include "engine/core/engine.h"

namespace hn {

void DestroyAfter::awake() { destroy(&gameObject(), seconds); }

}  // namespace hn
