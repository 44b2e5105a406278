#pragma once
// A reduced seat control: the same turn buttons and view points as RoomControls, gliding every frame, with
// no buttons to swap.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/scene/reflect.h"

namespace hn {

class RoomControlsNEW : public Component {
public:
    static inline Ref<RoomControlsNEW> instance;

    int camPos = 0;
    float speed = 0.1f;  ///< per frame: metres moved, and the rotation's interpolation fraction
    std::vector<Ref<Transform>> waypoints;

    void awake() override { instance = self<RoomControlsNEW>(); }
    void update() override;

    void OnLeftButtonClick();
    void OnRightButtonClick();

    static void reflect(Reflect<RoomControlsNEW>& r);

private:
    int camposNew_ = 0;
};

}  // namespace hn
