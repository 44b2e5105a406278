// The game headless: a whole campaign night against real time, the last night ("lvl" 6) run on to the
// ending as `--scene 2 --set lvl=6 --seconds 101` does, the first load of the night room (request to first
// frame), and heap allocations per frame in the night room once it has settled (counted through a replaced
// global operator new). Goals: at least 1,000 times real time, a first load within 50 ms, no allocation a
// frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/ui_module.h"
#include "game/night/cctv.h"

#include "bench/counting_allocator.h"

using hn::bench::g_allocations;

using namespace hn;

namespace {

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// An engine on the shipped assets with a fresh in-memory store holding "lvl".
struct Game {
    PrefStore prefs;
    Engine engine;
    explicit Game(int lvl) {
        app::registerAllTypes();
        Log::setStderrLevel(LogLevel::Error);
        PlayerPrefs::setStore(&prefs);
        prefs.setInt("lvl", lvl);
        std::string root = HN_SOURCE_DIR "/assets";
        engine.setAssetsRoot(root);
        Assets::setRoot(root);
        engine.setBuildTable(SceneLoader::readBuildTable(root));
    }
    ~Game() { PlayerPrefs::setStore(nullptr); }
};

void BM_HeadlessNight(benchmark::State& state) {
    const double nightSeconds = 6 * 15 + 1;  // six hours of 15 s
    for (auto _ : state) {
        Game g(1);
        g.engine.loadSceneNow(2);
        for (CCTV* tv : g.engine.findObjectsOfType<CCTV>(true)) tv->otrav = true;
        g.engine.runFor(nightSeconds);
        benchmark::DoNotOptimize(g.prefs.getInt("lvl"));
    }
    state.counters["x_real_time"] =
        benchmark::Counter(nightSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessNight)->Unit(benchmark::kMillisecond)->Iterations(3);

// The last night to the ending, as the command line runs it: load, 101 s of 1/60 s frames, the ending's load.
double lastNightToTheEnding(std::string* ended) {
    Game g(6);
    auto t0 = std::chrono::steady_clock::now();
    g.engine.loadSceneNow(2);
    g.engine.runFor(101);
    double s = seconds(t0);
    if (ended) *ended = g.engine.activeScene().name;
    return s;
}

void BM_LastNightToTheEnding(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lastNightToTheEnding(nullptr));
    state.counters["x_real_time"] =
        benchmark::Counter(101.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LastNightToTheEnding)->Unit(benchmark::kMillisecond)->Iterations(5);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The night room's first load, request to the end of its first frame.
double firstLoadOfTheNightRoom() {
    Game g(6);
    auto t0 = std::chrono::steady_clock::now();
    g.engine.loadSceneNow(2);
    g.engine.frame(1.0 / 60);
    return seconds(t0);
}

// Cold loads: each in a child forked before this process loaded anything, so no cache of the engine is warm
// (the system's file cache is). Seconds per load; empty when forking fails.
std::vector<double> coldFirstLoads(int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        int fds[2];
        if (pipe(fds) != 0) break;
        pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            double s = firstLoadOfTheNightRoom();
            ssize_t w = write(fds[1], &s, sizeof s);
            _exit(w == sizeof s ? 0 : 1);
        }
        close(fds[1]);
        double s = 0;
        bool got = read(fds[0], &s, sizeof s) == sizeof s;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) out.push_back(s);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // First, while every cache is cold: the night room's first load, request to the end of its first frame.
    const std::vector<double> firstLoads = coldFirstLoads(21);
    auto printFirstLoads = [&] {
        if (!firstLoads.empty())
            std::printf("first load of scene 2 (request to first frame, cold), %zu loads: min %.1f ms, median %.1f ms "
                        "(goal <= 50)\n",
                        firstLoads.size(), *std::min_element(firstLoads.begin(), firstLoads.end()) * 1e3,
                        median(firstLoads) * 1e3);
    };
    // `--first-load-only`: just the loads (for profiling the load).
    if (argc > 1 && std::string(argv[1]) == "--first-load-only") {
        printFirstLoads();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::vector<double> runs;
    std::string ended;
    for (int i = 0; i < 5; ++i) runs.push_back(lastNightToTheEnding(&ended));
    const double night = median(runs);
    printFirstLoads();
    std::printf("last night (\"lvl\" 6) to the ending ('%s'), median of 5: %.1f ms wall per 100 s of game, %.0fx real "
                "time (goal >= 1000x)\n",
                ended.c_str(), night / 101 * 100 * 1e3, 101 / night);

    // Steady state in the night room: settle for 5 s, then count allocations over 10 s of frames.
    {
        Game g(1);
        g.engine.loadSceneNow(2);
        for (CCTV* tv : g.engine.findObjectsOfType<CCTV>(true)) tv->otrav = true;
        g.engine.runFor(5);
        const int frames = 600;
        int framesWith = 0;
        uint64_t total = 0;
        for (int i = 0; i < frames; ++i) {
            uint64_t before = g_allocations.load();
            g.engine.frame(1.0 / 60);
            uint64_t n = g_allocations.load() - before;
            total += n;
            framesWith += n > 0;
        }
        std::printf("night room, steady state: %llu allocations in %d frames (%d frames allocated; goal 0 a frame)\n",
                    static_cast<unsigned long long>(total), frames, framesWith);
    }
    // The UI's part of a window frame in the night room (the frame built every frame, as the window does, at
    // 1280x720): the overlay appended again into a frame of its own, timed, with the graphics' kept triangles
    // and with every graphic emitting afresh (how it was before they were kept), interleaved.
    {
        Game g(1);
        g.engine.input().setScreenSize(1280, 720);
        g.engine.loadSceneNow(2);
        for (CCTV* tv : g.engine.findObjectsOfType<CCTV>(true)) tv->otrav = true;
        g.engine.module<RenderModule>().setBuildEveryFrame(true);
        UiModule& ui = g.engine.module<UiModule>();
        g.engine.runFor(5);
        const int frames = 600;
        uint64_t allocations = 0, emits = ui.meshEmits();
        for (int i = 0; i < frames; ++i) {
            uint64_t before = g_allocations.load();
            g.engine.frame(1.0 / 60);
            allocations += g_allocations.load() - before;
        }
        emits = ui.meshEmits() - emits;
        RenderFrame scratch;
        std::vector<double> kept, fresh;
        for (int i = 0; i < frames; ++i) {
            g.engine.frame(1.0 / 60);
            for (bool reuse : {true, false}) {
                scratch.uiVertices.clear();
                scratch.uiIndices.clear();
                scratch.uiBatches.clear();
                ui.setMeshReuse(reuse);
                auto t0 = std::chrono::steady_clock::now();
                ui.drawInto(scratch);
                (reuse ? kept : fresh).push_back(seconds(t0));
            }
            ui.setMeshReuse(true);
        }
        std::printf("night room UI a window frame (%zu vertices), %d frames: kept triangles min %.1f us, median %.1f us; "
                    "emitted afresh min %.1f us, median %.1f us; settled window frames: %llu graphics re-emitted, "
                    "%llu allocations in %d frames\n",
                    scratch.uiVertices.size(), frames, *std::min_element(kept.begin(), kept.end()) * 1e6,
                    median(kept) * 1e6, *std::min_element(fresh.begin(), fresh.end()) * 1e6, median(fresh) * 1e6,
                    static_cast<unsigned long long>(emits), static_cast<unsigned long long>(allocations), frames);
    }
    benchmark::Shutdown();
    return 0;
}
