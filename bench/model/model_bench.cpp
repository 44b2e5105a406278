// Skinned characters and terrain trees in the window at 1280x720 under SDL's offscreen driver (Mesa's
// software rasteriser here): whole engine frames (animation, culling, skinning matrices) plus GL drawing,
// finished on the GPU. Frames are drawn in full (no copy of a repeated picture). Reports the median.
//   BM_SkinnedCrowd: 50 characters of about 2,000 vertices and 20 bones each, every bone animated.
//   BM_TerrainTrees: a 400 m terrain with 2,000 trees (an LOD group: 1,000-triangle near level, a
//                    12-triangle far one), the camera looking across it, tree distance 150 m.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim.h"
#include "engine/core/engine.h"
#include "engine/model/model.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/register_render.h"
#include "engine/render/render_module.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/scene/assets.h"
#include "tests/engine/backend/test_scene.h"

namespace {

using namespace hn;

constexpr int kW = 1280, kH = 720;

/// A tube 1.8 m tall of `rings` x `sides` vertices, skinned along its height to a chain of `bones` bones.
std::shared_ptr<Mesh> tube(int rings, int sides, int bones) {
    std::vector<Vec3> pos, nrm;
    std::vector<BoneWeight> w;
    std::vector<uint32_t> idx;
    for (int r = 0; r < rings; ++r) {
        // Dividing by rings - 1 puts the last ring at exactly 1.8, so at least two rings are
        // needed.
        float y = 1.8f * static_cast<float>(r) / static_cast<float>(rings - 1);
        // b is the ring's height measured in bones. With 100 rings and 20 bones, ring 50 gives 50
        // / 99 * 19 = 9.6, so it follows bone 9 with weight 0.4 and bone 10 with weight 0.6.
        float b = y / 1.8f * static_cast<float>(bones - 1);
        // The top ring lands on b = bones - 1. The clamp gives it the last pair of bones with f =
        // 1, so b0 + 1 stays a valid index; this needs at least two bones.
        int b0 = std::min(static_cast<int>(b), bones - 2);
        float f = b - static_cast<float>(b0);
        for (int s = 0; s < sides; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            pos.push_back({0.25f * std::cos(a), y, 0.25f * std::sin(a)});
            nrm.push_back({std::cos(a), 0, std::sin(a)});
            BoneWeight bw;
            bw.boneIndex[0] = static_cast<uint16_t>(b0);
            bw.boneIndex[1] = static_cast<uint16_t>(b0 + 1);
            bw.weight[0] = 1 - f;
            bw.weight[1] = f;
            w.push_back(bw);
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // The modulo joins the last side back to the first without a doubled seam column: with
            // 20 sides, s = 19 pairs vertex 19 of the ring with vertex 0. c and d are the same
            // columns one ring higher, which is why the outer loop stops a ring early.
            auto a = static_cast<uint32_t>(r * sides + s),
                 b = static_cast<uint32_t>(r * sides + (s + 1) % sides);
            auto c = a + static_cast<uint32_t>(sides), d = b + static_cast<uint32_t>(sides);
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    auto m = std::make_shared<Mesh>();
    m->setVertices(std::move(pos));
    m->setNormals(std::move(nrm));
    m->setBoneWeights(std::move(w));
    m->setTriangles(std::move(idx));
    std::vector<Mat4> poses;
    // Bone i rests at height 1.8 * i / (bones - 1), so its bind pose is the inverse, a shift down
    // by that much. BM_SkinnedCrowd spaces its bone objects the same way; changing only one of the
    // two would deform the tube even at rest.
    for (int i = 0; i < bones; ++i)
        poses.push_back(
            Mat4::trs({0, -1.8f * static_cast<float>(i) / static_cast<float>(bones - 1), 0}, {}, {1, 1, 1}));
    m->setBindposes(std::move(poses));
    return m;
}

// Both benchmarks declare this before their Engine, so the engine is destroyed while the GL
// context still exists. Opening can fail, so gl is tested before its renderer is used.
struct Gl {
    testing::OffscreenGl gl;
    Gl() : gl(testing::OffscreenGl::open(kW, kH)) {}
};

void run(benchmark::State& state, Engine& engine, GlRenderer& gl) {
    for (int i = 0; i < 20; ++i) {  // uploads and shader builds first
        engine.frame(1.0 / 60);
        gl.render(engine.module<RenderModule>().frame());
        glFinish();
    }
    std::vector<double> times;
    for (auto _ : state) {
        // glFinish blocks until the GPU work is complete, so the interval covers the drawing
        // itself and not just the submitting of commands. The sample is stored after the clock is
        // read, which keeps vector growth out of the time.
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        gl.render(engine.module<RenderModule>().frame());
        glFinish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        times.push_back(s);
        // Both benchmarks are registered with UseManualTime, so this value is the time the library
        // reports, and each iteration has to set it.
        state.SetIterationTime(s);
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle samples: index 30 of 60 for the
    // crowd, 15 of 30 for the trees.
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
    state.counters["draws"] = gl.stats().drawCalls;
}

void setup(Engine& engine) {
    registerRenderTypes();
    registerAnimTypes();
    registerModelTypes();
    engine.input().setScreenSize(kW, kH);
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setLocalRotation(Quat::euler({50, 30, 0}));
    sun->addComponent<Light>()->type = LightType::Directional;
}

void BM_SkinnedCrowd(benchmark::State& state) {
    Gl w;
    if (!w.gl) return state.SkipWithError(w.gl.error.c_str());
    w.gl.renderer->setFrameReuse(false);
    Engine engine;
    setup(engine);
    const int bones = 20;
    auto mesh = tube(100, 20, bones);  // 2,000 vertices
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "sway";
    clip->loop = true;
    clip->length = 1;
    std::string path;
    for (int b = 0; b < bones; ++b) {
        // Track paths start below the character, which holds the Animator, and grow by one level
        // per bone: B0, B0/B1, B0/B1/B2. They have to match the names and nesting of the bone
        // objects built below.
        path += (b ? "/B" : "B") + std::to_string(b);
        std::vector<std::vector<float>> keys;
        // Five keys from 0 to 1 turn the bone about z by 0, 6, 0, -6 and 0, so the loop closes
        // without a jump. The turns add up along the chain: at 0.25 the twentieth bone is tilted
        // by 120 in total.
        for (int k = 0; k <= 4; ++k) {
            Quat q = Quat::euler({0, 0, 6 * std::sin(k * kPi / 2)});
            keys.push_back({k * 0.25f, q.x, q.y, q.z, q.w});
        }
        clip->addTrack(path, "quaternion", keys);
    }
    Assets::put<AnimationClip>("sway", clip);
    std::string err;
    auto ctrl = AnimatorController::fromJson(
        nlohmann::json::parse(R"({"states": [{"name": "Sway", "clip": "sway"}]})"), "crowd", err);
    for (int i = 0; i < 50; ++i) {
        GameObject* c = engine.createObject("Character" + std::to_string(i));
        c->transform().setLocalPosition(
            {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) * 1.2f});
        std::vector<Ref<Transform>> chain;
        Transform* parent = &c->transform();
        for (int b = 0; b < bones; ++b) {
            GameObject* bone = engine.createObject("B" + std::to_string(b), parent);
            bone->transform().setLocalPosition({0, b ? 1.8f / (bones - 1) : 0, 0});
            // The order matters: the mesh's weights and bind poses refer to bones by their index
            // in this list.
            chain.push_back(&bone->transform());
            parent = &bone->transform();
        }
        auto* skin = engine.createObject("Body", &c->transform())->addComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        skin->bones = chain;
        skin->rootBone = chain[0];
        skin->setSharedMaterial(Assets::load<MaterialAsset>("mat:#b0a090"));
        auto* a = c->addComponent<Animator>();
        a->setRuntimeAnimatorController(ctrl);
    }
    GameObject* cam = engine.createObject("Camera");
    cam->transform().setLocalPosition({0, 1.5f, -9});
    cam->addComponent<Camera>();
    run(state, engine, *w.gl.renderer);
}
BENCHMARK(BM_SkinnedCrowd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_TerrainTrees(benchmark::State& state) {
    Gl w;
    if (!w.gl) return state.SkipWithError(w.gl.error.c_str());
    w.gl.renderer->setFrameReuse(false);
    Engine engine;
    setup(engine);
    std::string err;
    auto data = TerrainData::fromJson(
        nlohmann::json::parse(
            R"({"size": [400, 20, 400], "heightmapResolution": 129, "hills": {"seed": 5, "height": 0.6},
                                  "treePrototypes": [{"prefab": "#tree"}], "scatter": {"count": 2000, "seed": 9}})"),
        "terrains/bench.json", err);
    if (!data) return state.SkipWithError(err.c_str());
    // The scene's Terrain names its data by this key, so the asset is put in place before the
    // scene is loaded.
    Assets::put<TerrainData>("terrains/bench.json", data);
    const std::string path = "/tmp/hn_terrain_bench_scene.json";
    {
        // The enclosing block closes the stream, which flushes the file before loadSceneFileNow
        // reads it.
        std::ofstream out(path);
        // The ids tie the pieces together: the prototype's prefab #tree is this template, and the
        // LOD levels pick its children by #near and #far. Both children share one position and
        // scale, so a tree keeps its place when the level changes.
        out << R"({"templates": [{"id": "tree", "name": "Tree", "components": [{"type": "LODGroup", "size": 6,
                    "lods": [{"screenRelativeTransitionHeight": 0.08, "renderers": ["#near"]},
                             {"screenRelativeTransitionHeight": 0.002, "renderers": ["#far"]}]}],
                   "children": [
                     {"id": "near", "name": "Near", "transform": {"position": [0, 3, 0], "scale": [2, 6, 2]},
                      "components": [{"type": "MeshFilter", "mesh": "prim:sphere"},
                                     {"type": "MeshRenderer", "materials": ["mat:#2f5f35"]}]},
                     {"id": "far", "name": "Far", "transform": {"position": [0, 3, 0], "scale": [2, 6, 2]},
                      "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                                     {"type": "MeshRenderer", "materials": ["mat:#2f5f35"]}]}]}],
                 "objects": [{"name": "Ground", "components": [{"type": "Terrain", "terrainData": "terrains/bench.json",
                                                                "treeDistance": 150}]},
                             {"name": "Camera", "transform": {"position": [200, 25, -5], "rotation": [15, 0, 0]},
                              "components": [{"type": "Camera", "farClipPlane": 500}]},
                             {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
                              "components": [{"type": "Light", "lightType": "Directional"}]}]})";
    }
    if (!engine.loadSceneFileNow(path, 0)) return state.SkipWithError("the scene did not load");
    run(state, engine, *w.gl.renderer);
    // Read after the timed loop, so it describes the last frame.
    if (auto* t = Terrain::activeTerrain()) state.counters["trees"] = t->treesDrawn();
}
BENCHMARK(BM_TerrainTrees)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
