#pragma once
// The ending's variant by difficulty: 0 `bad`, 1 `good`, 2 `hard` (an unset difficulty reads as 0 here).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class koncovkaChek : public Component {
public:
    int sl = 0;  ///< "sl" as read at start
    Ref<GameObject> bad;
    Ref<GameObject> good;
    Ref<GameObject> hard;

    /// Activates the variant of the difficulty; any other value activates none. Deactivates nothing.
    void start() override;

    static void reflect(Reflect<koncovkaChek>& r);
};

}  // namespace hn
