#pragma once
// Falling snow round the player: the flakes are this object's children, kept in a box of `radius` and
// `height` centred on the main camera; each frame they fall and drift with the wind, and a flake leaving
// the box comes back on the other side, so a few hundred flakes snow wherever the player goes.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class SnowFall : public Component {
public:
    float radius = 12;    ///< m, half the box's width
    float height = 10;    ///< m, from the camera's feet up
    float fallSpeed = 1;  ///< m/s
    Vec3 wind;            ///< m/s of drift

    void update() override;
    static void reflect(Reflect<SnowFall>& r);
};

}  // namespace hn
