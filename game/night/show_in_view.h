#pragma once
// Keeps `target` shown exactly while the seat looks along one of `views` (RoomControls.camPos values): a
// hint about something in the room shows only in the view that sees it.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class ShowInView : public Component {
public:
    std::vector<int> views;  ///< camPos values that see the thing
    Ref<GameObject> target;

    /// After every frame step, so it follows the turn of that frame. Without a seat the target is hidden.
    void lateUpdate() override;
    static void reflect(Reflect<ShowInView>& r) {
        r.field("views", &ShowInView::views).field("target", &ShowInView::target);
    }
};

}  // namespace hn
