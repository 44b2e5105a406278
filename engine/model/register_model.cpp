/*
 * Teaches the asset system to find meshes, materials and clips inside model files, and lets scenes
 * use whole models. Each part loader splits the name at "#", hands names without a model file to
 * the type's ordinary loader, and otherwise fetches the owning model through Assets and picks the
 * part out of it. Models a scene will need can be started early on worker threads; their results
 * wait in a shared map until the model loader takes them or the prefetch is finished. Nothing here
 * takes effect until the registration function at the end has run.
 */
#include <future>
#include <map>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/model/model.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"

namespace hn {

namespace {

// Models a scene names are read on other threads while the scene's objects are built; the first load of
// one takes the result (waiting for it if need be), so what is loaded, cached and logged stays the same.
struct Prefetched {
    // Null when the read failed, in which case `err` says why.
    std::shared_ptr<Model> model;
    std::string err;
};
// No lock guards this map. The worker tasks never touch it, so starting, taking and dropping
// entries must not happen on several threads at once.
std::map<std::string, std::future<Prefetched>>& prefetched() {
    static std::map<std::string, std::future<Prefetched>> p;
    return p;
}

// Starts one background read per model that is neither under way, already cached, nor badly named;
// a name listed twice is still read once.
void startPrefetch(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string why;
        if (prefetched().count(name) || Assets::cached<Model>(name) || !Assets::validName(name, why)) continue;
        // The async policy forces a real thread, where a deferred task would only run once someone
        // waits for it. The name is captured by copy because the task can outlive `names`. A
        // future from std::async also blocks in its destructor until the task ends, which is what
        // makes clearing the map wait.
        prefetched()[name] = std::async(std::launch::async, [name] {
            Prefetched p;
            p.model = Model::read(name, p.err);
            return p;
        });
    }
}

/// Waits for every model still being read and drops them: nothing asked for them.
void finishPrefetch() { prefetched().clear(); }

// Takes a prefetched result if there is one, blocking until its read ends, and otherwise reads the
// file on the spot.
std::shared_ptr<Model> loadModel(const std::string& name, std::string& err) {
    auto it = prefetched().find(name);
    if (it == prefetched().end()) return Model::load(name, err);
    Prefetched p = it->second.get();
    // A future gives its result only once, so the entry goes; a later load of the same name reads
    // the file afresh.
    prefetched().erase(it);
    if (!p.model) {
        err = p.err;
        return nullptr;
    }
    // The background read logs nothing, so the model's problems are reported here, on the loading
    // thread.
    p.model->logProblems();
    return p.model;
}

/// The model of a "<file>#part" name, with `err` set when it cannot be read.
std::shared_ptr<Model> modelOf(const std::string& file, std::string& err) {
    return Assets::load<Model>(file, err);
}

/// "mesh3" → 3 after `prefix`; -1 when the name does not have that form.
int indexAfter(const std::string& s, const std::string& prefix) {
    if (s.rfind(prefix, 0) != 0 || s.size() == prefix.size()) return -1;
    int v = 0;
    // The size check before each digit keeps `v` from overflowing: at most 1000000 passes it,
    // giving 10000009 at the largest.
    for (size_t i = prefix.size(); i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9' || v > 1000000) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::shared_ptr<Mesh> loadMesh(const std::string& name, std::string& err);

/// "<mesh part>.single": the mesh with its submeshes joined into one, each vertex tinted by the base colour
/// of the material its submesh had, so one plain white material draws it as before (crowds merge such meshes).
std::shared_ptr<Mesh> singleMaterialMesh(const std::string& name, const std::string& file, int meshIndex,
                                         std::string& err) {
    // Dropping the 7 characters of ".single" leaves the plain part name, so
    // "x.gltf#mesh2.skin0.single" builds on "x.gltf#mesh2.skin0", bind poses included.
    auto base = Assets::load<Mesh>(name.substr(0, name.size() - 7));
    if (!base) {
        err = file + ": no mesh for '" + name + "'";
        return nullptr;
    }
    auto model = modelOf(file, err);
    if (!model) return nullptr;
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= model->meshMaterials.size()) {
        err = file + ": no mesh for '" + name + "'";
        return nullptr;
    }
    // Works on a copy, since the loaded mesh is shared with whoever else uses it.
    auto m = std::make_shared<Mesh>(*base);
    m->name = base->name + " (one material)";
    const size_t n = static_cast<size_t>(m->vertexCount());
    // Existing vertex colours are kept only if there is one per vertex; otherwise the mesh starts
    // out white.
    std::vector<Color> colors = m->colors().size() == n ? m->colors() : std::vector<Color>(n, Color::white());
    std::vector<uint32_t> all;
    const auto& mats = model->meshMaterials[static_cast<size_t>(meshIndex)];
    for (int sub = 0; sub < m->subMeshCount(); ++sub) {
        // Stays white, leaving the colours unchanged, when the submesh has no material or its
        // material fails to load.
        Color tint = Color::white();
        if (static_cast<size_t>(sub) < mats.size() && mats[static_cast<size_t>(sub)] >= 0)
            if (auto mat = Assets::load<MaterialAsset>(file + "#material" + std::to_string(mats[static_cast<size_t>(sub)])))
                tint = mat->color();
        const std::vector<uint32_t> tris = m->getTriangles(sub);
        for (uint32_t v : tris)
            if (v < n) colors[v] = {colors[v].r * tint.r, colors[v].g * tint.g, colors[v].b * tint.b, colors[v].a * tint.a};
        all.insert(all.end(), tris.begin(), tris.end());
    }
    m->setColors(std::move(colors));
    // By now `all` holds the triangles of the former submeshes, so reducing the count loses none.
    m->setSubMeshCount(1);
    m->setTriangles(std::move(all), 0);
    return m;
}

std::shared_ptr<Mesh> loadMesh(const std::string& name, std::string& err) {
    std::string file, part;
    // "lightmap:...:<mesh>" names a mesh made from another, which may be a model's part.
    if (name.rfind("lightmap:", 0) == 0 || !Model::splitPart(name, file, part)) return Mesh::load(name, err);
    // Tested before the skin is split off, because "skin0.single" would not parse as a skin index.
    // Cutting at the first dot turns "mesh2.skin0.single" into mesh 2.
    if (part.size() > 7 && part.compare(part.size() - 7, 7, ".single") == 0)
        return singleMaterialMesh(name, file, indexAfter(part.substr(0, part.find('.')), "mesh"), err);
    auto model = modelOf(file, err);
    if (!model) return nullptr;
    std::string meshPart = part, skinPart;
    if (size_t dot = part.find('.'); dot != std::string::npos) {
        meshPart = part.substr(0, dot);
        skinPart = part.substr(dot + 1);
    }
    int mesh = indexAfter(meshPart, "mesh"), skin = skinPart.empty() ? -1 : indexAfter(skinPart, "skin");
    // A skin of -1 means either that none was asked for or that its text was malformed. Checking
    // `skinPart` tells them apart, so "mesh1.skinX" is an error and not the rigid mesh.
    auto m = mesh >= 0 && (skinPart.empty() || skin >= 0) ? model->meshFor(mesh, skin) : nullptr;
    if (!m)
        err = file + ": no mesh '" + part + "' (" + std::to_string(model->meshes.size()) + " meshes, " +
              std::to_string(model->skins.size()) + " skins)";
    return m;
}

std::shared_ptr<MaterialAsset> loadMaterial(const std::string& name, std::string& err) {
    std::string file, part;
    if (!Model::splitPart(name, file, part)) return MaterialAsset::load(name, err);
    auto model = modelOf(file, err);
    if (!model) return nullptr;
    int i = indexAfter(part, "material");
    if (i < 0 || i >= static_cast<int>(model->materials.size())) {
        err =
            file + ": no material '" + part + "' (" + std::to_string(model->materials.size()) + " materials)";
        return nullptr;
    }
    return model->materials[static_cast<size_t>(i)];
}

std::shared_ptr<AnimationClip> loadClip(const std::string& name, std::string& err) {
    std::string file, part;
    if (!Model::splitPart(name, file, part)) return AnimationClip::load(name, err);
    auto model = modelOf(file, err);
    if (!model) return nullptr;
    std::string clipName = part, mode;
    // Splits at the last colon, so "a:b:loop" is the clip "a:b" played looping. Whatever follows
    // that colon must be a play mode, so a clip with a colon in its own name needs the mode
    // spelled out.
    if (size_t colon = part.rfind(':'); colon != std::string::npos) {
        clipName = part.substr(0, colon);
        mode = part.substr(colon + 1);
        if (mode != "once" && mode != "loop") {
            err = name + ": unknown play mode '" + mode + "' (once or loop)";
            return nullptr;
        }
    }
    auto clip = model->clip(clipName);
    if (!clip) {
        std::string known;
        for (const auto& c : model->clips) known += (known.empty() ? "" : ", ") + c->name;
        err = file + ": no animation '" + clipName + "' (it has: " + (known.empty() ? "none" : known) + ")";
        return nullptr;
    }
    // The model's own clip is shared when no mode is given or it already plays that way. Otherwise
    // a copy carries the override, so other users of the clip keep its default.
    if (mode.empty() || clip->loop == (mode == "loop")) return clip;
    auto copy = std::make_shared<AnimationClip>(*clip);
    copy->loop = mode == "loop";
    return copy;
}

}  // namespace

void registerModelTypes() {
    Assets::setLoader<Model>(&loadModel);
    SceneLoader::setModelPrefetch({&startPrefetch, &finishPrefetch});
    Assets::setLoader<Mesh>(&loadMesh);
    Assets::setLoader<MaterialAsset>(&loadMaterial);
    Assets::setLoader<AnimationClip>(&loadClip);
    // `out` is written only on success; a model that cannot be loaded returns false with `err` set
    // by the load.
    SceneLoader::setModelExpander(
        [](const std::string& name, const std::string& prefix, nlohmann::json& out, std::string& err) {
            auto model = Assets::load<Model>(name, err);
            if (!model) return false;
            out = model->sceneObjects(prefix);
            return true;
        });
    Animator::visibilityQuery = [](const GameObject& o) { return Renderer::anyVisibleUnder(o); };
}

}  // namespace hn
