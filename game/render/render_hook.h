#pragma once
// Shared pieces of the per-camera visibility components: the four camera callbacks each of them registers
// (pipeline begin/end, built-in before-cull/after-render, only one pair acting), the presence and drawn
// tests, the matrix comparison and the grid arithmetic.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace hn {

class Camera;
class Renderer;

/// Registers apply/undo on both callback pairs around each camera. The pipeline pair acts whenever it is
/// called; the built-in pair only while no render pipeline is named, so exactly one pair serves a camera.
class CameraHook {
public:
    CameraHook() = default;
    CameraHook(const CameraHook&) = delete;
    CameraHook& operator=(const CameraHook&) = delete;
    ~CameraHook() { unregister(); }

    /// Begin-camera (pipeline), end-camera (pipeline), before-cull (built-in), after-render (built-in).
    void registerOn(std::function<void(Camera&)> apply, std::function<void()> undo);
    /// In the same order. Safe to call twice.
    void unregister();
    bool registered() const { return begin_ != 0; }

private:
    int begin_ = 0, end_ = 0, preCull_ = 0, postRender_ = 0;
};

namespace render_util {

/// There is no editor: the game is always playing.
inline bool gamePlaying() { return true; }

/// Enabled, on an object active in the hierarchy.
bool drawable(const Renderer& r);

/// All 16 elements within 0.0001 of each other. A difference that is not a number counts as moved.
bool sameMatrix(const Mat4& a, const Mat4& b);

/// Camera of the game type.
bool isGameCamera(const Camera& c);

/// floor(v) as a 32-bit signed int: NaN gives 0, +inf the most negative value (outside any grid), other
/// results beyond the range the nearest 32-bit limit.
int32_t gridFloor(double v);

/// 0 <= index < length.
inline bool inRange(int64_t index, size_t length) {
    return index >= 0 && static_cast<uint64_t>(index) < static_cast<uint64_t>(length);
}

/// Squared distance from p to the box (0 inside it).
float sqrDistanceToBounds(Vec3 p, const Bounds& b);

/// Determinant of the upper 3x3.
float determinant3(const Mat4& m);

}  // namespace render_util
}  // namespace hn
