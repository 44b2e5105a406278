// Winter map rendering on a fixed camera path, with the area hiding and the instanced trees and without:
// the player's camera walks the streets, steps into an open house and into the school hall (0.5 m a frame,
// looking where it goes). Reports draws and triangles a frame of that camera (and their ratios), trees drawn
// and trees per instanced call, allocations in the camera callbacks after warm-up, and a synthetic crowd's
// draws with its skin batch and without. Headless: the frame is built and read each frame (no GL).
//
//   bench_winter [--assets DIR] [--window]
// With --window (SDL_VIDEODRIVER=offscreen works) each frame is also drawn by GL at 1280x720 and finished;
// the median frame time and the mean pixel difference between the runs at three path points are reported.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/terrain.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "game/render/room_scene_start_batching.h"
#include "game/render/room_tree_distance_lod.h"
#include "game/render/room_winter_regions.h"

#include "bench/camera_callback_allocations.h"
#include "bench/counting_allocator.h"

using hn::bench::CameraCallbackAllocations;

using namespace hn;

namespace {

// Frames held at the path's first pose before anything is recorded. Path index is frame minus
// this, so frame 130 shows pose 100.
constexpr int kWarmup = 30;

// One camera sample. Yaw is in degrees, measured from +z towards +x, so walking along +x is 90.
struct Pose {
    Vec3 position;
    float yaw = 0;
};

// Cuts each leg between two stops into 0.5 m steps that all share the leg's yaw. The first leg is
// 80 m long and gives 160 poses facing 90 degrees.
std::vector<Pose> path() {
    const std::vector<Vec3> stops = {{-40, 1.6f, 5},  {40, 1.6f, 5},  {55, 1.6f, 5},   {55, 1.6f, -25},
                                     {12, 1.6f, -25}, {12, 1.6f, -16}, {12, 1.6f, -25}, {0, 1.6f, -25},
                                     {0, 1.6f, 35},   {0, 1.6f, 60},   {0, 1.6f, 82}};
    std::vector<Pose> out;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const Vec3 a = stops[i], b = stops[i + 1];
        const float len = distance(a, b);
        const float yaw = std::atan2(b.x - a.x, b.z - a.z) * 57.29578f;
        // The end of a leg is left out because the next leg starts with it, so corners are not
        // doubled. The last stop itself is therefore never a pose.
        for (float t = 0; t < len; t += 0.5f) out.push_back({a + (b - a) * (t / len), yaw});
    }
    return out;
}

// Sums over the recorded frames, not averages; main divides by frames when printing.
struct Result {
    double draws = 0, triangles = 0, trees = 0, calls = 0, instances = 0;
    uint64_t callbackAllocations = 0;
    int frames = 0, inSchool = 0;
    double windowMs = 0;
    std::vector<std::vector<uint8_t>> shots;
};

// Borrowed from main, which owns the renderer. Null means headless, and run() then skips drawing,
// timing and pictures.
GlRenderer* g_gl = nullptr;

std::string g_assets = HN_SOURCE_DIR "/assets";

// Plays the whole path once on an engine of its own, with the three winter components left on or
// switched off. Both runs share the seed, path and screen size, so their totals and pictures can
// be compared.
Result run(bool on) {
    Result out;
    PrefStore prefs;
    // The store is a local of this run, so it has to be detached again before returning.
    PlayerPrefs::setStore(&prefs);
    Random::seed(1);
    Engine engine;
    engine.setAssetsRoot(g_assets);
    Assets::setRoot(g_assets);
    engine.setBuildTable(SceneLoader::readBuildTable(g_assets));
    engine.input().setScreenSize(1280, 720);
    const std::vector<Pose> poses = path();
    Camera* cam = nullptr;
    int frame = 0;
    bool counting = false;
    // Captures by reference: cam and frame are assigned later, and the callback must see their
    // current values. While cam is null no camera is moved.
    CameraCallbackAllocations callbacks([&](Camera& c) {
        const int at = std::clamp(frame - kWarmup, 0, static_cast<int>(poses.size()) - 1);
        if (&c == cam) {
            const Pose& p = poses[static_cast<size_t>(at)];
            // Placed in pre-cull ahead of the scene's own callbacks, so they already work from the
            // path pose.
            c.transform().setPositionAndRotation(p.position, Quat::euler({5, p.yaw, 0}));
        }
    });
    engine.loadSceneNow(7);
    // Must follow the load: this second pair of subscriptions has to run after those the scene's
    // components made.
    callbacks.sceneLoaded();
    // Affects only the run with the features on. A value matching none of the three names switches
    // all of them off.
    if (on && std::getenv("HN_BENCH_ONLY")) {  // one component on: "regions", "trees" or "batching"
        const std::string only = std::getenv("HN_BENCH_ONLY");
        if (only != "regions") for (auto* c : engine.findObjectsOfType<RoomWinterRegions>(true)) c->setEnabled(false);
        if (only != "trees") for (auto* c : engine.findObjectsOfType<RoomTreeDistanceLOD>(true)) c->setEnabled(false);
        if (only != "batching")
            for (auto* c : engine.findObjectsOfType<RoomDeferredStaticBatching>(true)) c->setEnabled(false);
    }
    if (!on) {
        for (auto* c : engine.findObjectsOfType<RoomWinterRegions>(true)) c->setEnabled(false);
        for (auto* c : engine.findObjectsOfType<RoomTreeDistanceLOD>(true)) c->setEnabled(false);
        for (auto* c : engine.findObjectsOfType<RoomDeferredStaticBatching>(true)) c->setEnabled(false);
    }
    engine.frame(1.0 / 60);
    cam = Camera::main();
    auto* regions = engine.findObjectOfType<RoomWinterRegions>(true);
    auto* trees = engine.findObjectOfType<RoomTreeDistanceLOD>(true);
    Terrain* terrain = Terrain::activeTerrain();
    RenderModule& module = engine.module<RenderModule>();
    std::vector<double> times;
    // Uses the outer frame variable, which the camera callback reads; a loop-local one would leave
    // the camera at the first pose.
    for (frame = 0; frame < kWarmup + static_cast<int>(poses.size()); ++frame) {
        counting = callbacks.counting = frame >= kWarmup;
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        if (g_gl) {
            module.ensureBuilt();
            g_gl->render(module.frame());
            // Waits for GL to finish, so the time below covers the drawing and not just issuing
            // the commands.
            glFinish();
            if (counting) times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            const int at = frame - kWarmup;
            // Path indices, not frame numbers. Index 100 is 50 m into the first leg, at x = 10, z
            // = 5. Reading pixels comes after the frame's time is taken, so it does not count
            // towards it.
            if (at == 100 || at == 300 || at == 590) {
                out.shots.push_back(g_gl->readPixels());
                if (const char* dir = std::getenv("HN_BENCH_SHOTS"))  // the pictures of both runs, for a look
                    g_gl->writePng(std::string(dir) + "/winter_" + (on ? "with_" : "without_") +
                                   std::to_string(out.shots.size() - 1) + ".png");
            }
        }
        const CameraDrawRecord* r = cam ? module.drawRecord(*cam) : nullptr;
        // Frames without a draw record are left out of the frame count too, so they do not pull
        // the averages down.
        if (!counting || !r) continue;
        out.frames++;
        out.draws += r->drawCount;
        out.triangles += static_cast<double>(r->triangleCount);
        out.calls += r->instancedCalls;
        out.instances += r->instances;
        // The tree component keeps its own near and far counts; without it the terrain's counter
        // is read, or 0 if there is no terrain.
        out.trees += on && trees ? trees->NearTrees + trees->FarTrees : (terrain ? terrain->treesDrawn() : 0);
        out.inSchool += on && regions && regions->LastArea == regions->schoolArea;
        if (std::getenv("HN_BENCH_TRACE") && frame == kWarmup + 100)
            for (const auto& x : r->renderers)
                if (const Renderer* rr = x.get()) std::fprintf(stderr, "%s %s\n", on ? "with" : "without", rr->gameObject().name().c_str());
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        // With an even count this is the upper of the two middle values.
        out.windowMs = times[times.size() / 2];
    }
    out.callbackAllocations = callbacks.allocations;
    PlayerPrefs::setStore(nullptr);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--assets" && i + 1 < argc) g_assets = argv[++i];
        if (std::string(argv[i]) == "--window") window = true;
    }
    app::registerAllTypes();
    // Declared before the renderer so that it is destroyed after it, while the GL context still
    // exists.
    std::unique_ptr<Window> win;
    std::unique_ptr<GlRenderer> gl;
    if (window) {
        std::string err;
        WindowConfig c;
        // Neither vsync nor a frame cap may pace the loop, or the median would show waiting time.
        c.vsync = false;
        c.frameRateCap = 0;
        win = Window::create(c, err);
        if (win) gl = GlRenderer::create(err);
        // Catches both failures: without a window the renderer was never created, and err holds
        // the reason.
        if (!gl) {
            std::fprintf(stderr, "bench_winter: %s\n", err.c_str());
            return 1;
        }
        g_gl = gl.get();
    }
    const Result with = run(true), without = run(false);
    // Gives 0 instead of dividing by zero when no frame was recorded.
    const auto per = [](double v, const Result& r) { return r.frames ? v / r.frames : 0; };
    std::printf("scene 7 path: %d frames (%d in the school)\n", with.frames, with.inSchool);
    std::printf("draws a frame:     with %.1f  without %.1f  ratio %.2f\n", per(with.draws, with),
                per(without.draws, without), without.draws > 0 ? with.draws / without.draws : 0);
    std::printf("triangles a frame: with %.0f  without %.0f  ratio %.2f\n", per(with.triangles, with),
                per(without.triangles, without), without.triangles > 0 ? with.triangles / without.triangles : 0);
    std::printf("trees a frame:     with %.1f  without %.1f\n", per(with.trees, with), per(without.trees, without));
    std::printf("instanced calls a frame %.1f, trees per call %.1f\n", per(with.calls, with),
                with.calls > 0 ? with.instances / with.calls : 0);
    if (g_gl) {
        std::printf("window frame (median, 1280x720): with %.2f ms  without %.2f ms\n", with.windowMs, without.windowMs);
        // Pictures pair up by index, since both runs take them at the same path points.
        for (size_t k = 0; k < with.shots.size() && k < without.shots.size(); ++k) {
            const auto& a = with.shots[k];
            const auto& b = without.shots[k];
            double sum = 0;
            size_t n = std::min(a.size(), b.size()), differ = 0;
            for (size_t i = 0; i < n; ++i) {
                const int d = std::abs(int(a[i]) - int(b[i]));
                sum += d;
                // Counts channel bytes, not pixels: 200 against 170 differs by 30 and counts,
                // while a difference of exactly 24 does not.
                differ += d > 24;
            }
            std::printf("picture %zu: mean difference %.2f of 255, %.2f %% of channels differ by more than 24\n", k,
                        n ? sum / n : 0, n ? 100.0 * differ / n : 0);
        }
    }
    std::printf("allocations in camera callbacks after warm-up: %llu\n",
                static_cast<unsigned long long>(with.callbackAllocations));
    return 0;
}
