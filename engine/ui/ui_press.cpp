/*
 * Taps UI objects by their screen centre and tells in advance whether such a tap would reach them.
 * press() just sends the tap, while whyNotPressable() goes through the conditions in turn and
 * returns the first that fails; pressableButtons() keeps the buttons for which it returns nothing.
 * The last two functions carry world points to the screen and on into a rect.
 */
#include "engine/ui/ui_press.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace hn::ui {

// The result is the event system's answer for the point, not for this object: with something else
// on top, that may take the tap. Ask whyNotPressable() first when it matters who receives it.
bool press(GameObject& object) {
    EventSystem* es = EventSystem::current();
    const auto* rect = object.getComponent<RectTransform>();
    if (!es || !rect || !object.activeInHierarchy()) return false;
    UiLayout layout;
    if (!rect->layout(layout)) return false;
    return es->tap(rect->screenCenter());
}

namespace {

/// The nearest object at or above `o` with an active, enabled handler of H (as the event system finds it).
template <class H>
GameObject* handlerAbove(GameObject* o) {
    // The nearest object wins, and a null start gives null. The cast is dynamic because H is a
    // handler interface mixed into a component, not a component base.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (!c->destroyPending_ && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

}  // namespace

std::string whyNotPressable(GameObject& object) {
    EventSystem* es = EventSystem::current();
    if (!es) return "no event system is running";
    if (!object.activeInHierarchy()) return "it is not active";
    const auto* rect = object.getComponent<RectTransform>();
    UiLayout layout;
    if (!rect || !rect->layout(layout)) return "it is not on a canvas";
    CanvasGroupState group = CanvasGroupState::of(object);
    if (group.alpha <= 0) return "it is faded out";
    if (!group.interactable) return "its canvas group is not interactable";
    if (!group.blocksRaycasts) return "its canvas group lets touches through";
    // An object without a selectable passes this step; with several, one that is interactable is
    // enough.
    bool selectable = false, interactable = false;
    for (const auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !c->destroyPending_) {
            selectable = true;
            interactable |= s->isInteractable();
        }
    if (selectable && !interactable) return "it is not interactable";
    Vec2 centre = rect->screenCenter();
    // The far edges are exclusive: on a screen 1280 wide, x = 1279.5 is on it and 1280 is off.
    if (centre.x < 0 || centre.y < 0 || centre.x >= Input::screenWidth() || centre.y >= Input::screenHeight())
        return "its centre is off the screen";
    std::vector<RaycastResult> hits = es->raycastAll(centre);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    if (!top) return "nothing takes touches at its centre";
    GameObject* click = handlerAbove<PointerClickHandler>(top);
    GameObject* down = handlerAbove<PointerDownHandler>(top);
    // The click has to resolve to this object, so a label drawn over its own button does no harm.
    // A press handler is optional, but if one is found it must be on the same object.
    if (click != &object || (down && down != &object)) return "'" + top->name() + "' is on top of it";
    return {};
}

std::vector<Button*> pressableButtons() {
    std::vector<Button*> out;
    Engine* e = Engine::current();
    if (!e) return out;
    for (Button* b : e->findObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && whyNotPressable(b->gameObject()).empty()) out.push_back(b);
    return out;
}

// Does not look at the screen: the button returned may be covered or outside it.
Button* findButtonCalling(std::string_view type, std::string_view method) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    for (Button* b : e->findObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && b->isInteractable() && b->onClick.calls(type, method)) return b;
    return nullptr;
}

Vec3 worldToScreenPoint(Vec3 world, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return {0, 0, -1};
    return camera->worldToScreenPoint(world);
}

bool worldToLocalPointInRectangle(const RectTransform& rect, Vec3 world, Vec2& local, const Camera* camera) {
    Vec3 screen = worldToScreenPoint(world, camera);
    // Also catches the (0, 0, -1) given when there is no camera. Points level with the camera or
    // behind it have no usable projection, and local is not written.
    if (screen.z <= 0) return false;
    return rect.screenPointToLocalPoint({screen.x, screen.y}, local);
}

}  // namespace hn::ui
