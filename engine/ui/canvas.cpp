/*
 * Finds the top canvas of a UI tree and derives from it the pixels-per-unit scale and the layout
 * that covers the screen. Scale queries go through rootCanvas, so nested canvases share the root's
 * scale. Enabling and disabling add the canvas to and remove it from the engine's UiModule.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_module.h"

namespace hn {

Canvas* Canvas::rootCanvas() const {
    // The walk goes on past the first match, so the last canvas found is the topmost.
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::scaleFactorFor(int screenWidth, int screenHeight) const {
    const Canvas* root = rootCanvas();
    const auto* scaler = root->getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->scaleFor(screenWidth, screenHeight);
}

float Canvas::scaleFactor() const { return scaleFactorFor(Input::screenWidth(), Input::screenHeight()); }

UiLayout Canvas::rootLayout(int screenWidth, int screenHeight) const {
    UiLayout l;
    l.scale = scaleFactorFor(screenWidth, screenHeight);
    l.screenHeight = static_cast<float>(screenHeight);
    Vec2 size{static_cast<float>(screenWidth) / l.scale, static_cast<float>(screenHeight) / l.scale};
    Vec2 pivot{0.5f, 0.5f};
    if (const auto* rt = getComponent<RectTransform>()) pivot = rt->pivot;
    // With 1920x1080 pixels at scale 1.5, size is 1280x720; a centred pivot gives translation
    // (640, 360) and a rect starting at (-640, -360), so its corner lands on the canvas origin.
    l.toCanvas = Affine2::translation({pivot.x * size.x, pivot.y * size.y});
    l.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return l;
}

void Canvas::onEnable() {
    if (Engine* e = Engine::current()) e->module<UiModule>().addCanvas(this);
}

void Canvas::onDisable() {
    if (Engine* e = Engine::current())
        if (auto* m = e->findModule<UiModule>()) m->removeCanvas(this);
}

void Canvas::reflect(Reflect<Canvas>& r) { r.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace hn
