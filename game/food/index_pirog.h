#pragma once
// The kind of a food object (thrown food and the gingerbread): 0 fried pie, 1 dumplings, 2 sandwich,
// 3 cup of tea, 4 gingerbread. Feeding triggers and the mouth only take objects tagged "pirog" that carry it.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class indexPirog : public Component {
public:
    int index = 0;  ///< food kind

    /// The food kind carried by the object of `other` (or an ancestor), when that object is tagged "pirog";
    /// null for anything else, so untagged objects and tagged ones without a kind are both ignored.
    static indexPirog* ofFood(GameObject& other);

    static void reflect(Reflect<indexPirog>& r);
};

}  // namespace hn
