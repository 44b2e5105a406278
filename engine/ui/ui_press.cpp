#include "engine/ui/ui_press.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace hn::ui {

bool press(GameObject& object) {
    EventSystem* es = EventSystem::current();
    const auto* rect = object.getComponent<RectTransform>();
    if (!es || !rect || !object.activeInHierarchy()) return false;
    UiLayout layout;
    if (!rect->layout(layout)) return false;
    return es->tap(rect->screenCenter());
}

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
    if (screen.z <= 0) return false;
    return rect.screenPointToLocalPoint({screen.x, screen.y}, local);
}

}  // namespace hn::ui
