/*
 * Swaps two sets of objects and the terrain's tree distance as the player moves in and out of a
 * zone. Staying inside applies the inner state again on each call, and leaving reverses it.
 */
#include "game/day/optimize.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/terrain.h"
#include "game/night/night_objects.h"

namespace hn {

void ObjectOptimize::start() { _terrain = Engine::current()->findObjectOfType<Terrain>(); }

// Applying the state on every call, not just on entry, restores it if leaving an overlapping zone
// has switched the same objects back.
void ObjectOptimize::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player1")) return;
    setActiveAll(objFalse, false);
    setActiveAll(objTrue, true);
    if (Terrain* t = _terrain.get(); t && bterr) t->treeDistance = 0;
}

void ObjectOptimize::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player1")) return;
    setActiveAll(objFalse, true);
    setActiveAll(objTrue, false);
    // Leaving sets a fixed 150, the same value terrTreeTrigger sets at its start, not the distance
    // held before entry.
    if (Terrain* t = _terrain.get(); t && bterr) t->treeDistance = 150;
}

void ObjectOptimize::reflect(Reflect<ObjectOptimize>& r) {
    r.field("objFalse", &ObjectOptimize::objFalse)
        .field("objTrue", &ObjectOptimize::objTrue)
        .field("bterr", &ObjectOptimize::bterr)
        .field("_terrain", &ObjectOptimize::_terrain);
}

void terrTreeTrigger::start() {
    if (Terrain* t = _terr.get()) t->treeDistance = 150;
    setActive(streetobj, true);
}

void terrTreeTrigger::reflect(Reflect<terrTreeTrigger>& r) {
    r.field("_terr", &terrTreeTrigger::_terr).field("streetobj", &terrTreeTrigger::streetobj);
}

}  // namespace hn
