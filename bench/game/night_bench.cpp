// A whole campaign night simulated headless (12 to 6 o'clock, the walking enemy held), against real time.

#include <benchmark/benchmark.h>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "game/night/cctv.h"

using namespace hn;

namespace {

void BM_HeadlessNight(benchmark::State& state) {
    app::registerAllTypes();
    Log::setStderrLevel(LogLevel::Error);
    const double nightSeconds = 6 * 15 + 1;  // six hours of 15 s
    for (auto _ : state) {
        PrefStore prefs;
        PlayerPrefs::setStore(&prefs);
        prefs.setInt("lvl", 6);
        Engine engine;
        std::string root = HN_SOURCE_DIR "/assets";
        engine.setAssetsRoot(root);
        Assets::setRoot(root);
        engine.setBuildTable(SceneLoader::readBuildTable(root));
        engine.loadSceneNow(2);
        for (CCTV* tv : engine.findObjectsOfType<CCTV>(true)) tv->otrav = true;
        engine.runFor(nightSeconds);
        benchmark::DoNotOptimize(prefs.getInt("lvl"));
        PlayerPrefs::setStore(nullptr);
    }
    state.counters["night_s"] = nightSeconds;
    state.counters["x_real_time"] =
        benchmark::Counter(nightSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessNight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
