/*
 * Turns pointer positions into a value, and the value back into anchors on the fill and handle
 * rects. A press or drag is mapped to a 0..1 fraction of the sliding area and goes through
 * setNormalizedValue and setValue to set, which clamps, stores and notifies. The rects are not
 * touched there: refreshVisuals reads the value back through normalizedValue, so a change shows at
 * the next refresh. Range and rounding setters pass the current value through set again.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace hn {

namespace {

bool horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Null when there is no rect, no parent, or no RectTransform on the parent, so the caller can try
// its next candidate.
RectTransform* parentRect(const RectTransform* r) {
    if (!r) return nullptr;
    const Transform* p = r->transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

}  // namespace

float Slider::clampValue(float v) const {
    // std::clamp needs lo <= hi, so the ends are sorted first: min 10 and max 0 still clamp to
    // 0..10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

// The comparison is made after clamping, so asking for 1.5 while a 0..1 slider already stands at 1
// does nothing. The value is stored before the event fires, so a listener that reads value() gets
// the new one.
void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    if (nv == value_) return;
    value_ = nv;
    if (notify) {
        // Listeners get the value in three forms: 2.6 arrives as f 2.6, i 3 and b true.
        EventArg a;
        a.f = nv;
        a.i = static_cast<int>(std::lround(nv));
        a.b = nv != 0;
        onValueChanged.invokeWith(a);
    }
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// Raising the minimum to 0.5 while the value is 0.2 moves the value to 0.5 and notifies.
void Slider::setMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    set(value_, true);
}

// Switching rounding on moves 2.4 to 2; switching it off does not bring the fraction back.
void Slider::setWholeNumbers(bool w) {
    if (w == wholeNumbers_) return;
    wholeNumbers_ = w;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works, as both differences change sign:
    // min 10, max 0, value 7.5 gives -2.5 / -10 = 0.25.
    if (std::fabs(maxValue_ - minValue_) < 1e-9f) return 0;
    return clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::setNormalizedValue(float t) { setValue(lerpf(minValue_, maxValue_, clamp01(t))); }

void Slider::updateFromPointer(const PointerEventData& e) {
    // The value follows the pointer across the area the handle (or else the fill) slides in.
    RectTransform* area = parentRect(handleRect.get());
    if (!area) area = parentRect(fillRect.get());
    if (!area) area = getComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->screenPointToLocalPoint(e.position, local)) return;
    Rect r = area->rect();
    int axis = horizontal(direction) ? 0 : 1;
    float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0) return;
    // Distance from the area's left or bottom edge: with r.x -50, width 100 and local.x 25, t is
    // 0.75. A pointer outside the area is pinned to the nearer end.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / extent;
    t = clamp01(t);
    // t grows rightwards or upwards, so reversed directions flip it: 0.75 becomes 0.25 for
    // RightToLeft.
    setNormalizedValue(reversed(direction) ? 1 - t : t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    e.use();
    // The value jumps to the pressed point at once, without waiting for a drag.
    updateFromPointer(e);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::onDrag(PointerEventData& e) {
    if (!isInteractable()) return;
    e.use();
    updateFromPointer(e);
}

void Slider::refreshVisuals() {
    Selectable::refreshVisuals();
    int axis = horizontal(direction) ? 0 : 1;
    float t = normalizedValue();
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset on each refresh, so a changed direction leaves no old value on
        // the other axis. At t 0.25 the fill spans 0..0.25 along the axis, or 0.75..1 when
        // reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        auto* img = fill->getComponent<Image>();
        // A Filled image keeps the full rect and shows the value by its fill amount instead.
        if (img && img->type == ImageType::Filled) {
            img->setFillAmount(t);
        } else if (reversed(direction)) {
            setAxis(fill->anchorMin, 1 - t);
        } else {
            setAxis(fill->anchorMax, t);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        // Equal anchors along the axis pin the handle to one point there, while across the axis it
        // still stretches with its parent.
        float at = reversed(direction) ? 1 - t : t;
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}

void Slider::awake() {
    Selectable::awake();
    value_ = clampValue(value_);  // scene data may give the value before (or outside) the range
}

// The fields bind the stored members directly, so writing them neither clamps nor notifies; awake
// does the clamping, also without an event.
void Slider::reflect(Reflect<Slider>& r) {
    reflectBase(r);
    r.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
}

}  // namespace hn
