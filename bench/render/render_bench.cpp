// Render model costs: the null renderer culling 2,000 renderers for one camera and 640 for 16, and heap allocations per
// frame in a scene that does not change (counted through a replaced global operator new; steady state
// should allocate nothing in the render module).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "engine/scene/assets.h"

#include "bench/counting_allocator.h"

using hn::bench::g_allocations;

namespace {

using namespace hn;

// A camera looking down +Z over a 50 x 40 grid of cubes two metres apart, about half of them in view, a few
// lights and scene settings.
struct Scene {
    Engine engine;
    Camera* camera = nullptr;

    /// `cameras` - 1 more cameras at the first one's place, turned about the vertical in equal steps.
    explicit Scene(int renderers, int cameras = 1) {
        registerRenderTypes();
        GameObject* cam = engine.createObject("Camera");
        cam->transform().setPosition({0, 10, -20});
        cam->transform().setEulerAngles({20, 0, 0});
        camera = cam->addComponent<Camera>();
        camera->farClipPlane = 80;
        for (int i = 1; i < cameras; ++i) {
            GameObject* more = engine.createObject("Camera");
            more->transform().setPosition({0, 10, -20});
            more->transform().setEulerAngles({20, 360.0f * static_cast<float>(i) / static_cast<float>(cameras), 0});
            more->addComponent<Camera>()->farClipPlane = 80;
        }
        auto mesh = Assets::load<Mesh>("prim:cube");
        auto materials = {Assets::load<MaterialAsset>("mat:#808080"),
                          Assets::load<MaterialAsset>("mat:#ff0000"),
                          Assets::load<MaterialAsset>("mat:#ffffff:unlit")};
        for (int i = 0; i < renderers; ++i) {
            GameObject* o = engine.createObject("Cube");
            o->transform().setPosition(
                {static_cast<float>(i % 50 - 25) * 2, 0, static_cast<float>(i / 50) * 2});
            o->addComponent<MeshFilter>()->sharedMesh = mesh;
            auto* r = o->addComponent<MeshRenderer>();
            r->sharedMaterials = {*(materials.begin() + i % 3)};
            if (i % 10 == 0) o->setLayer(3);
        }
        for (int i = 0; i < 12; ++i) {
            GameObject* o = engine.createObject("Lamp");
            o->transform().setPosition({static_cast<float>(i * 7 - 40), 3, static_cast<float>(i * 5)});
            o->addComponent<Light>()->range = 12;
        }
        engine.createObject("Sun")->addComponent<Light>()->type = LightType::Directional;
        RenderSettings::setFog(true);
        for (int i = 0; i < 5; ++i) engine.frame(1.0 / 60);  // settle every vector's capacity
    }
};

void BM_CullRenderers(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    RenderModule& m = scene.engine.module<RenderModule>();
    for (auto _ : state) {
        m.render();
        benchmark::DoNotOptimize(m.frame().passes.data());
    }
    state.counters["drawn"] = static_cast<double>(m.drawRecords()[0].drawCount);
    state.counters["renderers/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CullRenderers)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The night room's shape: 640 renderers seen by 16 cameras (the seat and the feeds).
void BM_CullRenderersManyCameras(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RenderModule& m = scene.engine.module<RenderModule>();
    for (auto _ : state) {
        m.render();
        benchmark::DoNotOptimize(m.frame().passes.data());
    }
    state.counters["renderer tests/s"] = benchmark::Counter(
        static_cast<double>(state.range(0) * state.range(1)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CullRenderersManyCameras)->Args({640, 16})->Unit(benchmark::kMicrosecond);

void BM_SteadyStateAllocations(benchmark::State& state) {
    Scene scene(2000);
    RenderModule& m = scene.engine.module<RenderModule>();
    uint64_t renderAllocs = 0, frameAllocs = 0;
    for (auto _ : state) {
        uint64_t before = g_allocations.load();
        m.render();
        uint64_t mid = g_allocations.load();
        scene.engine.frame(1.0 / 60);
        uint64_t after = g_allocations.load();
        renderAllocs += mid - before;
        frameAllocs += after - mid;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["render allocs/frame"] = static_cast<double>(renderAllocs) / n;
    state.counters["engine frame allocs/frame"] = static_cast<double>(frameAllocs) / n;
    if (renderAllocs > 0) state.SkipWithError("the render module allocated in steady state");
}
BENCHMARK(BM_SteadyStateAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
