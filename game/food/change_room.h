#pragma once
// Walks between the night room and the kitchen: a short transition picture and sound, the room's canvas and
// panel or the kitchen screen, the room camera or the kitchen camera. The food stock goes along: the array
// itself is handed over, so room and kitchen work on one stock from the first change on.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/food/food_stock.h"

namespace hn {

class Camera;
class CanvasGroup;

class ChangeRoom : public Component {
public:
    static constexpr double kTransition = 0.8;  ///< seconds the transition picture stays

    Ref<GameObject> canvasRoom1;   ///< the room's canvas
    Ref<GameObject> inventory1;    ///< the room's inventory panel
    Ref<Camera> camera1;           ///< the room camera
    Ref<Camera> camera2;           ///< the kitchen camera
    Ref<CanvasGroup> cameraCanv;   ///< the kitchen screen
    Ref<GameObject> changeImage1;  ///< the transition picture
    FoodStock countsRoom;          ///< the stock being handed over

    /// Room to kitchen.
    void changeRoom1();
    /// Kitchen to room.
    void changeRoom2();

    static void reflect(Reflect<ChangeRoom>& r);

private:
    void transition();
    /// Hides the transition picture kTransition after a change; each change starts its own.
    Routine falseImage();
};

}  // namespace hn
