#pragma once
// Shared by the two rewarded-video listeners: an SDK may call them on its own thread, and everything they
// do (log lines, rewards) touches the game, so it runs on the main thread.

#include <functional>
#include <string>

namespace hn::ads {

/// Runs `fn` now on the main thread, else hands it to the engine's main-thread queue (next frame).
void onMainThread(std::function<void()> fn);
/// Writes one advertising log line on the main thread.
void log(std::string line);

}  // namespace hn::ads
