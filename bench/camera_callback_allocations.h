#pragma once
// Counts what the scene's own camera callbacks allocate. The first pair of subscriptions, made before the
// scene loads, runs before the components' callbacks and notes the allocation count; the second pair, made
// once it has loaded, runs after them and adds what happened in between. Include it after
// bench/counting_allocator.h.

#include <cstdint>
#include <functional>
#include <utility>

#include "bench/counting_allocator.h"
#include "engine/render/camera.h"

namespace hn::bench {

class CameraCallbackAllocations {
public:
    /// Subscribes the first pair (before the scene loads); `place` runs at the start of every pre-cull, to
    /// put the camera where the run wants it before anything counts.
    explicit CameraCallbackAllocations(std::function<void(Camera&)> place) {
        before_[0] = Camera::onPreCull.subscribe([this, place = std::move(place)](Camera& c) {
            if (place) place(c);
            mark_ = g_allocations.load();
        });
        before_[1] = Camera::onPostRender.subscribe([this](Camera&) { mark_ = g_allocations.load(); });
    }
    CameraCallbackAllocations(const CameraCallbackAllocations&) = delete;
    CameraCallbackAllocations& operator=(const CameraCallbackAllocations&) = delete;
    ~CameraCallbackAllocations() {
        Camera::onPreCull.unsubscribe(before_[0]);
        Camera::onPostRender.unsubscribe(before_[1]);
        if (loaded_) {
            Camera::onPreCull.unsubscribe(after_[0]);
            Camera::onPostRender.unsubscribe(after_[1]);
        }
    }

    /// Subscribes the second pair, once the scene has loaded; `afterPreCull` runs after the pre-cull count.
    void sceneLoaded(std::function<void(Camera&)> afterPreCull = {}) {
        loaded_ = true;
        after_[0] = Camera::onPreCull.subscribe([this, then = std::move(afterPreCull)](Camera& c) {
            add();
            if (then) then(c);
        });
        after_[1] = Camera::onPostRender.subscribe([this](Camera&) { add(); });
    }

    bool counting = false;     ///< off during the warm-up
    uint64_t allocations = 0;  ///< counted while `counting`

private:
    void add() {
        if (counting) allocations += g_allocations.load() - mark_;
    }
    int before_[2] = {}, after_[2] = {};
    bool loaded_ = false;
    uint64_t mark_ = 0;
};

}  // namespace hn::bench
