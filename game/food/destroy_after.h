#pragma once
// Removes thrown food some time after it was made, so pies thrown in the room do not pile up on the floor
// (or bounce back into a feeding trigger).

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class DestroyAfter : public Component {
public:
    float seconds = 3;  ///< scaled seconds from creation to removal

    void awake() override;
    static void reflect(Reflect<DestroyAfter>& r) { r.field("seconds", &DestroyAfter::seconds); }
};

}  // namespace hn
