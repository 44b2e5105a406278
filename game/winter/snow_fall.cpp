/*
 * Moves a fixed set of points as a box that follows the main camera and submits them in one
 * instanced call. start scatters the points and sizes the matrix list to match; update then moves,
 * wraps and rebuilds both index by index. Positions stay relative to this object, like the result
 * of eye(), and its origin is added only in the matrices.
 */
#include "game/winter/snow_fall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hn {

namespace {

/// `v` brought into [-r, r) by whole turns of 2r.
float wrap(float v, float r) {
    // Also avoids a division by a zero span.
    if (r <= 0) return 0;
    float span = 2 * r;
    // With r = 12 and v = 13 the floor of 25 / 24 is 1, so the result is 13 - 24 = -11.
    return v - span * std::floor((v + r) / span);
}

}  // namespace

// Without a main camera the box is centred on the object itself.
Vec3 SnowFall::eye() const {
    if (Camera* cam = Camera::main()) return cam->gameObject().transform().position() - transform().position();
    return {};
}

void SnowFall::start() {
    // Scattered by a generator of its own: the snow must not move what the shared random source draws next.
    const int n = std::clamp(count, 0, Graphics::kMaxInstances);
    // The xorshift steps below would stay at 0 forever from a zero state, so the seed must not be
    // 0. Being constant, it gives the same sequence at each start.
    uint32_t state = 0x9e3779b9u;
    auto unit = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits fit a float exactly, which keeps the result below 1.
        return float(state >> 8) / float(1u << 24);
    };
    const Vec3 e = eye();
    flakes_.resize(static_cast<size_t>(n));
    for (Vec3& f : flakes_)
        f = {e.x + (unit() * 2 - 1) * radius, e.y - 2 + unit() * height, e.z + (unit() * 2 - 1) * radius};
    matrices_.resize(flakes_.size());
}

void SnowFall::update() {
    const Vec3 e = eye();
    const float dt = Time::deltaTime();
    Vec3 step = wind * dt;
    step.y -= fallSpeed * dt;
    const float floor = e.y - 2;
    const Vec3 origin = transform().position();
    const Vec3 scale{flakeSize, flakeSize, flakeSize};
    for (size_t i = 0; i < flakes_.size(); ++i) {
        Vec3 p = flakes_[i] + step;
        p.x = e.x + wrap(p.x - e.x, radius);
        p.z = e.z + wrap(p.z - e.z, radius);
        // Adding 4 * height keeps the operand of fmod positive for a flake up to four heights
        // below the floor. With floor 0 and height 10, a flake at -0.5 gives 39.5 and comes back
        // at 9.5.
        if (height > 0 && (p.y < floor || p.y > floor + height))
            p.y = floor + std::fmod(p.y - floor + 4 * height, height);
        flakes_[i] = p;
        matrices_[i] = Mat4::trs(origin + p, Quat::identity(), scale);
    }
    if (mesh && !matrices_.empty())
        Graphics::renderMeshInstanced(mesh, 0, material, matrices_, gameObject().layer());
}

void SnowFall::reflect(Reflect<SnowFall>& r) {
    r.field("radius", &SnowFall::radius)
        .field("height", &SnowFall::height)
        .field("fallSpeed", &SnowFall::fallSpeed)
        .field("wind", &SnowFall::wind)
        .field("count", &SnowFall::count)
        .field("flakeSize", &SnowFall::flakeSize)
        .field("mesh", &SnowFall::mesh)
        .field("material", &SnowFall::material);
}

}  // namespace hn
