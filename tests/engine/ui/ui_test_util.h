#pragma once
// A small UI scene kit for the tests: a 1280x720 screen, canvases, boxes and pointer input helpers.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/register_render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"

namespace hn::test {

class UiTest : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        registerRenderTypes();
        registerUiTypes();
        Assets::setRoot(std::string(HN_SOURCE_DIR) + "/assets");
        engine.input().setScreenSize(1280, 720);
    }

    GameObject* makeEventSystem() {
        GameObject* o = createObject("EventSystem");
        o->addComponent<EventSystem>();
        return o;
    }
    /// A root canvas scaled from 1280x720, matching width.
    GameObject* makeCanvas(const std::string& name, int order = 0, Transform* parent = nullptr) {
        GameObject* o = createObject(name, parent);
        o->addComponent<RectTransform>();
        o->addComponent<Canvas>()->sortingOrder = order;
        o->addComponent<CanvasScaler>();
        return o;
    }
    /// An element with a RectTransform (and an Image unless told otherwise).
    GameObject* makeBox(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 position, Vec2 size, bool image = true) {
        GameObject* o = createObject(name, &parent->transform());
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        if (image) o->addComponent<Image>();
        return o;
    }
    /// A centred box of `size` at canvas point `centre` (anchors at the bottom-left corner).
    GameObject* makeBoxAt(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
        return makeBox(name, parent, {0, 0}, {0, 0}, centre, size);
    }

    void step() { engine.frame(1.0 / 60.0); }
    void touchDown(Vec2 p, int finger = 0) {
        engine.input().injectTouch(finger, TouchPhase::Began, p);
        step();
    }
    void touchMove(Vec2 p, int finger = 0) {
        engine.input().injectTouch(finger, TouchPhase::Moved, p);
        step();
    }
    void touchUp(Vec2 p, int finger = 0) {
        engine.input().injectTouch(finger, TouchPhase::Ended, p);
        step();
    }
    void tap(Vec2 p) {
        touchDown(p);
        touchUp(p);
    }
};

/// Counts calls of an EventList.
struct Counter {
    int count = 0;
    void attach(EventList& list) {
        list.addListener([this] { ++count; });
    }
};

}  // namespace hn::test
