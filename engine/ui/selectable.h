#pragma once
// Base of the controls: an interactable flag, a colour transition on a target graphic (normal,
// highlighted, pressed, disabled), and pointer state. A control is interactable when its own flag is on
// and no canvas group above it says otherwise; a control that is not interactable ignores the pointer.

#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public UiBehaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    Ref<Graphic> targetGraphic;  ///< tinted by the transition; defaults to the Graphic on this object

    /// Its own flag, every canvas group above it, and active and enabled.
    bool isInteractable() const;
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_; }

    /// Brings the visuals (tint, and what derived controls show) up to date; the UI module calls it before
    /// drawing.
    virtual void refreshVisuals();

    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("interactable", &T::interactable)
            .field("transition", &T::transition)
            .field("normalColor", &T::normalColor)
            .field("highlightedColor", &T::highlightedColor)
            .field("pressedColor", &T::pressedColor)
            .field("disabledColor", &T::disabledColor)
            .field("colorMultiplier", &T::colorMultiplier)
            .field("targetGraphic", &T::targetGraphic);
    }

protected:
    Selectable() : UiBehaviour(kSelectable) {}

private:
    int pointerInside_ = 0;  // enter/exit count (several pointers may hover)
    bool pointerDown_ = false;
};

}  // namespace hn

HN_ENUM_NAMES(hn::Transition, "None", "ColorTint");
