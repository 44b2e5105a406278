/*
 * Connects an apply/undo pair to four camera events and supplies stateless tests and arithmetic
 * for visibility components. registerOn() stores four subscription ids, with begin_ doubling as
 * the registered mark, and unregister() gives them back. Both adjust RenderModule::drawOnlyHooks,
 * a counter shared by all hooks.
 */
#include "game/render/render_hook.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"

namespace hn {

void CameraHook::registerOn(std::function<void(Camera&)> apply, std::function<void()> undo) {
    // Drops earlier subscriptions first, so registering twice neither loses ids nor counts this
    // hook twice.
    unregister();
    begin_ = RenderPipelineManager::beginCameraRendering.subscribe(apply);
    end_ = RenderPipelineManager::endCameraRendering.subscribe([undo](Camera&) { undo(); });
    preCull_ = Camera::onPreCull.subscribe([apply](Camera& c) {
        // Tested at each call, not at registration, so switching pipelines later still leaves one
        // pair acting.
        if (!GraphicsSettings::usesRenderPipeline()) apply(c);
    });
    postRender_ = Camera::onPostRender.subscribe([undo](Camera&) {
        if (!GraphicsSettings::usesRenderPipeline()) undo();
    });
    ++RenderModule::drawOnlyHooks;  // hiding only: a frame nobody reads need not be built for it
}

void CameraHook::unregister() {
    // Must run before begin_ is zeroed below; a second call then finds 0 and leaves the counter
    // alone.
    if (begin_ != 0 && RenderModule::drawOnlyHooks > 0) --RenderModule::drawOnlyHooks;
    RenderPipelineManager::beginCameraRendering.unsubscribe(begin_);
    RenderPipelineManager::endCameraRendering.unsubscribe(end_);
    Camera::onPreCull.unsubscribe(preCull_);
    Camera::onPostRender.unsubscribe(postRender_);
    begin_ = end_ = preCull_ = postRender_ = 0;
}

namespace render_util {

bool drawable(const Renderer& r) { return r.enabled() && r.gameObject().activeInHierarchy(); }

bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(std::fabs(a.m[c][r] - b.m[c][r]) <= 1e-4f)) return false;
    return true;
}

bool isGameCamera(const Camera& c) { return c.cameraType == CameraType::Game; }

int32_t gridFloor(double v) {
    if (std::isnan(v)) return 0;
    if (v == std::numeric_limits<double>::infinity()) return std::numeric_limits<int32_t>::min();
    double f = std::floor(v);
    // The limits are tested before the cast, because converting an out-of-range double to int32_t
    // is undefined behaviour.
    if (f >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

float sqrDistanceToBounds(Vec3 p, const Bounds& b) {
    Vec3 lo = b.min(), hi = b.max();
    // Distance outside the box along one axis: for a box from 2 to 5, p.x = 7 gives max(-5, 0, 2)
    // = 2, and p.x = 3 gives 0.
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

float determinant3(const Mat4& m) {
    const auto& a = m.m;
    return a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
           a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
}

}  // namespace render_util
}  // namespace hn
