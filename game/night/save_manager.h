#pragma once
// The campaign counter step of a won night and the night's two interstitial entry points.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class SaveManager : public Component {
public:
    static inline Ref<SaveManager> instance;

    int currentLvl = 0;  ///< "lvl" as written by the last win

    void awake() override { instance = self<SaveManager>(); }
    /// "lvl" = stored "lvl" (1 when absent) + 1.
    void nextLvl();
    /// Interstitial request of the death sequence.
    void death();
    /// Interstitial request bound to a button.
    void adshow();

    static void reflect(Reflect<SaveManager>& r);
};

}  // namespace hn
