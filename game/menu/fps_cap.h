#pragma once
// The frame cap: 60 frames per second with vertical sync off, set once before the first scene loads (a
// start-up hook) and again whenever an FPSCap component is created.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class FPSCap : public Component {
public:
    static constexpr int kTargetFrameRate = 60;  ///< frames per second

    /// Target frame rate 60, vertical sync count 0.
    static void ApplyDefaultFrameRate();

    void awake() override { ApplyDefaultFrameRate(); }
    static void reflect(Reflect<FPSCap>&) {}
};

}  // namespace hn
