// scratch: new renderer vs the reference copy, same frames, pixels and time
#include <epoxy/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include <stb_image_write.h>
#include "app/register_all.h"
#include "engine/backend/gl_renderer.h"
#include "ref_gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "tests/engine/backend/test_scene.h"
using namespace hn;
static double now(){return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();}
struct Cmp{int differing=0; int maxd=0;};
// Compares RGB bytes three at a time. `differing` counts pixels, not channels, and `maxd` is the
// largest gap in a single channel: (10,20,30) against (10,25,28) adds one pixel with a gap of 5.
// Buffers of unequal size give -1, which the caller's non-zero test also takes as a difference.
static Cmp cmp(const std::vector<uint8_t>& a,const std::vector<uint8_t>& b){Cmp c; if(a.size()!=b.size()){c.differing=-1;return c;} for(size_t i=0;i<a.size();i+=3){int d=0;for(int k=0;k<3;++k)d=std::max(d,std::abs(int(a[i+k])-int(b[i+k]))); if(d){++c.differing;c.maxd=std::max(c.maxd,d);}} return c;}
static bool timing = true;
static void run(const char* name, const RenderFrame& f, GlRenderer& nw, ref::GlRenderer& rf, int W, int H) {
    rf.render(f); auto a = rf.readPixels();
    nw.render(f); auto b = nw.readPixels();
    // twice: the second frame is the steady one
    rf.render(f); a = rf.readPixels();
    nw.render(f); b = nw.readPixels();
    Cmp c = cmp(a,b);
    // Pictures are saved only when something differs. The folder must already exist, as the PNG
    // writer creates none.
    if (c.differing) { std::string p="/tmp/glref/"+std::string(name); stbi_write_png((p+"_ref.png").c_str(),W,H,3,a.data(),W*3); stbi_write_png((p+"_new.png").c_str(),W,H,3,b.data(),W*3);}
    double tr=0, tn=0;
    if (timing) {
        std::vector<double> vr, vn;
        std::vector<double> sr, sn;
        // glFinish waits for the GL work, so each renderer pays for its own frame and none of it
        // leaks into the other's time. The time up to the return of render() is kept apart as the
        // submit cost.
        for (int i=0;i<40;++i){ double t0=now(); rf.render(f); double ta=now(); glFinish(); double t1=now(); nw.render(f); double tb=now(); glFinish(); double t2=now(); vr.push_back(t1-t0); vn.push_back(t2-t1); sr.push_back(ta-t0); sn.push_back(tb-t1);}
        // Element 20 of 40 sorted samples is the median, so a few slow frames don't shift the
        // result; times 1000 gives milliseconds.
        std::sort(vr.begin(),vr.end()); std::sort(vn.begin(),vn.end()); tr=vr[20]*1000; tn=vn[20]*1000;
        std::sort(sr.begin(),sr.end()); std::sort(sn.begin(),sn.end()); std::printf("   submit ref %.3f new %.3f\n", sr[20]*1000, sn[20]*1000);
    }
    std::printf("%-14s differing px %7d max %3d | ref %6.3f ms new %6.3f ms\n", name, c.differing, c.maxd, tr, tn);
}
int main(int argc, char** argv) {
    // With -n only the pixels are compared, and the summary shows 0 ms for both.
    if (argc > 1 && std::strcmp(argv[1], "-n") == 0) timing = false;
    std::string err;
    // Neither vertical sync nor a frame cap may hold back a measured frame.
    WindowConfig c; c.vsync = false; c.frameRateCap = 0;
    auto window = Window::create(c, err);
    if (!window) { std::printf("%s\n", err.c_str()); return 1; }
    auto nw = GlRenderer::create(err); if (!nw) { std::printf("new: %s\n", err.c_str()); return 1; }
    auto rf = ref::GlRenderer::create(err); if (!rf) { std::printf("ref: %s\n", err.c_str()); return 1; }
    app::registerAllTypes();
    for (int index = 0; index < 9; ++index) {
        // Each scene gets a fresh store and engine, so nothing carries over from the one before.
        PrefStore prefs; PlayerPrefs::setStore(&prefs); prefs.setInt("lvl", 2);
        Engine engine;
        std::string root = HN_SOURCE_DIR "/assets";
        engine.setAssetsRoot(root); Assets::setRoot(root);
        engine.setBuildTable(SceneLoader::readBuildTable(root));
        engine.input().setScreenSize(1280, 720);
        engine.loadSceneNow(index);
        for (int k = 0; k < 3; ++k) {
            // Samples each scene after 31, 71 and 111 frames.
            for (int i = 0; i < (k == 0 ? 31 : 40); ++i) engine.frame(1.0 / 60);
            std::string n = std::to_string(index) + "_" + engine.activeScene().name.substr(0,6) + "_" + std::to_string(k);
            run(n.c_str(), engine.module<RenderModule>().frame(), *nw, *rf, 1280, 720);
        }
        // The store is a local registered by address, so it's taken out before it goes out of
        // scope.
        PlayerPrefs::setStore(nullptr);
    }
    testing::DemoScene scene;
    if (scene.init(err)) {
        RenderFrame frame;
        scene.build(frame, 1280, 720, 500);
        run("demo500", frame, *nw, *rf, 1280, 720);
        // The same frame object is reused, so it's emptied before the smaller scene is built.
        frame.clear();
        scene.build(frame, 1280, 720, 60);
        run("demo60", frame, *nw, *rf, 1280, 720);
    }
    std::printf("warnings new %zu ref %zu\n", nw->warnings().size(), rf->warnings().size());
}
