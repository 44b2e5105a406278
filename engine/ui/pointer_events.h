#pragma once
// Pointer events and the interfaces components implement to receive them. A component that derives from
// one of the handler classes gets that event when the pointer acts on its object or, when its object has no
// handler for the event, on the nearest ancestor that does (enter and exit go to every object the pointer
// moves onto or off, ancestors included).

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace hn {

class Graphic;
class Canvas;

/// The mouse's pointer id; touches use their finger ids.
inline constexpr int kMousePointerId = -1;

/// One ray-cast hit: a graphic and the canvas it was found through.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int sortingOrder = 0;  ///< of the canvas that draws the graphic
    int depth = 0;         ///< draw position (higher is on top)
    Vec2 screenPosition;   ///< pixels, origin bottom-left
    bool isValid() const { return gameObject.get() != nullptr; }
};

/// The state of one pointer, handed to every handler.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position;       ///< pixels, origin bottom-left
    Vec2 delta;          ///< pixels moved since the last event
    Vec2 pressPosition;  ///< where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     ///< the object under the pointer
    Ref<GameObject> pointerPress;     ///< the object that took the press (gets up and click)
    Ref<GameObject> rawPointerPress;  ///< the object hit when the press began
    Ref<GameObject> pointerDrag;      ///< the object that takes drag events
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  ///< a drag handler may start at once by clearing this
    int clickCount = 0;
    double clickTime = 0;  ///< unscaled seconds of the last press
    bool used = false;

    /// Marks the event as acted on.
    void use() { used = true; }
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
/// Called on the drag target when a press begins, before any movement (a slider drags without threshold).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};

}  // namespace hn
