#include "game/winter/snow_fall.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace hn {

namespace {

/// `v` brought into [-r, r) by whole turns of 2r.
float wrap(float v, float r) {
    if (r <= 0) return 0;
    float span = 2 * r;
    return v - span * std::floor((v + r) / span);
}

}  // namespace

void SnowFall::update() {
    // The flakes stay where they fall (this object is meant to sit at the origin, unrotated); only the ones
    // that leave the box round the camera come back in on its far side.
    Vec3 eye = transform().position();
    if (Camera* cam = Camera::main()) eye = cam->gameObject().transform().position() - transform().position();
    float dt = Time::deltaTime();
    Vec3 step = wind * dt;
    step.y -= fallSpeed * dt;
    float floor = eye.y - 2;
    for (Transform* c : transform().children()) {
        Vec3 p = c->localPosition() + step;
        p.x = eye.x + wrap(p.x - eye.x, radius);
        p.z = eye.z + wrap(p.z - eye.z, radius);
        if (p.y < floor || p.y > floor + height) p.y = floor + std::fmod(p.y - floor + 4 * height, height);
        c->setLocalPosition(p);
    }
}

void SnowFall::reflect(Reflect<SnowFall>& r) {
    r.field("radius", &SnowFall::radius)
        .field("height", &SnowFall::height)
        .field("fallSpeed", &SnowFall::fallSpeed)
        .field("wind", &SnowFall::wind);
}

}  // namespace hn
