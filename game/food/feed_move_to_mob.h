#pragma once
// Food thrown through a camera: while the camera on screen is the one the walking enemy stands on, the food
// drifts straight towards the drift target (the object tagged "kurboCam") by a fixed step per frame; on any
// other camera it keeps its own physics. It lives 2 s.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class feedMoveToMob : public Component {
public:
    static constexpr float kSpeed = 0.05f;    ///< metres per frame
    static constexpr double kLifetime = 2.0;  ///< seconds

    float speed = kSpeed;    ///< metres per frame; set to kSpeed when created, whatever the scene says
    Ref<GameObject> player;  ///< the drift target

    void awake() override;
    void update() override;
    static void reflect(Reflect<feedMoveToMob>& r);

private:
    Routine destroyObj();
};

}  // namespace hn
