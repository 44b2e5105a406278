#pragma once
// Callbacks that arrive on other threads (the advertising stand-in, platform services) are queued here and
// run on the main thread at the start of the next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace hn {

class MainThreadQueue {
public:
    /// Thread-safe.
    static void post(std::function<void()> fn);
    /// Main thread only: runs everything queued so far (callbacks posted while draining wait a frame).
    static void drain();
    static size_t pending();
    /// True on the thread that started the program (the game's main thread).
    static bool onMainThread();
};

}  // namespace hn
