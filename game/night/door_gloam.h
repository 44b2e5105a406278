#pragma once
// The room's clickable door: a tap opens it for 2 s (its sound on opening and on shutting); taps while it
// is open are ignored.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class DoorGloam : public Component {
public:
    Ref<Animator> doorAnim;  ///< bool "opened"
    Ref<GameObject> pods;    ///< hint, hidden whenever the door opens
    bool canOpen = true;

    /// Taps on the door's collider through the main camera.
    void update() override;
    /// A tap on the door.
    void tap();

    static void reflect(Reflect<DoorGloam>& r);

private:
    Routine shut();
    /// The pointer at `screen` (pixels, origin bottom-left) presses this door's collider.
    bool pointerOnDoor(Vec2 screen, int pointerId) const;
};

}  // namespace hn
