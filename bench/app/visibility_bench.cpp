// Per-camera visibility and school render chunks on a fixed camera path, with the components and without:
//   scene 1: 600 frames walking the school's floor (a path laid on a 1 m lattice at eye height, stepping only
//            between places that see each other), the player's camera moved there before each render;
//   scene 2: 600 frames of the night seat turning through its views (and 100 at the television).
// Reports draws and triangles a frame of that camera (and their ratio), CPU frame time (engine frame with
// the frame built), the share of frames with status Applied, the chunk cache's hit rate and highest bytes
// against its budget, the worst frame that built a combined mesh against the median frame, allocations in
// the camera callbacks after warm-up, and, in the window (1280x720, SDL_VIDEODRIVER=offscreen), the frame
// time with GL and how many pixels differ between the two runs at three points of the path.
//
//   bench_visibility [--scene 1|2] [--headless] [--size WxH] [--rounds N] [--assets DIR] [--shots DIR]
// HN_BENCH_STILL=1 holds the characters still for the picture comparison; HN_BENCH_SHOT=N moves the first
// picture to path frame N; HN_BENCH_NOCHUNKS=1 runs the "with" pass with the visibility alone; HN_BENCH_TRACE=1 lists, at the first
// picture, the renderers hidden or swapped in view and what each pass drew.
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/field_path.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_render_chunks.h"
#include "game/render/room_school_visibility.h"
#include "tools/bake/visibility_baker.h"

#include "bench/camera_callback_allocations.h"
#include "bench/counting_allocator.h"

using hn::bench::CameraCallbackAllocations;

using namespace hn;

namespace {

constexpr int kFrames = 600;
constexpr int kWarmup = 60;

struct Pose {
    Vec3 position;
    float yaw = 0;
};

// A walk over the free places of the school's first floor, at 6 m/s, looking where it goes.
std::vector<Pose> schoolPath(const RoomSchoolVisibility& vis) {
    std::vector<bake::Box> boxes;
    Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const auto& b : vis.blockers)
        if (const MeshRenderer* r = b.get()) {
            boxes.push_back(bake::boxOf(*r));
            lo = vmin(lo, boxes.back().worldLo);
            hi = vmax(hi, boxes.back().worldHi);
        }
    bake::Occluders occ(boxes);
    const float eye = 1.6f;
    std::vector<Vec3> free;
    for (float z = std::floor(lo.z) + 0.5f; z < hi.z; z += 1)
        for (float x = std::floor(lo.x) + 0.5f; x < hi.x; x += 1) {
            Vec3 p{x, eye, z};
            // Inside the building: something above and below.
            if (!occ.inside(p) && occ.blocked(p, p + Vec3{0, 20, 0}, nullptr) &&
                occ.blocked(p, p - Vec3{0, 20, 0}, nullptr))
                free.push_back(p);
        }
    std::vector<Pose> path;
    if (free.empty()) return path;
    std::vector<bool> used(free.size(), false);
    size_t at = 0;
    used[0] = true;
    std::vector<Vec3> stops{free[0]};
    for (size_t n = 1; n < free.size() && stops.size() < 400; ++n) {
        size_t best = free.size();
        float bestD = 1e30f;
        for (size_t i = 0; i < free.size(); ++i) {
            if (used[i]) continue;
            float d = distance(free[i], free[at]);
            if (d < bestD && d < 6 && !occ.blocked(free[at], free[i], nullptr)) bestD = d, best = i;
        }
        if (best == free.size()) break;
        used[best] = true;
        at = best;
        stops.push_back(free[best]);
    }
    const float step = 0.1f;  // metres a frame
    for (size_t i = 0; i + 1 < stops.size() && static_cast<int>(path.size()) < kFrames; ++i) {
        Vec3 a = stops[i], b = stops[i + 1];
        float len = distance(a, b);
        float yaw = std::atan2(b.x - a.x, b.z - a.z) * 57.29578f;
        for (float t = 0; t < len && static_cast<int>(path.size()) < kFrames; t += step)
            path.push_back({a + (b - a) * (t / len), yaw});
    }
    while (!path.empty() && static_cast<int>(path.size()) < kFrames) path.push_back(path.back());
    return path;
}

// The night seat turning through its views, then at the television.
std::vector<Pose> seatPath() {
    std::vector<Pose> path;
    for (int i = 0; i < kFrames; ++i) {
        bool tv = i >= 500;
        path.push_back({tv ? Vec3{0, 1.12f, 1.25f} : Vec3{0, 1.25f, 0}, tv ? 0.0f : 360.0f * i / 500.0f});
    }
    return path;
}

struct Run {
    double glDraws = 0, glUploads = 0;  // GL draw calls (meshes and UI) and mesh and texture uploads, summed
    double draws = 0, triangles = 0, cpuMs = 0, windowMs = 0, submitMs = 0, threadMs = 0;
    std::vector<std::vector<uint8_t>> small;  // every measured frame, 8x8 blocks averaged
    int applied = 0, frames = 0;
    int64_t hits = 0, candidates = 0, peakBytes = 0, budget = 0;
    double worstBuildMs = 0, medianMs = 0;
    uint64_t callbackAllocations = 0;
    std::vector<std::vector<uint8_t>> shots;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string g_assets = HN_SOURCE_DIR "/assets";
std::string g_shots;
int g_width = 1280, g_height = 720;

// CPU time of the calling thread: the main thread's own work, without the rasteriser's threads it waits for.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
int traceFrame() { return kWarmup + (std::getenv("HN_BENCH_SHOT") ? std::atoi(std::getenv("HN_BENCH_SHOT")) : 100); }  // folder for the pictures at the three path points, when given

Run run(int scene, bool on, GlRenderer* gl, bool pictures) {
    Run out;
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    prefs.setInt("lvl", 2);
    Random::seed(1);  // both runs draw the same numbers
    Engine engine;
    std::string root = g_assets;
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.setBuildTable(SceneLoader::readBuildTable(root));
    engine.input().setScreenSize(g_width, g_height);

    std::vector<Pose> path;
    Camera* cam = nullptr;
    int frame = 0;
    // Placed before the components' callbacks run, so they see the camera where the path puts it.
    CameraCallbackAllocations callbacks([&](Camera& c) {
        const int at = std::max(0, frame - kWarmup);  // the warm-up frames stand at the path's start
        if (&c == cam && at < static_cast<int>(path.size())) {
            const Pose& p = path[static_cast<size_t>(at)];
            c.transform().setPositionAndRotation(p.position, Quat::euler({scene == 1 ? 5.0f : 10.0f, p.yaw, 0}));
        }
    });
    engine.loadSceneNow(scene);
    callbacks.sceneLoaded([&](Camera& c) {
        if (std::getenv("HN_BENCH_TRACE") && on && frame == traceFrame() && &c == cam) {
            auto* v = engine.findObjectOfType<RoomSchoolVisibility>(true);
            auto planes = GeometryUtility::calculateFrustumPlanes(c);
            if (v)
                for (auto& r : v->changed())
                    if (r.get() && GeometryUtility::testPlanesAABB(planes, r.get()->bounds()))
                        std::fprintf(stderr, "hidden in view: %s\n", objectPath(r.get()->gameObject()).c_str());
            if (auto* ch = engine.findObjectOfType<RoomSchoolRenderChunks>(true))
                for (auto& r : ch->suppressed())
                    if (r.get() && GeometryUtility::testPlanesAABB(planes, r.get()->bounds()))
                        std::fprintf(stderr, "suppressed in view: %s\n", objectPath(r.get()->gameObject()).c_str());
            std::fprintf(stderr, "camera at %f %f %f\n", c.transform().position().x, c.transform().position().y, c.transform().position().z);
        }
    });

    auto* vis = engine.findObjectOfType<RoomSchoolVisibility>(true);
    auto* chunks = engine.findObjectOfType<RoomSchoolRenderChunks>(true);
    if (scene == 1) {
        engine.frame(1.0 / 60);  // the level manager switches its stage's rig on at start
        cam = Camera::main();
        if (!cam && Camera::allCamerasCount() > 0) cam = Camera::allCameras()[0];
        if (vis) path = schoolPath(*vis);
    } else {
        if (GameObject* o = engine.find("Seat/RoomCamera")) cam = o->getComponent<Camera>();
        path = seatPath();
    }
    if (!on) {
        for (auto* c : engine.findObjectsOfType<RoomSchoolVisibility>(true)) c->setEnabled(false);
        for (auto* c : engine.findObjectsOfType<RoomSchoolRenderChunks>(true)) c->setEnabled(false);
        for (auto* c : engine.findObjectsOfType<RoomFixedCameraVisibility>(true)) c->setEnabled(false);
    }
    if (std::getenv("HN_BENCH_NOCHUNKS"))
        for (auto* c : engine.findObjectsOfType<RoomSchoolRenderChunks>(true)) c->setEnabled(false);
    if (!cam || path.empty()) {
        std::fprintf(stderr, "scene %d: %s\n", scene, cam ? "no path" : "no camera");
        std::exit(1);
    }
    auto& module = engine.module<RenderModule>();
    std::vector<double> cpu, window, submit, thread, buildFrames;
    int shotsAt[3] = {kWarmup + 100, kWarmup + 300, kWarmup + 500};
    if (const char* f = std::getenv("HN_BENCH_SHOT")) shotsAt[0] = kWarmup + std::atoi(f);  // another first picture
    for (frame = 0; frame < kWarmup + kFrames; ++frame) {
        callbacks.counting = frame >= kWarmup;
        // HN_BENCH_STILL=1 stops the clock from the start (characters hold still), so the two runs' pictures
        // differ only by what the components change.
        if (frame == 0 && std::getenv("HN_BENCH_STILL")) Time::setTimeScale(0);
        double before = chunks ? chunks->PreparationMilliseconds : 0;
        const double c0 = threadMs();
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        module.ensureBuilt();
        auto t1 = std::chrono::steady_clock::now();
        auto ts = t1;
        if (gl) {
            gl->render(module.frame());
            ts = std::chrono::steady_clock::now();  // the GL commands are issued; the rasteriser is not done
            glFinish();
        }
        auto t2 = std::chrono::steady_clock::now();
        const double c2 = threadMs();
        double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (chunks && chunks->PreparationMilliseconds > before) buildFrames.push_back(ms);
        if (frame < kWarmup) continue;
        cpu.push_back(ms);
        window.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        submit.push_back(std::chrono::duration<double, std::milli>(ts - t0).count());
        thread.push_back(c2 - c0);
        if (gl) {
            out.glDraws += gl->stats().drawCalls;
            out.glUploads += gl->stats().meshUploads + gl->stats().textureUploads;
        }
        if (gl && pictures) {
            std::vector<uint8_t> px = gl->readPixels(), blocks(160 * 90 * 3, 0);
            for (int by = 0; by < 90; ++by)
                for (int bx = 0; bx < 160; ++bx)
                    for (int k = 0; k < 3; ++k) {
                        int sum = 0;
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 8; ++x)
                                sum += px[(static_cast<size_t>(by * 8 + y) * 1280 + static_cast<size_t>(bx * 8 + x)) * 3 + k];
                        blocks[(static_cast<size_t>(by) * 160 + static_cast<size_t>(bx)) * 3 + k] = static_cast<uint8_t>(sum / 64);
                    }
            out.small.push_back(std::move(blocks));
        }
        const CameraDrawRecord* rec = module.drawRecord(*cam);
        if (rec) {
            out.draws += rec->drawCount;
            out.triangles += static_cast<double>(rec->triangleCount);
        }
        ++out.frames;
        if (vis && vis->LastStatus == VisibilityStatus::Applied) ++out.applied;
        if (chunks) {
            int now = static_cast<int>(Time::frameCount());
            for (const auto& c : chunks->chunks) {
                if (c.requestedAt != now) continue;
                ++out.candidates;
                out.hits += (c.requestFar ? c.farUsedAt : c.nearUsedAt) == now;
            }
            out.peakBytes = chunks->peakCachedBytes();
            out.budget = chunks->budgetBytes();
        }
        if (std::getenv("HN_BENCH_TRACE") && (frame == traceFrame() || std::getenv("HN_BENCH_TRACE")[0] == '2') && rec)
            for (auto& r : rec->renderers)
                if (r.get()) std::fprintf(stderr, "%s drew %s\n", on ? "with" : "without", objectPath(r.get()->gameObject()).c_str());
        if (gl && pictures && std::find(std::begin(shotsAt), std::end(shotsAt), frame) != std::end(shotsAt))
        {
            out.shots.push_back(gl->readPixels());
            if (!g_shots.empty())
                gl->writePng(g_shots + "/scene" + std::to_string(scene) + (on ? "_with_" : "_without_") +
                             std::to_string(out.shots.size()) + ".png");
        }
    }
    out.cpuMs = median(cpu);
    out.windowMs = median(window);
    out.submitMs = median(submit);
    out.threadMs = median(thread);
    out.medianMs = out.cpuMs;
    for (double b : buildFrames) out.worstBuildMs = std::max(out.worstBuildMs, b);
    out.callbackAllocations = callbacks.allocations;
    PlayerPrefs::setStore(nullptr);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int scene = 1;
    bool headless = false;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) scene = std::atoi(argv[++i]);
        else if (a == "--headless") headless = true;
        else if (a == "--assets" && i + 1 < argc) g_assets = argv[++i];
        else if (a == "--shots" && i + 1 < argc) g_shots = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &g_width, &g_height) != 2) {
            std::fprintf(stderr, "bench_visibility: --size WxH\n");
            return 1;
        }
    }
    app::registerAllTypes();
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    if (!headless) {
        std::string err;
        WindowConfig c;
        c.vsync = false;
        c.frameRateCap = 0;
        c.width = g_width;
        c.height = g_height;
        c.resizable = false;
        window = Window::create(c, err);
        if (window) gl = GlRenderer::create(err);
        if (!gl) {
            std::fprintf(stderr, "bench_visibility: %s\n", err.c_str());
            return 1;
        }
    }
    // Rounds alternate without and with, so both see the machine's load alike; the pictures are compared in
    // the first round (at 1280x720), the times are each run's median frame, reported as the rounds' min and median.
    const bool pictures = g_width == 1280 && g_height == 720;
    std::vector<Run> offs, ons;
    for (int r = 0; r < rounds; ++r) {
        offs.push_back(run(scene, false, gl.get(), pictures && r == 0));
        ons.push_back(run(scene, true, gl.get(), pictures && r == 0));
    }
    const Run& off = offs[0];
    const Run& on = ons[0];
    auto per = [](double v, int n) { return n ? v / n : 0.0; };
    std::printf("scene %d, %d frames after %d of warm-up\n", scene, on.frames, kWarmup);
    std::printf("draws a frame:      %8.1f without, %8.1f with  (ratio %.2f)\n", per(off.draws, off.frames),
                per(on.draws, on.frames), off.draws > 0 ? on.draws / off.draws : 0.0);
    std::printf("triangles a frame:  %8.0f without, %8.0f with  (ratio %.2f)\n", per(off.triangles, off.frames),
                per(on.triangles, on.frames), off.triangles > 0 ? on.triangles / off.triangles : 0.0);
    // min and median over the rounds of one per-run figure, without and with, and the ratio of the medians.
    auto times = [&](const char* what, double Run::*field) {
        auto pick = [&](const std::vector<Run>& runs) {
            std::vector<double> v;
            for (const Run& r : runs) v.push_back(r.*field);
            std::sort(v.begin(), v.end());
            return std::pair{v.front(), v[v.size() / 2]};
        };
        auto [offMin, offMed] = pick(offs);
        auto [onMin, onMed] = pick(ons);
        std::printf("%-40s %7.3f / %7.3f ms without, %7.3f / %7.3f ms with  (ratio %.2f)\n", what, offMin, offMed,
                    onMin, onMed, offMed > 0 ? onMed / offMed : 0.0);
    };
    std::printf("frame times at %dx%d, %d rounds, min / median of the runs' median frames:\n", g_width, g_height,
                rounds);
    times("engine frame with the frame built", &Run::cpuMs);
    if (scene == 1) {
        std::printf("status Applied:     %.1f %% of frames\n", on.frames ? 100.0 * on.applied / on.frames : 0.0);
        std::printf("chunk cache:        hit rate %.1f %% (%lld of %lld requests), highest %lld of %lld bytes\n",
                    on.candidates ? 100.0 * static_cast<double>(on.hits) / static_cast<double>(on.candidates) : 0.0,
                    static_cast<long long>(on.hits), static_cast<long long>(on.candidates),
                    static_cast<long long>(on.peakBytes), static_cast<long long>(on.budget));
        std::printf("worst build frame:  %.3f ms against the median %.3f ms\n", on.worstBuildMs, on.medianMs);
    }
    std::printf("allocations in the camera callbacks after warm-up: %llu\n",
                static_cast<unsigned long long>(on.callbackAllocations));
    if (gl) {
        std::printf("GL draw calls a frame: %8.1f without, %8.1f with; uploads a frame %.2f without, %.2f with\n",
                    per(off.glDraws, off.frames), per(on.glDraws, on.frames), per(off.glUploads, off.frames),
                    per(on.glUploads, on.frames));
        times("+ GL commands issued", &Run::submitMs);
        times("+ glFinish (the whole window frame)", &Run::windowMs);
        times("main thread's CPU time for that frame", &Run::threadMs);
        int framesDiffer = 0;
        size_t worst = 0, worstFrame = 0;
        for (size_t f = 0; f < on.small.size() && f < off.small.size(); ++f) {
            size_t n = 0;
            for (size_t p = 0; p + 2 < on.small[f].size(); p += 3) {
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(on.small[f][p + k] - off.small[f][p + k]));
                n += d > 12;
            }
            framesDiffer += n > 0;
            if (n > worst) worst = n, worstFrame = f;
        }
        std::printf("whole path, 8x8 blocks differing by more than 12 levels: %d of %zu frames, at most %zu of 14400 "
                    "blocks (frame %zu)\n",
                    framesDiffer, on.small.size(), worst, worstFrame);
        for (size_t i = 0; i < on.shots.size() && i < off.shots.size(); ++i) {
            size_t differ = 0;
            for (size_t p = 0; p + 2 < on.shots[i].size() && p + 2 < off.shots[i].size(); p += 3) {
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(on.shots[i][p + k] - off.shots[i][p + k]));
                differ += d > 24;
            }
            std::printf("picture at path point %zu: %zu of %zu pixels differ by more than 24 levels\n", i + 1, differ,
                        on.shots[i].size() / 3);
        }
    }
    return 0;
}
