/*
 * Tracks pointer entry and press on a control and turns them into a tint on its target graphic.
 * The pointer handlers change only the stored state; refreshVisuals has to run before the change
 * shows. Enabling adds the control to the UiModule, disabling removes it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_module.h"

namespace hn {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroupState::of(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    // Order matters: disabled beats any pointer state, and a press shows only while the pointer is
    // inside.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && isPointerInside()) return SelectionState::Pressed;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::refreshVisuals() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = normalColor;
    switch (currentState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = highlightedColor;
            break;
        case SelectionState::Pressed:
            c = pressedColor;
            break;
        case SelectionState::Disabled:
            c = disabledColor;
            break;
    }
    g->setTint({c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier});
}

// Enters are counted, so when one of two pointers leaves, the count is still 1.
void Selectable::onPointerEnter(PointerEventData&) { ++pointerInside_; }

void Selectable::onPointerExit(PointerEventData&) {
    // onDisable zeroes the count, so a late exit must not take it below 0.
    if (pointerInside_ > 0) --pointerInside_;
}

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) pointerDown_ = true;
}

void Selectable::onPointerUp(PointerEventData&) { pointerDown_ = false; }

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    if (Engine* e = Engine::current()) e->module<UiModule>().addSelectable(this);
}

void Selectable::onDisable() {
    pointerInside_ = 0;
    pointerDown_ = false;
    // Otherwise the last tint would stay on the graphic after the control is disabled.
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->setTint(Color::white());
    if (Engine* e = Engine::current())
        if (auto* m = e->findModule<UiModule>()) m->removeSelectable(this);
}

}  // namespace hn
