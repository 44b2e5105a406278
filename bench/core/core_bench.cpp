// Engine overhead: component steps against plain virtual calls, routines, scene loading.

#include <benchmark/benchmark.h>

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

// Prints the engine/plain ratio after the table (goal: at most 1.3).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto time = [](auto fn) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    auto v = makePlain();
    Engine e;
    for (int i = 0; i < kCount; ++i) e.createObject("t")->addComponent<Tick>();
    e.frame(1.0 / 60);
    const int reps = 2000;
    double plain = time([&] {
        for (int r = 0; r < reps; ++r)
            for (auto& p : v) p->update();
    });
    double engine = time([&] {
        for (int r = 0; r < reps; ++r) e.frame(1.0 / 60);
    });
    std::printf("engine frame / plain virtual loop (10,000 components): %.2f (goal <= 1.3)\n", engine / plain);
    benchmark::Shutdown();
    return 0;
}
