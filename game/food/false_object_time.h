#pragma once
// A warning that hides itself: falseTime() deactivates this object `time` seconds later. It does nothing
// else to its object (no moving, no redrawing), which the school's visibility culling relies on by type name.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class falseObjectTime : public Component {
public:
    float time = 0;  ///< seconds the object stays shown

    /// Hides the object `time` seconds later. Every call starts its own wait; the first to end hides the
    /// object, which also ends the others.
    void falseTime();

    static void reflect(Reflect<falseObjectTime>& r);

private:
    Routine falseTIMER(double seconds);
};

}  // namespace hn
