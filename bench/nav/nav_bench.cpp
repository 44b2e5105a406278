// Navmesh bake of a 50 x 50 m level with 30 box obstacles, path queries on it, and one crowd step of
// 100 agents walking across it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_builder.h"

namespace {

using namespace hn;

// Small fixed-seed generator so every run bakes the same level.
struct Lcg {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

NavGeometry level() {
    NavGeometry g;
    g.addPlane({0, 0, 0}, 50, 50);
    Lcg rng;
    // A 6 x 5 grid of boxes, each jittered, sized and turned at random.
    for (int i = 0; i < 30; ++i) {
        const float cx = -20.0f + 8.0f * static_cast<float>(i % 6) + rng.range(-1.5f, 1.5f);
        const float cz = -18.0f + 9.0f * static_cast<float>(i / 6) + rng.range(-1.5f, 1.5f);
        const Vec3 half{rng.range(0.5f, 2.0f), rng.range(0.5f, 1.5f), rng.range(0.5f, 2.0f)};
        g.addBox({cx, half.y, cz}, half, Quat::euler({0, rng.range(0, 90), 0}));
    }
    return g;
}

const NavMesh& sharedMesh() {
    static const NavMesh mesh = NavMeshBuilder::build(level());
    return mesh;
}

Vec3 randomPoint(const NavMesh& mesh, Lcg& rng) {
    for (;;) {
        if (auto p = mesh.closestPoint({rng.range(-23, 23), 0, rng.range(-23, 23)}, 0.5f)) return *p;
    }
}

void BM_BuildLevel(benchmark::State& state) {
    const NavGeometry g = level();
    for (auto _ : state) {
        NavMesh mesh = NavMeshBuilder::build(g);
        if (!mesh.valid()) state.SkipWithError("bake failed");
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_FindPathAcross(benchmark::State& state) {
    const NavMesh& mesh = sharedMesh();
    Lcg rng;
    std::vector<std::pair<Vec3, Vec3>> pairs;
    for (int i = 0; i < 64; ++i) pairs.emplace_back(randomPoint(mesh, rng), randomPoint(mesh, rng));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(mesh.findPath(a, b));
    }
}
BENCHMARK(BM_FindPathAcross)->Unit(benchmark::kMicrosecond);

void BM_Crowd100Step(benchmark::State& state) {
    const NavMesh& mesh = sharedMesh();
    NavCrowd crowd(mesh, 128);
    Lcg rng;
    std::vector<int> ids;
    for (int i = 0; i < 100; ++i) {
        const int id = crowd.addAgent(randomPoint(mesh, rng));
        while (!crowd.setDestination(id, randomPoint(mesh, rng))) {
        }
        ids.push_back(id);
    }
    for (int i = 0; i < 30; ++i) crowd.update(1.0f / 30.0f);  // get everyone under way
    for (auto _ : state) {
        crowd.update(1.0f / 30.0f);
        // Keep the whole crowd walking: whoever arrived gets a new goal.
        for (int id : ids)
            if (!crowd.hasPath(id)) crowd.setDestination(id, randomPoint(mesh, rng));
    }
}
BENCHMARK(BM_Crowd100Step)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
