#pragma once
// A value between minValue and maxValue set by dragging (or pressing) along the slider; the fill rect
// stretches to the value and the handle rect follows it. onValueChanged fires (with the new float) only
// when the value really changes.

#include "engine/scene/event_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace hn {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    ///< anchored from the start edge to the value
    Ref<RectTransform> handleRect;  ///< anchored at the value
    EventList onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or rounding re-clamps the value (notifying when it changes).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool w);

    float value() const { return value_; }
    /// Clamped to the range (rounded with wholeNumbers); notifies when the stored value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void refreshVisuals() override;
    void awake() override;
    static void reflect(Reflect<Slider>& r);

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateFromPointer(const PointerEventData& e);
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace hn

HN_ENUM_NAMES(hn::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
