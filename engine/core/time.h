#pragma once
// Frame time of the running engine. Values are written by the engine at the start of each frame.

#include <cstdint>

namespace hn {

struct TimeState {
    double time = 0;              ///< scaled seconds since start
    double unscaledTime = 0;      ///< real seconds since start (capped per frame)
    double fixedTime = 0;         ///< scaled seconds of physics steps done
    float deltaTime = 0;          ///< scaled seconds of this frame (fixedDeltaTime inside a physics step)
    float unscaledDeltaTime = 0;  ///< seconds of this frame, ignoring the time scale
    float fixedDeltaTime = 0.02f; ///< physics step, seconds
    float maximumDeltaTime = 1.0f / 3.0f;  ///< cap on one frame's real time, seconds
    float timeScale = 1;          ///< 0 pauses physics, scaled waits and scaled time
    int64_t frameCount = 0;
    int targetFrameRate = -1;     ///< frames per second the window aims for; -1 = platform default
    int vSyncCount = 1;           ///< 0 = off
    bool inFixedStep = false;
};

/// Static view of the current engine's time (like the game code expects to read it).
class Time {
public:
    static TimeState& state();
    static float deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static double time() { return state().time; }
    static double unscaledTime() { return state().unscaledTime; }
    static float timeScale() { return state().timeScale; }
    static void setTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return state().frameCount; }
};

}  // namespace hn
