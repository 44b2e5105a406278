/*
 * Sets the target's state anew each frame from the seat's current position; an empty `views` keeps
 * it hidden.
 */
#include "game/night/show_in_view.h"

#include <algorithm>

#include "game/night/night_objects.h"
#include "game/night/room_controls.h"

namespace hn {

void ShowInView::lateUpdate() {
    RoomControls* seat = RoomControls::instance.get();
    setActive(target, seat && std::ranges::find(views, seat->camPos) != views.end());
}

}  // namespace hn
