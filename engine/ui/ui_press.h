#pragma once
// What the headless runner's input script uses to drive menus, and the screen conversions game code needs.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace hn {

class Button;
class Camera;
class RectTransform;

namespace ui {

/// A pointer down and up at the centre of the object's rect, through the event system (ray casting,
/// interactable flags and canvas groups apply exactly as for a finger). True when something took the click;
/// false without an event system or when the object is not under a canvas.
bool press(GameObject& object);

/// Why a finger could not press `object` now; empty when it could. It must be active under a canvas with an
/// event system running, not faded out (canvas-group alpha 0) nor made non-interactable by canvas groups,
/// its selectables interactable, its centre on the screen, and a tap there must reach it: the topmost
/// graphic at the centre leads the press and the click to this object.
std::string whyNotPressable(GameObject& object);

/// Every enabled Button a finger could press now, in scene order.
std::vector<Button*> pressableButtons();

/// The first active, interactable Button whose onClick calls `method` (of component type `type`; an empty
/// type matches any).
Button* findButtonCalling(std::string_view type, std::string_view method);

/// A world point to screen pixels (origin bottom-left) through `camera` (null: the main camera); z is the
/// distance in front of the camera in metres (negative behind it). Without any camera: (0, 0, -1).
Vec3 worldToScreenPoint(Vec3 world, const Camera* camera = nullptr);

/// A world point to a point in `rect`'s local space (pivot at 0), for markers over world objects. False
/// when there is no camera, the point is behind it, or the rect is not under a canvas.
bool worldToLocalPointInRectangle(const RectTransform& rect, Vec3 world, Vec2& local,
                                  const Camera* camera = nullptr);

}  // namespace ui
}  // namespace hn
