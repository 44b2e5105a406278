/*
 * Runs the onClick list for pointer clicks and for direct press calls, in both cases only while
 * interactable.
 */
#include "engine/ui/button.h"

namespace hn {

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(PointerEventData& e) {
    if (!isInteractable()) return;
    e.use();
    onClick.invoke();
}

void Button::reflect(Reflect<Button>& r) {
    reflectBase(r);
    r.field("onClick", &Button::onClick).method("press", &Button::press);
}

}  // namespace hn
