// Engine overhead: component steps against plain virtual calls, routines, teardown, scene loading. After
// the table it prints the goals' ratios: engine frame / plain loop for 10,000 components (measured
// interleaved over many repetitions, median; goal <= 1.3), 100,000 / 10,000 looping routines (goal <= 12),
// tearing down 30,000 / 1,000 objects with a routine each (goal <= 40), and 10,000 routines a frame
// (goal <= 0.5 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/reflect.h"

using namespace hn;

namespace {

constexpr int kCount = 10000;

class Tick : public Component {
public:
    int n = 0;
    Ref<Tick> other;
    void update() override { ++n; }
    static void reflect(Reflect<Tick>& r) { r.field("n", &Tick::n).field("other", &Tick::other); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
// Two implementations so the compiler cannot turn the loop into direct calls, and the same footprint as a
// component so both loops touch the same amount of memory.
struct Plain : PlainBase {
    int n = 0;
    char pad[48];
    void update() override { ++n; }
};
struct Plain2 : PlainBase {
    int n = 0;
    char pad[48];
    void update() override { n += 2; }
};
std::vector<std::unique_ptr<PlainBase>> makePlain() {
    std::vector<std::unique_ptr<PlainBase>> v;
    for (int i = 0; i < kCount; ++i) {
        if (i % 97 == 0) v.push_back(std::make_unique<Plain2>());
        else v.push_back(std::make_unique<Plain>());
    }
    return v;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    auto v = makePlain();
    for (auto _ : state) {
        for (auto& p : v) p->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

// The whole frame (input, time, every phase) with 10,000 components that step.
void BM_EngineFrame10kComponents(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < kCount; ++i) e.createObject("t")->addComponent<Tick>();
    e.frame(1.0 / 60);
    for (auto _ : state) {
        e.frame(1.0 / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineFrame10kComponents);

class Sleeper : public Component {
public:
    Routine Loop() {
        while (true) co_await WaitForSeconds(0.05);
    }
};

// `count` objects, each looping 0.05 s waits: about a third resume in each frame of 1/60 s.
struct SleepingEngine {
    Engine e;
    explicit SleepingEngine(int count) {
        for (int i = 0; i < count; ++i) {
            auto* s = e.createObject("s")->addComponent<Sleeper>();
            s->startRoutine(s->Loop());
        }
        for (int i = 0; i < 10; ++i) e.frame(1.0 / 60);
    }
};

void BM_RoutinesWaitingAndResuming(benchmark::State& state) {
    SleepingEngine s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.e.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesWaitingAndResuming)->Arg(kCount)->Arg(10 * kCount);

// Destroying `count` root objects that each run a routine, in one frame.
double teardown(int count) {
    Engine e;
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* o = e.createObject("s");
        auto* s = o->addComponent<Sleeper>();
        s->startRoutine(s->Loop());
        objects.push_back(o);
    }
    e.frame(1.0 / 60);
    auto t0 = std::chrono::steady_clock::now();
    for (GameObject* o : objects) e.destroy(o);
    e.frame(1.0 / 60);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Destroying the `count` children of one parent, each on its own, in one frame.
double teardownChildren(int count) {
    Engine e;
    GameObject* parent = e.createObject("parent");
    std::vector<GameObject*> children;
    for (int i = 0; i < count; ++i) {
        GameObject* o = e.createObject("c", &parent->transform());
        auto* s = o->addComponent<Sleeper>();
        s->startRoutine(s->Loop());
        children.push_back(o);
    }
    e.frame(1.0 / 60);
    auto t0 = std::chrono::steady_clock::now();
    for (GameObject* o : children) e.destroy(o);
    e.frame(1.0 / 60);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TeardownObjectsWithRoutines(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(teardown(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TeardownObjectsWithRoutines)->Arg(1000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadScene1000Objects(benchmark::State& state) {
    Reflection::add<Tick>("Tick");
    auto dir = std::filesystem::temp_directory_path() / "hn_bench_scene";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"id", "o" + std::to_string(i)},
                           {"name", "Obj" + std::to_string(i)},
                           {"transform", {{"position", {i, 0, 0}}}},
                           {"components", {{{"type", "Tick"}, {"n", i}, {"other", "#o" + std::to_string((i + 1) % 1000)}}}}});
    std::ofstream(dir / "scenes/big.json") << nlohmann::json{{"name", "Big"}, {"objects", objects}}.dump();
    Engine e;
    e.setAssetsRoot(dir.string());
    e.setBuildTable({"scenes/big.json"});
    for (auto _ : state) e.loadSceneNow(0);
    state.SetItemsProcessed(state.iterations() * 1000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Component step: the two loops take turns, 201 rounds of 50 frames each; the median round ratio.
    {
        auto v = makePlain();
        Engine e;
        for (int i = 0; i < kCount; ++i) e.createObject("t")->addComponent<Tick>();
        for (int i = 0; i < 50; ++i) e.frame(1.0 / 60);
        std::vector<double> ratios;
        for (int round = 0; round < 201; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int r = 0; r < 50; ++r) {
                for (auto& p : v) p->update();
                benchmark::ClobberMemory();
            }
            double plain = seconds(t0);
            t0 = std::chrono::steady_clock::now();
            for (int r = 0; r < 50; ++r) e.frame(1.0 / 60);
            ratios.push_back(seconds(t0) / plain);
        }
        std::printf("engine frame / plain virtual loop (10,000 components), median of 201 interleaved rounds: %.2f "
                    "(goal <= 1.3)\n",
                    median(ratios));
    }
    // Routines: mean frame time of 10,000 and of 100,000 looping 0.05 s waits (every third frame resumes
    // them all, so a median would read an idle frame), median of 5 runs of 300 frames.
    {
        auto frameTime = [](int count) {
            SleepingEngine s(count);
            std::vector<double> runs;
            for (int r = 0; r < 5; ++r) {
                auto t0 = std::chrono::steady_clock::now();
                for (int i = 0; i < 300; ++i) s.e.frame(1.0 / 60);
                runs.push_back(seconds(t0) / 300);
            }
            return median(runs);
        };
        double small = frameTime(kCount), large = frameTime(10 * kCount);
        std::printf("routines: 10,000 looping 0.05 s waits %.3f ms a frame (goal <= 0.5); 100,000: %.3f ms, x%.1f "
                    "(goal <= 12)\n",
                    small * 1e3, large * 1e3, large / small);
    }
    // Teardown: median of 5 of 1,000 and of 30,000 objects with a routine each.
    {
        std::vector<double> a, b;
        for (int i = 0; i < 5; ++i) a.push_back(teardown(1000)), b.push_back(teardown(30000));
        double small = median(a), large = median(b);
        std::printf("teardown with routines: 1,000 objects %.2f ms, 30,000 objects %.2f ms, x%.1f (goal <= 40)\n",
                    small * 1e3, large * 1e3, large / small);
    }
    // The same as children of one parent.
    {
        std::vector<double> a, b;
        for (int i = 0; i < 5; ++i) a.push_back(teardownChildren(1000)), b.push_back(teardownChildren(30000));
        double small = median(a), large = median(b);
        std::printf("teardown of one parent's children: 1,000 %.2f ms, 30,000 %.2f ms, x%.1f (goal <= 40)\n",
                    small * 1e3, large * 1e3, large / small);
    }
    benchmark::Shutdown();
    return 0;
}
