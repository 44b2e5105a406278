/*
 * Passes the entering object to the linked feeding trigger; an empty link ignores it.
 */
#include "game/food/feed_volume.h"

#include "engine/physics/collider.h"
#include "game/food/eat_trigger.h"

namespace hn {

void FeedVolume::onTriggerEnter(Collider& other) {
    if (eatTrigger* t = trigger.get()) t->feed(other.gameObject());
}

}  // namespace hn
