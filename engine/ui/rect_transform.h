#pragma once
// Rect layout: where a UI element sits inside its parent's rect. Lives next to the object's Transform;
// the Transform's position is not used by UI layout, but its local scale (x, y) and rotation about Z turn
// the rect around its pivot (a pulsing button, a clock hand).
//
// Units: canvas units (the canvas's reference resolution when it scales with the screen), origin at the
// canvas's bottom-left, y up. Screen values are pixels with the origin at the bottom-left, like touches.

#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/ui/affine2.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

class Canvas;

/// Where an element's local rect sits: its rect (around its pivot) and the map into the root canvas.
struct UiLayout {
    Affine2 toCanvas;        ///< local -> root canvas units
    Rect rect;               ///< local: x, y of the bottom-left corner relative to the pivot; canvas units
    float scale = 1;         ///< pixels per canvas unit (the root canvas's scale factor)
    float screenHeight = 0;  ///< pixels
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public UiBehaviour {
public:
    RectTransform() : UiBehaviour(kRectTransform) {}

    Vec2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent rect, (0, 0) = its bottom-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       ///< fraction of the own rect the position refers to
    Vec2 anchoredPosition{0, 0};  ///< pivot offset from the anchor reference point, canvas units
    Vec2 sizeDelta{100, 100};     ///< size minus the anchors' span, canvas units

    /// Local rect around the pivot, canvas units.
    Rect rect() const;
    /// Current size (width, height), canvas units.
    Vec2 size() const;
    /// Axis-aligned bounds in root canvas units (origin bottom-left).
    Rect worldRect() const;
    /// Axis-aligned bounds in screen pixels (origin bottom-left).
    Rect screenRect() const;
    /// Corners bottom-left, top-left, top-right, bottom-right in screen pixels (origin bottom-left).
    void screenCorners(Vec2 out[4]) const;
    /// Centre of the rect in screen pixels (origin bottom-left).
    Vec2 screenCenter() const;

    /// Sets the size along one axis, keeping the anchors (changes sizeDelta).
    void setSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Both axes at once.
    void setSize(Vec2 size);

    /// Screen pixel (origin bottom-left) to a point in this rect's local space (pivot at 0). False when
    /// the element is not under a canvas.
    bool screenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    /// Local point to screen pixels (origin bottom-left).
    Vec2 localPointToScreen(Vec2 local) const;

    /// The full layout, computed from the root canvas down. False when no canvas is above the element
    /// (then the layout is relative to the screen's bottom-left at scale 1).
    bool layout(UiLayout& out) const;
    /// The layout of this element inside its parent's.
    UiLayout layoutIn(const UiLayout& parent) const;

    static void reflect(Reflect<RectTransform>& r);
};

/// Screen pixel (origin bottom-left) to a point in `rect`'s local space; the free-function form the game
/// code is used to. False when the element is not under a canvas.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);

}  // namespace hn
