#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_module.h"

namespace hn {

namespace {

/// Pointer id of EventSystem::tap, apart from the mouse and any finger.
constexpr int kTapPointerId = -1000;

/// Seconds between two presses that still count as one multi-click.
constexpr double kMultiClickSeconds = 0.3;

template <class H>
H* handlerOf(Component* c) {
    if (c->destroyPending_ || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(c);
}

template <class H>
bool handles(const GameObject& o) {
    for (const auto& c : o.components())
        if (handlerOf<H>(c.get())) return true;
    return false;
}

/// The nearest object at or above `o` with a handler for H.
template <class H>
GameObject* handlerObject(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (handles<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

/// Calls `fn` on every H of `o`. Returns how many handlers took it: a Selectable that is not interactable
/// is called (it keeps its own pointer state) but does not count.
template <class H>
int execute(GameObject* o, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!o) return 0;
    // Collected first: a handler may add components to its object.
    std::array<std::pair<Ref<Component>, H*>, 16> found;
    size_t n = 0;
    for (const auto& c : o->components())
        if (H* h = handlerOf<H>(c.get()); h && n < found.size()) found[n++] = {Ref<Component>(c.get()), h};
    int taken = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = found[i].first.get();
        if (!c) continue;
        auto* s = dynamic_cast<Selectable*>(c);
        bool counts = !s || s->isInteractable();
        (found[i].second->*fn)(e);
        if (counts) ++taken;
    }
    return taken;
}

}  // namespace

EventSystem* EventSystem::current() {
    EventSystem* es = instance.get();
    return es && es->isActiveAndEnabled() ? es : nullptr;
}

void EventSystem::onEnable() { instance = self<EventSystem>(); }

void EventSystem::onDisable() {
    if (instance.get() == this) instance.reset();
    // Pointers in flight end without clicks; objects under them are exited.
    for (Pointer& p : pointers_) {
        if (p.down) release(p, nullptr, true);
        updateHover(p, nullptr);
    }
    pointers_.clear();
}

void EventSystem::raycastAll(Vec2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    if (Engine* e = Engine::current()) e->module<UiModule>().raycast(screen, out);
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<RaycastResult> out;
    raycastAll(screen, out);
    return out;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId) return p.data.pointerCurrentRaycast.isValid();
    return false;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

EventSystem::Pointer& EventSystem::pointer(int id, bool touch) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return p;
    Pointer& p = pointers_.emplace_back();
    p.data.pointerId = id;
    p.touch = touch;
    return p;
}

GameObject* EventSystem::raycastTop(Vec2 screen, RaycastResult& hit) {
    raycastAll(screen, hits_);
    hit = hits_.empty() ? RaycastResult{} : hits_.front();
    return hit.gameObject.get();
}

void EventSystem::processInput(const Input& input) {
    for (Pointer& p : pointers_) p.seen = false;
    for (const Touch& t : input.touches()) {
        Pointer& p = pointer(t.fingerId, true);
        p.seen = true;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch first seen after it began (or one that began and ended within the frame) still presses.
        bool pressed = t.phase == TouchPhase::Began || !p.down;
        step(p, t.position, pressed, ended, t.phase == TouchPhase::Canceled);
    }
    // Touches that vanished without an end (a lost finger) are released without a click.
    for (Pointer& p : pointers_)
        if (p.touch && !p.seen && p.down) step(p, p.data.position, false, true, true);
    std::erase_if(pointers_, [](const Pointer& p) { return p.touch && !p.down; });

    // While fingers touch, the mouse button is left alone (the window reports a left click as both); the
    // mouse still hovers and ray-casts.
    Pointer& mouse = pointer(kMousePointerId, false);
    bool buttons = input.touches().empty();
    bool held = input.keyHeld(Key::Mouse0), down = input.keyDown(Key::Mouse0), up = input.keyUp(Key::Mouse0);
    step(mouse, input.mouse(), buttons && (down || (held && !mouse.down)),
         buttons && (up || (!held && mouse.down && !down)), false);
}

bool EventSystem::tap(Vec2 screen) {
    Pointer p;
    p.data.pointerId = kTapPointerId;
    p.touch = true;
    p.data.position = screen;
    int taken = step(p, screen, true, true, false);
    return taken > 0;
}

int EventSystem::step(Pointer& p, Vec2 position, bool pressed, bool released, bool canceled) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    // Cast again only when the pointer moved, pressed or let go, or the hierarchy changed under it.
    Engine* engine = Engine::current();
    const uint64_t version = engine ? engine->hierarchyVersion() : 0;
    const bool still = p.cast && !pressed && !released && version == p.castVersion &&
                       position.x == p.castPosition.x && position.y == p.castPosition.y;
    GameObject* over;
    if (still) {
        over = d.pointerCurrentRaycast.gameObject.get();
    } else {
        over = raycastTop(position, d.pointerCurrentRaycast);
        p.cast = true;
        p.castPosition = position;
        p.castVersion = version;
    }
    // A finger only hovers while it touches; the mouse always does.
    if (!p.touch || pressed || p.down) updateHover(p, over);
    if (pressed && !p.down) {
        press(p, over);
        d.delta = {};
    }
    if (p.down) move(p);
    int taken = 0;
    if (released && p.down) {
        // Handlers may have changed the UI since the press: find what is under the pointer now.
        over = raycastTop(position, d.pointerCurrentRaycast);
        taken = release(p, over, canceled);
        if (p.touch) updateHover(p, nullptr);
    }
    if (p.touch && !p.down) d.pointerCurrentRaycast = {};
    return taken;
}

void EventSystem::updateHover(Pointer& p, GameObject* over) {
    // The objects now under the pointer: the hit one and its ancestors.
    chain_.clear();
    for (Transform* t = over ? &over->transform() : nullptr; t; t = t->parent())
        chain_.push_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& o) {
        return std::any_of(v.begin(), v.end(), [&](const Ref<GameObject>& x) { return x.sameSlot(o); });
    };
    PointerEventData& d = p.data;
    d.pointerEnter = over;
    for (size_t i = 0; i < p.hovered.size(); ++i) {
        Ref<GameObject> h = p.hovered[i];
        if (h && !contains(chain_, h))
            execute<PointerExitHandler>(h.get(), d, &PointerExitHandler::onPointerExit);
    }
    for (const Ref<GameObject>& o : chain_)
        if (o && !contains(p.hovered, o))
            execute<PointerEnterHandler>(o.get(), d, &PointerEnterHandler::onPointerEnter);
    p.hovered.assign(chain_.begin(), chain_.end());
}

void EventSystem::press(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    p.down = true;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* target = handlerObject<PointerDownHandler>(over);
    execute<PointerDownHandler>(target, d, &PointerDownHandler::onPointerDown);
    if (!target) target = handlerObject<PointerClickHandler>(over);
    double now = Time::unscaledTime();
    if (target && d.pointerPress.get() == target && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = target;
    d.rawPointerPress = over;
    d.pointerDrag = handlerObject<DragHandler>(over);
    execute<InitializePotentialDragHandler>(d.pointerDrag.get(), d,
                                            &InitializePotentialDragHandler::onInitializePotentialDrag);
}

void EventSystem::move(Pointer& p) {
    PointerEventData& d = p.data;
    float travelled = (d.position - d.pressPosition).length();
    bool beyond = travelled >= pixelDragThreshold;
    if (beyond) d.eligibleForClick = false;  // it became a drag: no click on release
    bool moving = d.delta.x != 0 || d.delta.y != 0;
    GameObject* drag = d.pointerDrag.get();
    if (drag && !d.dragging && moving && (beyond || !d.useDragThreshold)) {
        execute<BeginDragHandler>(drag, d, &BeginDragHandler::onBeginDrag);
        d.dragging = true;
        // The press moves to the drag: whatever took the press lets go of it.
        if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != drag) {
            execute<PointerUpHandler>(pressed, d, &PointerUpHandler::onPointerUp);
            d.eligibleForClick = false;
            d.pointerPress.reset();
        }
    }
    if (d.dragging && moving && (drag = d.pointerDrag.get()))
        execute<DragHandler>(drag, d, &DragHandler::onDrag);
}

int EventSystem::release(Pointer& p, GameObject* over, bool canceled) {
    PointerEventData& d = p.data;
    d.used = false;
    GameObject* pressed = d.pointerPress.get();
    execute<PointerUpHandler>(pressed, d, &PointerUpHandler::onPointerUp);
    int taken = 0;
    if (!canceled && pressed && d.eligibleForClick && handlerObject<PointerClickHandler>(over) == pressed)
        taken = execute<PointerClickHandler>(pressed, d, &PointerClickHandler::onPointerClick);
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        execute<EndDragHandler>(drag, d, &EndDragHandler::onEndDrag);
    p.down = false;
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    return taken;
}

void EventSystem::reflect(Reflect<EventSystem>& r) {
    r.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace hn
