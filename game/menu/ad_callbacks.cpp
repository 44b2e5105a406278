/*
 * Runs work at once when already on the main thread and queues it otherwise; log lines take the
 * same route.
 */
#include "game/menu/ad_callbacks.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace hn::ads {

void onMainThread(std::function<void()> fn) {
    if (MainThreadQueue::onMainThread()) {
        fn();
        return;
    }
    MainThreadQueue::post(std::move(fn));
}

void log(std::string line) {
    onMainThread([line = std::move(line)] { Log::info(line); });
}

}  // namespace hn::ads
