#pragma once
// A button-bound bonus to the night's energy counter.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class rewardAm : public Component {
public:
    static inline Ref<rewardAm> instance;

    Ref<GameObject> button;  ///< the reward button, hidden once used

    void awake() override { instance = self<rewardAm>(); }
    /// Energy + 30 (shown at the next hour step), then hides the button.
    void onRewardedVideoFinished();

    static void reflect(Reflect<rewardAm>& r);
};

}  // namespace hn
