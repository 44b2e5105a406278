// Frame time of the GL backend under SDL's offscreen driver (Mesa's software rasteriser here): a lit
// 500-cube room with fog, a glass pane and UI text at 1280x720. Report the median of the repetitions.
// The same frame is built every iteration, so copying repeated frames is off: this measures drawing.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "tests/engine/backend/test_scene.h"

namespace {

using namespace hn;

void BM_Frame(benchmark::State& state) {
    const int width = 1280, height = 720;
    auto gl = testing::OffscreenGl::open(width, height);
    if (!gl) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    testing::DemoScene scene;
    std::string error;
    if (!scene.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gl.renderer->setFrameReuse(false);
    RenderFrame frame;
    auto cubes = static_cast<int>(state.range(0));
    scene.build(frame, width, height, cubes);
    gl.renderer->render(frame);  // first frame uploads
    glFinish();
    for (auto _ : state) {
        scene.build(frame, width, height, cubes);
        gl.renderer->render(frame);
        gl.window->swap();
        // The rasteriser runs behind the API; wait so each iteration is one whole frame.
        glFinish();
    }
    state.counters["draws"] = gl.renderer->stats().drawCalls;
}
BENCHMARK(BM_Frame)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
