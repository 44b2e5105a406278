#pragma once
// What one camera drew in the last rendered frame: the null renderer's record, read by tests, benchmarks
// and debug views (the GL backend draws the same items from the frame).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace hn {

class Camera;
class Renderer;

struct CameraDrawRecord {
    Ref<Camera> camera;
    /// Renderers that drew at least one item, in draw order.
    std::vector<Ref<Renderer>> renderers;
    /// Draw items submitted: one per renderer submesh and per immediate draw.
    int drawCount = 0;
    int64_t triangleCount = 0;
    /// Instanced calls drawn (each counts once in drawCount) and the instances they drew.
    int instancedCalls = 0;
    int instances = 0;
    /// Lights passed to the pass (at most 8).
    int lightCount = 0;

    /// True when `renderer` (a Renderer) is among those drawn.
    bool drew(const Object* renderer) const {
        return renderer &&
               std::any_of(renderers.begin(), renderers.end(), [renderer](const Ref<Renderer>& x) {
                   return x.rawIndex() == renderer->slotIndex() &&
                          x.rawGeneration() == renderer->slotGeneration();
               });
    }
};

}  // namespace hn
