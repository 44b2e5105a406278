// Frame time of every shipped scene in the window at 1280x720 (run under SDL_VIDEODRIVER=offscreen for the
// software renderer): engine frame + GL drawing, finished on the GPU. Reports the median per scene.
// BM_SceneFrame runs the renderer as the game does, copying frames that repeat the last one (a still
// view); BM_SceneRedraw draws every frame in full, the cost of a view that moves.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "app/register_all.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"

using namespace hn;

namespace {

Window* g_window = nullptr;
GlRenderer* g_gl = nullptr;

void sceneFrames(benchmark::State& state, bool reuse) {
    int index = static_cast<int>(state.range(0));
    g_gl->setFrameReuse(reuse);
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    prefs.setInt("lvl", 2);
    Engine engine;
    std::string root = HN_SOURCE_DIR "/assets";
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.setBuildTable(SceneLoader::readBuildTable(root));
    engine.input().setScreenSize(1280, 720);
    engine.loadSceneNow(index);
    state.SetLabel(engine.activeScene().name);
    for (int i = 0; i < 30; ++i) {  // past start-up, first uploads and shader builds
        engine.frame(1.0 / 60);
        g_gl->render(engine.module<RenderModule>().frame());
        glFinish();
    }
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        g_gl->render(engine.module<RenderModule>().frame());
        glFinish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        times.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
    state.counters["draws"] = g_gl->stats().drawCalls;  // of the last frame: 0 when it was a copy
    g_gl->setFrameReuse(true);
    PlayerPrefs::setStore(nullptr);
}

void BM_SceneFrame(benchmark::State& state) { sceneFrames(state, true); }
void BM_SceneRedraw(benchmark::State& state) { sceneFrames(state, false); }
BENCHMARK(BM_SceneFrame)->DenseRange(0, 8)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRedraw)->DenseRange(0, 8)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string err;
    WindowConfig c;
    c.vsync = false;
    c.frameRateCap = 0;
    auto window = Window::create(c, err);
    if (!window) {
        std::fprintf(stderr, "bench_window: %s\n", err.c_str());
        return 1;
    }
    auto gl = GlRenderer::create(err);
    if (!gl) {
        std::fprintf(stderr, "bench_window: %s\n", err.c_str());
        return 1;
    }
    g_window = window.get();
    g_gl = gl.get();
    app::registerAllTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
