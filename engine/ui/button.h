#pragma once
// A push button: a click while interactable runs its onClick list.

#include "engine/scene/event_list.h"
#include "engine/ui/selectable.h"

namespace hn {

class Button : public Selectable, public PointerClickHandler {
public:
    EventList onClick;

    /// Runs onClick as a click would (when active and interactable).
    void press();

    void onPointerClick(PointerEventData& e) override;
    static void reflect(Reflect<Button>& r);
};

}  // namespace hn
