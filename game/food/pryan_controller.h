#pragma once
// Now and then a gingerbread shows up in the room: at start and then every 20 s a roll of 0 to 9 shows it on
// 6 or more and hides it otherwise (an uncollected one may vanish again). Tapping it adds one to the stock
// (Pryanik).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class PryanController : public Component {
public:
    static constexpr float kRollEvery = 20;  ///< seconds between two rolls (a roll comes once strictly past)

    Ref<GameObject> pryanik;  ///< the gingerbread
    float timer = 0;          ///< frame time since the last roll, seconds

    void start() override { roll(); }
    void update() override;
    /// Shows the gingerbread on a roll of 6 to 9, hides it on 0 to 5.
    void roll();

    static void reflect(Reflect<PryanController>& r);
};

}  // namespace hn
