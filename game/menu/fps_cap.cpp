/*
 * Overwrites the frame settings in the engine's shared time state.
 */
#include "game/menu/fps_cap.h"

#include "engine/core/time.h"

namespace hn {

void FPSCap::ApplyDefaultFrameRate() {
    TimeState& t = Time::state();
    t.targetFrameRate = kTargetFrameRate;
    t.vSyncCount = 0;
}

}  // namespace hn
