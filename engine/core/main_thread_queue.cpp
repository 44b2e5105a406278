/*
 * Collects functions from any thread under a mutex and runs them, in posting order, on the thread
 * that calls drain().
 */
#include "engine/core/main_thread_queue.h"

#include <thread>

namespace hn {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Swapping lets the functions run unlocked: one that posts again does not deadlock, and
        // its entry waits for the next drain.
        batch.swap(g_queue);
    }
    for (auto& fn : batch) fn();
}

bool MainThreadQueue::onMainThread() { return std::this_thread::get_id() == g_mainThread; }

size_t MainThreadQueue::pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

}  // namespace hn
