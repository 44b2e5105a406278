// scratch: what each scene's frame holds
#include <epoxy/gl.h>
#include <chrono>
#include <cstring>
#include <algorithm>
#include <vector>
#include <cstdio>
#include "app/register_all.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
using namespace hn;
// For each scene index from 0 to 8, runs the game for a while, prints what its render frame holds
// and then times the engine and the renderer on it.
int main(int argc, char** argv) {
    std::string err;
    WindowConfig c; c.vsync = false; c.frameRateCap = 0;
    auto window = Window::create(c, err);
    auto gl = GlRenderer::create(err);
    app::registerAllTypes();
    for (int index = 0; index < 9; ++index) {
        // An argument limits the run to one scene index; atoi turns text that isn't a number into
        // 0, which picks the first scene.
        if (argc > 1 && atoi(argv[1]) != index) continue;
        // The store is registered by address and lives for one turn of the loop, so it's
        // unregistered at the end of the turn.
        PrefStore prefs; PlayerPrefs::setStore(&prefs); prefs.setInt("lvl", 2);
        Engine engine;
        std::string root = HN_SOURCE_DIR "/assets";
        engine.setAssetsRoot(root); Assets::setRoot(root);
        engine.setBuildTable(SceneLoader::readBuildTable(root));
        engine.input().setScreenSize(1280, 720);
        engine.loadSceneNow(index);
        // Lets the scene settle; the frame after these is the baseline for the UI comparison.
        for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
        engine.frame(1.0/60);
        // A copy, not a reference, because the next engine frame may change the list.
        std::vector<UiVertex> prevV = engine.module<RenderModule>().frame().uiVertices;
        int changed=0;
        // Counts how many of 20 frames have UI vertices that differ from the frame just before.
        // The size is tested first, so memcmp only ever reads two lists of equal length.
        for (int i=0;i<20;++i){ engine.frame(1.0/60); auto& nv=engine.module<RenderModule>().frame().uiVertices; if (nv.size()!=prevV.size() || memcmp(nv.data(),prevV.data(),nv.size()*sizeof(UiVertex))) ++changed; prevV=nv; }
        std::printf("UICHANGED %d/20\n", changed);
        const RenderFrame& f = engine.module<RenderModule>().frame();
        // Drawn once before the report, so the draw call count printed below comes from this
        // frame.
        gl->render(f); glFinish();
        std::printf("== scene %d %s: %d passes, ui verts %zu idx %zu batches %zu draws %d\n", index, engine.activeScene().name.c_str(),
            (int)f.passes.size(), f.uiVertices.size(), f.uiIndices.size(), f.uiBatches.size(), gl->stats().drawCalls);
        for (auto& p : f.passes) {
            std::printf(" pass target %u %dx%d vp %.2f %.2f %.2f %.2f clear %d fog %d items %zu lights %zu\n", p.targetTextureId, p.targetWidth, p.targetHeight,
                p.viewport.x, p.viewport.y, p.viewport.width, p.viewport.height, (int)p.clear, p.fog, p.items.size(), p.lights.size());
            for (auto& l : p.lights) std::printf("   light type %d range %.1f int %.2f\n", (int)l.type, l.range, l.intensity);
            int shown = 0;
            for (auto& it : p.items) {
                // The counter is raised after the test, so up to 41 items are listed for each
                // pass.
                if (shown++ > 40) break;
                auto& m = it.material;
                // A mesh without indices counts a triangle for every three positions, otherwise
                // for every three indices; an item without a mesh prints 0.
                std::printf("   item mesh %u tris %zu tex %s %dx%d mips %d transp %d unlit %d ds %d color %.2f %.2f %.2f %.2f\n", it.mesh ? it.mesh->id.value() : 0,
                    it.mesh ? (it.mesh->indices.empty() ? it.mesh->positions.size()/3 : it.mesh->indices.size()/3) : 0,
                    m.texture ? "y" : "n", m.texture ? m.texture->width : 0, m.texture ? m.texture->height : 0, m.texture ? m.texture->mipmaps : 0,
                    m.transparent, m.unlit, m.doubleSided, m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
            }
        }
        for (auto& b : f.uiBatches) {
            // Starting far outside the screen on the wrong sides makes the first vertex replace
            // all four limits. A batch without indices prints these start values.
            float minx=1e9,miny=1e9,maxx=-1e9,maxy=-1e9;
            // Indices are relative to the batch: index 2 with a baseVertex of 8 is vertex 10.
            for (uint32_t k=0;k<b.indexCount;++k){auto& v=f.uiVertices[f.uiIndices[b.firstIndex+k]+b.baseVertex]; minx=std::min(minx,v.position.x);maxx=std::max(maxx,v.position.x);miny=std::min(miny,v.position.y);maxy=std::max(maxy,v.position.y);}
            std::printf("  ui batch idx %u tex %s %dx%d scissor %d bbox %.0f,%.0f-%.0f,%.0f\n", b.indexCount, b.texture ? "y":"n", b.texture?b.texture->width:0, b.texture?b.texture->height:0, b.scissor, minx,miny,maxx,maxy);
        }
        // Sorts the samples in place and gives the middle one in milliseconds, element 50 of 100.
        // The list must not be empty.
        auto med=[](std::vector<double>& v){std::sort(v.begin(),v.end());return v[v.size()/2]*1000;};
        std::vector<double> te,tr,tf,tu,tp;
        // Splits a frame into three spans: the engine's work, the render call, and the wait for GL
        // to complete. Since each turn ends with glFinish, no drawing is left over to slow the
        // next engine span.
        for (int i=0;i<100;++i){auto t0=std::chrono::steady_clock::now();engine.frame(1.0/60);auto t1=std::chrono::steady_clock::now();
          gl->render(engine.module<RenderModule>().frame());auto t2=std::chrono::steady_clock::now();glFinish();auto t3=std::chrono::steady_clock::now();
          te.push_back(std::chrono::duration<double>(t1-t0).count());tr.push_back(std::chrono::duration<double>(t2-t1).count());tf.push_back(std::chrono::duration<double>(t3-t2).count());}
        // Two copies of the frame, one without passes and one without UI batches, show which half
        // costs more. Work that each render call does anyway is counted in both, so the two times
        // needn't add up to the whole.
        RenderFrame ui = f; ui.passes.clear();
        RenderFrame pa = f; pa.uiBatches.clear();
        for (int i=0;i<100;++i){auto t0=std::chrono::steady_clock::now();gl->render(ui);glFinish();auto t1=std::chrono::steady_clock::now();gl->render(pa);glFinish();auto t2=std::chrono::steady_clock::now();
          tu.push_back(std::chrono::duration<double>(t1-t0).count());tp.push_back(std::chrono::duration<double>(t2-t1).count());}
        std::printf("STATS mu %d tu %d\n", gl->stats().meshUploads, gl->stats().textureUploads);std::printf("TIMES scene %d engine %.3f submit %.3f finish %.3f | ui-only %.3f passes-only %.3f\n", index, med(te),med(tr),med(tf),med(tu),med(tp));
        PlayerPrefs::setStore(nullptr);
    }
}
