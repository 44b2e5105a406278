#pragma once
// The event system: turns this frame's touches and the mouse's left button into pointer events on UI
// objects. It is a component in the scene; without an active one, UI input does nothing. While any finger
// touches, the mouse button is not read (the window reports a left click as finger 0 too).
//
// Each pointer is ray-cast against the canvases' graphics, topmost first. Down goes to the nearest object
// (the hit one or an ancestor) that handles it, up and click to the object that took the press (a click only
// when the release is over that same object), drags to the nearest drag handler. A press that moves
// pixelDragThreshold pixels or more has become a drag and does not click.

#include <vector>

#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

class Input;

class EventSystem : public UiBehaviour {
public:
    EventSystem() : UiBehaviour(kOther) {}

    /// The last event system enabled (null once it is disabled or destroyed).
    static inline Ref<EventSystem> instance;
    /// The one in charge: `instance` when it is active and enabled, else null.
    static EventSystem* current();

    float pixelDragThreshold = 10;  ///< pixels a press may move and still click

    /// Every graphic under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastResult> raycastAll(Vec2 screen) const;
    void raycastAll(Vec2 screen, std::vector<RaycastResult>& out) const;
    /// The pointer (a finger id, or kMousePointerId) is over a UI graphic that takes rays.
    bool isPointerOverGameObject(int pointerId = kMousePointerId) const;
    /// A press and release at a screen point by a pointer of its own, through ray casting and handlers like
    /// a finger tap. True when a click reached a handler that acted on it (a Selectable that is not
    /// interactable does not count).
    bool tap(Vec2 screen);
    /// The state of a pointer seen this run, or null.
    const PointerEventData* pointerData(int pointerId) const;

    /// Frame step 3 (called by UiModule).
    void processInput(const Input& input);

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<EventSystem>& r);

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>>
            hovered;  ///< objects the pointer has entered (the hit one and ancestors)
        bool down = false;
        bool touch = false;
        bool seen = false;  ///< present in this frame's input
        // The last ray cast: a pointer that keeps still over an unchanged hierarchy is not cast again.
        bool cast = false;
        Vec2 castPosition;
        uint64_t castVersion = 0;
    };
    Pointer& pointer(int id, bool touch);
    /// One frame of one pointer at `position`; returns the number of click handlers that took a click.
    int step(Pointer& p, Vec2 position, bool pressed, bool released, bool canceled);
    void updateHover(Pointer& p, GameObject* over);
    void press(Pointer& p, GameObject* over);
    void move(Pointer& p);
    int release(Pointer& p, GameObject* over, bool canceled);
    GameObject* raycastTop(Vec2 screen, RaycastResult& hit);

    std::vector<Pointer> pointers_;
    mutable std::vector<RaycastResult> hits_;  // scratch
    std::vector<Ref<GameObject>> chain_;       // scratch
};

}  // namespace hn
