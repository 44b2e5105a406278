#pragma once
// Falling snow round the player: `count` flakes kept in a box of `radius` and `height` centred on the main
// camera; each frame they fall and drift with the wind, and a flake leaving the box comes back on the other
// side, so a few hundred flakes snow wherever the player goes. The flakes are not objects: they are drawn
// as one instanced call of `mesh` with `material`.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class Mesh;
class MaterialAsset;

class SnowFall : public Component {
public:
    float radius = 12;        ///< m, half the box's width
    float height = 10;        ///< m, from the camera's feet up
    float fallSpeed = 1;      ///< m/s
    Vec3 wind;                ///< m/s of drift
    int count = 260;          ///< flakes (at most one instanced call's worth)
    float flakeSize = 0.05f;  ///< m, a flake's edge
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<MaterialAsset> material;

    void start() override;
    void update() override;
    /// Flake centres, relative to this object (it is meant to sit at the origin, unrotated).
    const std::vector<Vec3>& flakes() const { return flakes_; }
    static void reflect(Reflect<SnowFall>& r);

private:
    Vec3 eye() const;
    std::vector<Vec3> flakes_;
    std::vector<Mat4> matrices_;
};

}  // namespace hn
