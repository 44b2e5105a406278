#pragma once
// The 0.41 s lock after each turn of a seat view, shared by the room's seat controls and the kitchen's.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class lookTimer : public Component {
public:
    static inline Ref<lookTimer> instance;

    bool CameraMove = false;  ///< the turn lock runs

    void awake() override { instance = self<lookTimer>(); }
    /// Begins the lock.
    void startTimer();

    static void reflect(Reflect<lookTimer>& r);

private:
    Routine doorTimer();
};

/// True while a turn lock runs (false without a lookTimer in the scene).
bool turnLocked();
/// Begins the turn lock when there is a lookTimer.
void beginTurnLock();

}  // namespace hn
