// hn-bake: bakes the per-camera visibility data of a shipped scene.
//
//   hn-bake --scene N [--school ASSET] [--fixed FILE] [--chunks FILE] [--far-meshes FOLDER]
//           [--layers Y0,Y1,...] [--height H] [--lightmaps FILE --lightmap-prefix NAME [--texels T]]
//           [--threads N] [--assets DIR]
//
// --school writes the school visibility table (asset name, e.g. visibility/school.hnvis) of the scene's
// RoomSchoolVisibility from its targets and blockers. --fixed writes, for every RoomFixedCameraVisibility,
// the baked transforms of its visuals and blockers and each view's hidden indices; --chunks writes, for every
// RoomSchoolRenderChunks, each source's matrix and lightmap scale-offset. Those two go to JSON files that the
// scene generators read back (tools/bake/bakedata.py), matched by order and object names. --far-meshes
// simplifies every mesh of each model the chunks' props come from and writes them, in the model's mesh
// order, to FOLDER/<model file> under the assets (models/far: "models/far/desk.glb#mesh0" is the far mesh
// of "models/desk.glb#mesh0"); the generator names them as the props' far meshes where they are smaller.
// --lightmaps bakes the lightmaps of the RoomSchoolVisibility's targets (the scene's static renderers) into
// pages NAME-0.png, NAME-1.png... under the assets folder and writes, per target, the lightmap mesh, page
// and scale-offset to FILE for the generator.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/assets.h"
#include "engine/model/model.h"
#include "engine/scene/field_path.h"
#include "engine/scene/scene_loader.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_uv.h"
#include "engine/render/render_settings.h"
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_render_chunks.h"
#include "game/render/room_school_visibility.h"
#include "tools/bake/far_mesh.h"
#include "tools/bake/lightmap_baker.h"
#include "tools/bake/visibility_baker.h"

using namespace hn;
using nlohmann::json;

namespace {

// Sixteen numbers in a flat list with m's first index outermost: entry 1 is m[0][1] and entry 12
// is m[3][0]. Whatever reads the JSON has to use the same order.
json matrix(const Mat4& m) {
    json a = json::array();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) a.push_back(m.m[c][r]);
    return a;
}

// A null component gives an empty name, so its entry can stay in the list and the ones after it
// keep their positions.
std::string nameOf(const Component* c) { return c ? c->gameObject().name() : std::string(); }

// Binary mode, because the same function writes the visibility table and the glTF files, whose
// bytes must not go through newline translation. It does not create folders: a path whose folder
// is missing gives false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

// Returns 2 so that main can pass it on as the exit code, apart from the 1 used when a load, a
// bake or a write fails.
int usage() {
    std::cerr << "usage: hn-bake --scene N [--school ASSET] [--fixed FILE] [--chunks FILE] [--far-meshes FOLDER] "
                 "[--layers Y0,Y1,...] [--height H] [--lightmaps FILE --lightmap-prefix NAME [--texels T]] "
                 "[--threads N]\n";
    return 2;
}

}  // namespace

// Reads the options, loads one scene, then runs each requested bake in a fixed order. The bakes do
// not feed each other's files, but the first failure returns at once and leaves the files already
// written in place. The school table, lightmap pages and far meshes go under the assets root,
// while the JSON files go to their paths as given. Errors and scene reports go to stderr,
// summaries to stdout.
int main(int argc, char** argv) {
    int scene = -1;
    std::string school, fixed, chunks, farMeshes, lightmaps, lightmapPrefix, assets = HN_ASSETS_DIR;
    bake::SchoolGrid grid;
    bake::LightmapOptions lm;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read a value as
        // an option. At the end of the line it gives an empty string, which for the file options
        // means not requested.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--scene") scene = std::atoi(next().c_str());
        else if (a == "--school") school = next();
        else if (a == "--fixed") fixed = next();
        else if (a == "--chunks") chunks = next();
        else if (a == "--far-meshes") farMeshes = next();
        else if (a == "--assets") assets = next();
        else if (a == "--threads") grid.threads = lm.threads = std::max(1, std::atoi(next().c_str()));
        else if (a == "--lightmaps") lightmaps = next();
        else if (a == "--lightmap-prefix") lightmapPrefix = next();
        else if (a == "--texels") lm.texelsPerMetre = std::stof(next());
        else if (a == "--height") grid.height = std::stof(next());
        else if (a == "--layers") {
            // The given list replaces the grid's default layers instead of adding to them: "0,3.5"
            // leaves exactly the two values 0 and 3.5.
            grid.minY.clear();
            std::stringstream ss(next());
            for (std::string y; std::getline(ss, y, ',');) grid.minY.push_back(std::stof(y));
        } else return usage();
    }
    // Loading a scene is pointless without an output to write, so at least one of the five is
    // required along with the scene number.
    if (scene < 0 || (school.empty() && fixed.empty() && chunks.empty() && farMeshes.empty() && lightmaps.empty()))
        return usage();
    // The page files are named from the prefix alone, so the lightmap bake cannot go without it.
    if (!lightmaps.empty() && lightmapPrefix.empty()) return usage();

    app::registerAllTypes();
    Engine engine;
    std::string root = assets;
    // The engine and Assets each hold a root of their own; both are set to the same folder, and
    // the build table is read from there, before the scene is loaded by number.
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.setBuildTable(SceneLoader::readBuildTable(root));
    std::vector<SceneReport> reports;
    if (!engine.loadSceneNow(scene, &reports)) {
        std::cerr << "scene " << scene << " did not load\n";
        return 1;
    }
    for (auto& r : reports) std::cerr << r.toString() << "\n";

    if (!school.empty()) {
        auto* c = engine.findObjectOfType<RoomSchoolVisibility>(true);
        // The comma operator prints the message first and then yields 1 as the return value. The
        // other failure exits below use the same form.
        if (!c) return std::cerr << "no RoomSchoolVisibility in scene " << scene << "\n", 1;
        auto data = bake::bakeSchool(*c, grid);
        std::vector<uint8_t> bytes = data->encode();
        // The string is built from the byte range, so its length is kept and zero bytes inside the
        // table do not cut it short.
        if (!writeText(root + "/" + school, std::string(bytes.begin(), bytes.end())))
            return std::cerr << "cannot write " << school << "\n", 1;
        // Adds up the set bits of all cells for the average in the summary: a cell with the bytes
        // 0x05 and 0x01 adds 3. With no cells the average is printed as 0 instead of dividing by
        // zero.
        size_t hidden = 0, cells = data->cells ? data->cells->size() : 0;
        for (const auto& cell : *data->cells)
            for (uint8_t b : *cell->hidden) hidden += static_cast<size_t>(__builtin_popcount(b));
        std::printf("%s: %dx%d cells x %zu layers, %zu targets, %zu blockers, %.1f hidden a cell on average\n",
                    school.c_str(), data->countX, data->countZ, data->minY->size(), c->targets.size(),
                    c->blockers.size(), cells ? static_cast<double>(hidden) / static_cast<double>(cells) : 0.0);
    }
    if (!lightmaps.empty()) {
        auto* c = engine.findObjectOfType<RoomSchoolVisibility>(true);
        if (!c) return std::cerr << "no RoomSchoolVisibility in scene " << scene << "\n", 1;
        std::vector<const MeshRenderer*> targets;
        for (const auto& t : c->targets) targets.push_back(t.get());
        std::vector<const Light*> lights;
        for (const Light* l : engine.findObjectsOfType<Light>(false)) lights.push_back(l);
        const bake::LightmapBake b = bake::bakeLightmaps(targets, lights, RenderSettings::ambientLight(), lm);
        json out = {{"object", objectPath(c->gameObject())}, {"texelsPerMetre", b.texelsPerMetre},
                    {"lightmaps", json::array()}, {"renderers", json::array()}};
        // Page p is written as prefix-p.png and its name pushed in the same pass, so a name's
        // position in "lightmaps" is its page number. With the prefix "maps/school", page 0 is
        // "maps/school-0.png".
        for (size_t p = 0; p < b.pages.size(); ++p) {
            const std::string name = lightmapPrefix + "-" + std::to_string(p) + ".png";
            if (!bake::writeLightmapPng(root + "/" + name, b, p)) return std::cerr << "cannot write " << name << "\n", 1;
            out["lightmaps"].push_back(name);
        }
        size_t baked = 0;
        for (const auto& e : b.entries) {
            // A renderer with a negative index is still listed, with its name and index only, so
            // "renderers" has one item for each entry of the bake, in the same order.
            json j = {{"name", nameOf(e.renderer)}, {"index", e.index}};
            if (e.index >= 0) {
                j["mesh"] = e.mesh;
                j["scaleOffset"] = {e.scaleOffset.x, e.scaleOffset.y, e.scaleOffset.z, e.scaleOffset.w};
                ++baked;
            }
            out["renderers"].push_back(j);
        }
        // The single object is wrapped in a "components" array, which gives this file the same
        // outer shape as the --fixed and --chunks files.
        if (!writeText(lightmaps, json{{"components", json::array({out})}}.dump(1) + "\n")) return std::cerr << "cannot write " << lightmaps << "\n", 1;
        std::printf("%s: %zu of %zu renderers on %zu pages of %d^2 at %.2f texels a metre, %zu texels\n",
                    lightmaps.c_str(), baked, targets.size(), b.pages.size(), b.size,
                    static_cast<double>(b.texelsPerMetre), b.texels);
    }
    if (!fixed.empty()) {
        json out = {{"components", json::array()}};
        for (auto* c : engine.findObjectsOfType<RoomFixedCameraVisibility>(true)) {
            // Has to run before the lists are built: the transforms and hidden indices written
            // below are read back from the component itself.
            bake::bakeFixedViews(*c);
            json j = {{"object", objectPath(c->gameObject())}, {"visuals", json::array()},
                      {"blockers", json::array()}, {"views", json::array()}};
            // Every visual gets an entry, even one without a renderer, so positions in the JSON
            // list stay equal to positions in c->visuals.
            for (auto& v : c->visuals)
                j["visuals"].push_back({{"name", nameOf(v.renderer.get())}, {"matrix", matrix(v.bakedTransform)}});
            for (auto& b : c->blockers)
                j["blockers"].push_back({{"name", nameOf(b.renderer.get())}, {"matrix", matrix(b.bakedTransform)}});
            for (auto& v : c->views) {
                j["views"].push_back({{"camera", nameOf(v.camera.get())}, {"hidden", v.hiddenIndices}});
                std::printf("%s view %s: %zu of %zu hidden\n", objectPath(c->gameObject()).c_str(),
                            nameOf(v.camera.get()).c_str(), v.hiddenIndices.size(), c->visuals.size());
            }
            out["components"].push_back(j);
        }
        if (!writeText(fixed, out.dump(1) + "\n")) return std::cerr << "cannot write " << fixed << "\n", 1;
    }
    if (!chunks.empty()) {
        json out = {{"components", json::array()}};
        // Nothing is computed for this output: it records the matrices and lightmap placements
        // that the source renderers have in the scene as loaded.
        for (auto* c : engine.findObjectsOfType<RoomSchoolRenderChunks>(true)) {
            json j = {{"object", objectPath(c->gameObject())}, {"chunks", json::array()}};
            for (auto& ch : c->chunks) {
                json sources = json::array();
                for (auto& s : ch.sources) {
                    const MeshRenderer* r = s.renderer.get();
                    // A source without a renderer still gets an entry, with an empty name, a
                    // default matrix and a placement of scale 1 and offset 0, so the sources after
                    // it do not move up.
                    sources.push_back({{"name", nameOf(r)},
                                       {"matrix", matrix(r ? r->transform().localToWorldMatrix() : Mat4{})},
                                       {"lightmapST", r ? json::array({r->lightmapScaleOffset.x, r->lightmapScaleOffset.y,
                                                                       r->lightmapScaleOffset.z, r->lightmapScaleOffset.w})
                                                        : json::array({1, 1, 0, 0})}});
                }
                j["chunks"].push_back({{"sources", sources}});
            }
            out["components"].push_back(j);
        }
        if (!writeText(chunks, out.dump(1) + "\n")) return std::cerr << "cannot write " << chunks << "\n", 1;
    }
    if (!farMeshes.empty()) {
        // Many props share a model, and the set makes sure each file is simplified once. Being
        // sorted, it also fixes the order of the work and of the printed lines.
        std::set<std::string> files;
        for (auto* c : engine.findObjectsOfType<RoomSchoolRenderChunks>(true))
            for (auto& ch : c->chunks)
                for (auto& s : ch.sources) {
                    std::string file, part;
                    {
                        // A lightmap mesh is simplified as the model mesh it was made from.
                        std::string near = Assets::nameOf(s.nearMesh.get()), made;
                        Vec3 texels;
                        // Keeps what stands before the first '|'. Without one, find returns npos
                        // and substr keeps the whole name, so both forms work.
                        if (parseLightmapMeshName(near, made, texels)) near = made.substr(0, made.find('|'));
                        // "models/desk.glb#mesh0" puts "models/desk.glb" into the set. The part is
                        // not used, since the whole model is simplified, and a name that does not
                        // split adds no file.
                        if (Model::splitPart(near, file, part)) files.insert(file);
                    }
                }
        for (const std::string& file : files) {
            std::string err;
            auto model = Assets::load<Model>(file, err);
            if (!model) return std::cerr << err << "\n", 1;
            std::vector<std::shared_ptr<Mesh>> far;
            int before = 0, after = 0;
            float worst = 0;
            // Goes through all of the model's meshes, including those no chunk uses, because
            // farMeshGlb matches nodes to meshes by index and a skipped mesh would shift the later
            // ones.
            for (const auto& m : model->meshes) {
                float e = 0;
                // The empty braces stand for the default FarMeshSettings: a bound of 0.0125 m and
                // a quarter of the triangles. One mesh that gives null ends the whole run, so no
                // file is written with a gap in it.
                auto f = bake::simplifyForDistance(*m, {}, &e);
                if (!f) return std::cerr << file << ": mesh '" << m->name << "' cannot be simplified\n", 1;
                before += m->triangleCount();
                after += f->triangleCount();
                worst = std::max(worst, e);
                far.push_back(f);
            }
            // Only the file name is kept: "models/desk.glb" with the folder "models/far" gives
            // "models/far/desk.glb". A name without a slash is kept whole, since npos + 1 wraps
            // round to 0.
            const std::string out = farMeshes + "/" + file.substr(file.rfind('/') + 1);
            if (after == before) {  // nothing to gain: the props keep their own meshes
                // Removes a far file left by an earlier run, which would otherwise still look
                // current. Removing a file that does not exist is not an error.
                std::filesystem::remove(root + "/" + out);
                std::printf("%s: %d triangles, none to spare\n", out.c_str(), before);
                continue;
            }
            // Comes before the write because opening the output file would fail in a missing
            // folder.
            std::filesystem::create_directories(std::filesystem::path(root + "/" + out).parent_path());
            // The model is passed as the layout, so the far file repeats its node tree and
            // placements around the simplified meshes.
            if (!writeText(root + "/" + out, bake::farMeshGlb(far, model.get()))) return std::cerr << "cannot write " << out << "\n", 1;
            std::printf("%s: %d -> %d triangles, within %.4f m\n", out.c_str(), before, after, static_cast<double>(worst));
        }
    }
    // Reached only when every requested output was written or, for a far mesh, found to have
    // nothing to spare.
    return 0;
}
