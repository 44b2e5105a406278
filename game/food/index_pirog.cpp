/*
 * The tag is checked on the object itself, but the kind may come from an ancestor.
 */
#include "game/food/index_pirog.h"

namespace hn {

indexPirog* indexPirog::ofFood(GameObject& other) {
    if (!other.compareTag("pirog")) return nullptr;
    return other.getComponentInParent<indexPirog>();
}

void indexPirog::reflect(Reflect<indexPirog>& r) { r.field("index", &indexPirog::index); }

}  // namespace hn
