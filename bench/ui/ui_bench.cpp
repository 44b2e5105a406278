// UI frame cost: a menu of buttons with Cyrillic labels, sliced and filled images, a slider under a moving
// finger and a clock label that changes every frame. Reports heap allocations per frame after warm-up (the
// UI is meant to allocate nothing in steady state).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/register_render.h"
#include "engine/render/render_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "bench/counting_allocator.h"

using hn::bench::g_allocations;

namespace hn {
namespace {

RectTransform* place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* r = o.addComponent<RectTransform>();
    // Equal anchors give the rectangle a fixed size, sizeDelta, at an offset from one point of the
    // parent.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

void BM_UiMenuFrame(benchmark::State& state) {
    registerRenderTypes();
    registerUiTypes();
    Assets::setRoot(std::string(HN_SOURCE_DIR) + "/assets");
    Engine engine;
    engine.input().setScreenSize(1920, 1080);
    createObject("EventSystem")->addComponent<EventSystem>();
    GameObject* canvas = createObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    canvas->addComponent<CanvasScaler>();
    auto rounded = Assets::load<Sprite>("gen:rounded");
    const int buttons = static_cast<int>(state.range(0));
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = createObject("Button " + std::to_string(i), &canvas->transform());
        // Eight per row in steps of 150 by 60, which leaves gaps of 10 between the 140 x 50
        // buttons: i = 10 goes to (400, 160).
        place(*b, {0, 0},
              {100.0f + 150.0f * static_cast<float>(i % 8), 100.0f + 60.0f * static_cast<float>(i / 8)},
              {140, 50});
        auto* img = b->addComponent<Image>();
        img->sprite = rounded;
        img->type = ImageType::Sliced;
        b->addComponent<Button>();
        GameObject* l = createObject("Label", &b->transform());
        auto* lr = place(*l, {0, 0}, {}, {});
        // Moving the far anchor to the opposite corner, with a zero sizeDelta, stretches the label
        // over the whole button.
        lr->anchorMax = {1, 1};
        auto* t = l->addComponent<Text>();
        t->text = "Кнопка " + std::to_string(i);
        t->alignment = TextAnchor::MiddleCenter;
        // The label covers its button, so it is taken out of raycasts and a touch there finds the
        // button's own image.
        t->raycastTarget = false;
    }
    GameObject* clock = createObject("Clock", &canvas->transform());
    place(*clock, {0.5f, 1}, {0, -40}, {300, 60});
    auto* clockText = clock->addComponent<Text>();
    clockText->fontSize = 40;
    GameObject* bar = createObject("Bar", &canvas->transform());
    place(*bar, {1, 1}, {-100, -100}, {120, 120});
    auto* barImage = bar->addComponent<Image>();
    barImage->type = ImageType::Filled;
    barImage->fillMethod = FillMethod::Radial360;
    GameObject* sliderObj = createObject("Slider", &canvas->transform());
    place(*sliderObj, {0.5f, 0}, {0, 60}, {600, 30});
    sliderObj->addComponent<Image>();
    sliderObj->addComponent<Slider>();

    // Over the slider, at 1920x1080 (1.5 px per unit): its track spans x 510..1410, y 67..112.
    engine.input().injectTouch(0, TouchPhase::Began, {900, 90});
    int n = 0;
    auto frame = [&] {
        ++n;
        // x cycles through 900..939 and y stays at 90, so the finger moves in each frame yet never
        // leaves the slider's track.
        engine.input().injectTouch(0, TouchPhase::Moved, {900.0f + static_cast<float>(n % 40), 90});
        // Six short strings in rotation. At four characters, each fits the small-string buffer of
        // the common standard libraries, so building it adds nothing to the allocation count.
        clockText->text = std::to_string(n % 6) + " AM";
        barImage->setFillAmount(static_cast<float>(n % 100) / 100.0f);
        engine.frame(1.0 / 60.0);
    };
    // 120 frames go through every clock string, every finger position and all 100 fill amounts at
    // least once; a shorter warm-up could leave first-time work to be counted below.
    for (int i = 0; i < 120; ++i) frame();  // warm-up: glyphs, vector capacities

    uint64_t before = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Taken before the counters below are filled, since inserting into that map can allocate too.
    uint64_t allocs = g_allocations.load() - before;
    // A loop that ran no frames reports 0 instead of dividing by zero.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["ui_vertices"] =
        static_cast<double>(engine.module<RenderModule>().frame().uiVertices.size());
}
BENCHMARK(BM_UiMenuFrame)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hn

BENCHMARK_MAIN();
