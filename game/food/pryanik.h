#pragma once
// The gingerbread in the room. A tap or click on it (a ray from the main camera through the pointer that
// reaches its collider first) adds one gingerbread (slot 4) to the room's stock, plays the inventory's throw
// sound and hides it. A tap that lands on the interface is the interface's, not the gingerbread's.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class Pryanik : public Component {
public:
    static constexpr int kSlot = 4;  ///< the gingerbread's food kind and slot

    /// Looks for a tap on the gingerbread.
    void update() override;
    /// Picks the gingerbread up.
    void collect();

    static void reflect(Reflect<Pryanik>& r) { r.method("collect", &Pryanik::collect); }

private:
    /// The ray from the main camera through `screen` (pixels, origin bottom-left) hits this object first.
    bool hitAt(Vec2 screen, int pointerId) const;
};

}  // namespace hn
