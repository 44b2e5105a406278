/*
 * Turns terrain JSON into heights, colours and tree lists, and draws them for each camera.
 * TerrainData::load reads a file and hands it to fromJson, which takes given heights or generates
 * hills, then appends listed and scattered trees. Terrain::emitDrawItems is the drawing entry: it
 * rebuilds the ground mesh when the data object or its version changes, rebuilds the tree
 * prototypes when the data object or the prototype count changes, then culls and draws tree by
 * tree. Terrains register themselves in one process-wide list that the static lookups walk.
 */
#include "engine/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/assets.h"
#include "engine/scene/json_file.h"

namespace hn {

namespace {

std::vector<Terrain*>& terrains() {
    static std::vector<Terrain*> all;
    return all;
}

// Writes c only on success, so a rejected value leaves the caller's default colour in place. Array
// components are taken without a range check, and a missing alpha becomes 1.
bool readColor(const nlohmann::json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& v : j)
            if (!v.is_number()) return false;
        c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
             j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        char ch = s[i];
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    // "#ff8000" arrives as 0xff8000, so red is 255/255 = 1, green 128/255 = about 0.502 and blue
    // 0.
    c = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
    return true;
}

/// Smooth value noise in 0..1 (a few octaves of hashed lattice values, cosine blended).
float hills(uint32_t seed, float x, float z) {
    // Depends only on the seed and the lattice point, so neighbouring cells agree on their shared
    // corners and the surface has no seams. The 24 bits kept fit a float exactly.
    auto hash = [seed](int i, int j) {
        uint32_t h = seed * 374761393u + static_cast<uint32_t>(i) * 668265263u +
                     static_cast<uint32_t>(j) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
    };
    float total = 0, amp = 0.5f, norm = 0;
    // Each octave doubles the frequency and halves the weight: 0.5, 0.25, 0.125 and 0.0625 add up
    // to 0.9375, and dividing by that sum brings the result back to 0..1.
    for (int o = 0; o < 4; ++o) {
        int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(z));
        float fx = x - i, fz = z - j;
        // The cosine flattens the blend near lattice points, which hides creases between cells:
        // 0.25 becomes about 0.146, while 0.5 stays 0.5.
        fx = (1 - std::cos(fx * kPi)) * 0.5f;
        fz = (1 - std::cos(fz * kPi)) * 0.5f;
        float a = lerpf(hash(i, j), hash(i + 1, j), fx), b = lerpf(hash(i, j + 1), hash(i + 1, j + 1), fx);
        total += amp * lerpf(a, b, fz);
        norm += amp;
        amp *= 0.5f;
        x *= 2;
        z *= 2;
    }
    return total / norm;
}

}  // namespace

// ------------------------------------------------------------------ data

bool TerrainData::setHeights(int resolution, std::vector<float> heights) {
    // At least two samples keep resolution - 1 usable as a divisor, and the upper limit keeps n *
    // n within an int in buildMesh. A rejected call leaves the old heights and version untouched.
    if (resolution < 2 || resolution > 4097 ||
        heights.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution))
        return false;
    for (float& h : heights) h = std::isfinite(h) ? clamp01(h) : 0;
    resolution_ = resolution;
    heights_ = std::move(heights);
    // Terrain compares this number with the one its mesh was built from, so without the bump the
    // old ground would stay on screen.
    ++version_;
    return true;
}

float TerrainData::getHeight(int x, int z) const {
    // Clamping lets buildMesh ask for neighbours one step beyond the border.
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resolution_) + static_cast<size_t>(x)];
}

float TerrainData::getInterpolatedHeight(float x, float z) const {
    // Non-finite input becomes 0 first, because converting NaN to an int below would be undefined.
    float fx = clamp01(std::isfinite(x) ? x : 0) * static_cast<float>(resolution_ - 1);
    float fz = clamp01(std::isfinite(z) ? z : 0) * static_cast<float>(resolution_ - 1);
    // The cell index stops at resolution - 2 so that ix + 1 exists. With 65 samples, x = 1 gives
    // fx = 64, ix = 63 and tx = 1, which lands exactly on the last sample.
    int ix = std::min(static_cast<int>(fx), resolution_ - 2),
        iz = std::min(static_cast<int>(fz), resolution_ - 2);
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    float a = lerpf(getHeight(ix, iz), getHeight(ix + 1, iz), tx);
    float b = lerpf(getHeight(ix, iz + 1), getHeight(ix + 1, iz + 1), tx);
    return lerpf(a, b, tz) * size.y;
}

// The order matters: size comes before hills, which are sampled in metres, and heights come before
// scatter, which sets trees on the surface. On failure it returns null with the asset name in
// front of the message, and the half-filled object is dropped.
std::shared_ptr<TerrainData> TerrainData::fromJson(const nlohmann::json& j, const std::string& name,
                                                   std::string& err) {
    auto fail = [&](const std::string& what) {
        err = name + ": " + what;
        return nullptr;
    };
    if (!j.is_object()) return fail("a terrain file is a JSON object");
    auto d = std::make_shared<TerrainData>();
    d->name = name;
    auto vec3 = [](const nlohmann::json& v, Vec3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (const auto& x : v)
            if (!x.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    };
    try {
        // x and z must be above zero because sampleHeight and buildMesh divide by them or by cell
        // sizes made from them. A y of zero is accepted and gives flat ground.
        if (j.contains("size") &&
            (!vec3(j["size"], d->size) || d->size.x <= 0 || d->size.z <= 0 || d->size.y < 0))
            return fail("size must be three positive numbers");
        if (j.contains("heights")) {
            // A missing resolution reads as 0, which setHeights rejects. When both are present,
            // heights win over hills.
            int res = j.value("heightmapResolution", 0);
            std::vector<float> h = j["heights"].get<std::vector<float>>();
            if (!d->setHeights(res, std::move(h)))
                return fail("heights must hold heightmapResolution squared values (resolution 2 to 4097)");
        } else if (j.contains("hills")) {
            const auto& hj = j["hills"];
            int res = j.value("heightmapResolution", 65);
            if (res < 2 || res > 1025) return fail("heightmapResolution must be 2 to 1025");
            auto seed = static_cast<uint32_t>(hj.value("seed", 1));
            // The floor on scale keeps the divisions by it finite.
            float height = hj.value("height", 0.5f), scale = std::max(hj.value("scale", 40.0f), 1e-3f);
            std::vector<float> h(static_cast<size_t>(res) * static_cast<size_t>(res));
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) {
                    // Noise is sampled in metres, so resolution changes the detail but not where
                    // the hills lie: across 100 m, sample 32 of 65 and sample 64 of 129 both sit
                    // at 50 m.
                    float wx = d->size.x * static_cast<float>(x) / static_cast<float>(res - 1);
                    float wz = d->size.z * static_cast<float>(z) / static_cast<float>(res - 1);
                    h[static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x)] =
                        height * hills(seed, wx / scale, wz / scale);
                }
            // The result needs no check, since the resolution and count already fit. Clamping
            // inside cuts hill tops flat where a height above 1 pushes samples past 1.
            d->setHeights(res, std::move(h));
        }
        if (j.contains("colors")) {
            const auto& c = j["colors"];
            if ((c.contains("low") && !readColor(c["low"], d->lowColor)) ||
                (c.contains("high") && !readColor(c["high"], d->highColor)) ||
                (c.contains("steep") && !readColor(c["steep"], d->steepColor)))
                return fail("colours are \"#rrggbb\" or [r, g, b]");
        }
        // The prefab id is only stored here; it is looked up when a Terrain builds its prototypes.
        for (const auto& p : j.value("treePrototypes", nlohmann::json::array())) {
            TreePrototype tp;
            tp.prefab = p.value("prefab", std::string());
            tp.bendFactor = p.value("bendFactor", 0.0f);
            d->treePrototypes.push_back(tp);
        }
        for (const auto& t : j.value("treeInstances", nlohmann::json::array())) {
            TreeInstance ti;
            if (!t.contains("position") || !vec3(t["position"], ti.position))
                return fail("a tree instance needs a position");
            ti.widthScale = t.value("widthScale", 1.0f);
            ti.heightScale = t.value("heightScale", 1.0f);
            ti.rotation = t.value("rotation", 0.0f);
            // The index is not checked against the prototypes here; emitDrawItems skips trees
            // whose index is out of range.
            ti.prototypeIndex = t.value("prototypeIndex", 0);
            d->treeInstances.push_back(ti);
        }
        if (j.contains("scatter")) {
            const auto& s = j["scatter"];
            int count = s.value("count", 0);
            if (count < 0 || count > 1000000) return fail("scatter count must be 0 to 1000000");
            std::vector<int> protos = s.value("prototypes", std::vector<int>{0});
            if (protos.empty()) protos = {0};
            // Raising the upper limit to the lower one keeps the range in order: a minScale of 2
            // with no maxScale gives exactly 2 for every scattered tree.
            float lo = s.value("minScale", 0.8f), hi = std::max(s.value("maxScale", 1.2f), lo);
            uint32_t state = static_cast<uint32_t>(s.value("seed", 1)) * 2654435761u + 1;
            auto next = [&] {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // Dividing 24 bits by 2 to the 24th gives values from 0 up to but not including 1.
                return (state & 0xffffff) / float(0x1000000);
            };
            for (int i = 0; i < count; ++i) {
                TreeInstance ti;
                // Braced initialisers run left to right, so x is drawn before z. Each tree takes
                // five draws in a fixed order (x, z, scale, rotation, prototype); changing that
                // order would move the trees of existing scatter seeds.
                ti.position = {next(), 0, next()};
                // Positions are stored as fractions and emitDrawItems multiplies by size.y again,
                // so metres are divided back here: a surface at 12 m with size.y 30 stores 0.4.
                // The floor avoids dividing by zero on flat terrain.
                ti.position.y =
                    d->getInterpolatedHeight(ti.position.x, ti.position.z) / std::max(d->size.y, 1e-6f);
                float sc = lerpf(lo, hi, next());
                ti.widthScale = ti.heightScale = sc;
                ti.rotation = next() * 2 * kPi;
                // With three entries in protos, a draw of 0.7 gives 2.1 and so picks entry 2.
                // Listing a prototype twice doubles its share.
                ti.prototypeIndex =
                    protos[static_cast<size_t>(next() * static_cast<float>(protos.size())) % protos.size()];
                d->treeInstances.push_back(ti);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // The JSON library throws when a value has the wrong type, so this turns such a mistake
        // anywhere above into an ordinary load error.
        return fail(std::string("wrong value: ") + e.what());
    }
    return d;
}

std::shared_ptr<TerrainData> TerrainData::load(const std::string& name, std::string& err) {
    nlohmann::json j;
    std::string e;
    if (!readJsonFile(Assets::path(name), j, e)) {
        err = name + ": " + e;
        return nullptr;
    }
    return fromJson(j, name, err);
}

GameObject* TreePrototype::prefabObject() const {
    Engine* e = Engine::current();
    // Only "#" followed by at least one character counts as an id; any other text, or having no
    // current engine, gives null.
    if (!e || prefab.size() < 2 || prefab[0] != '#') return nullptr;
    return e->templateById(prefab.substr(1));
}

// ------------------------------------------------------------------ component

Terrain::Terrain() { terrains().push_back(this); }
// The list holds raw pointers that the static lookups dereference, so a terrain must leave it
// before it is gone.
Terrain::~Terrain() { std::erase(terrains(), this); }

// Terrains are tried in the order they were constructed.
Terrain* Terrain::activeTerrain() {
    for (Terrain* t : terrains())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    for (Terrain* t : terrains())
        if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

Vec3 Terrain::getPosition() const { return transform().position(); }

float Terrain::sampleHeight(Vec3 worldPosition) const {
    const TerrainData* d = terrainData.get();
    if (!d) return 0;
    // Going through local space accounts for the terrain's own placement: for an unrotated,
    // unscaled terrain 100 m wide at x = 50, world x = 75 becomes 25 and then 0.25. Points beyond
    // the edge read the border height.
    Vec3 local = transform().inverseTransformPoint(worldPosition);
    return d->getInterpolatedHeight(local.x / d->size.x, local.z / d->size.z);
}

Bounds Terrain::computeLocalBounds() const {
    const TerrainData* d = terrainData.get();
    if (!d) return {};
    float top = d->size.y;
    // Doubling the prototype's top leaves room for enlarged instances: with size.y 30 and a 25 m
    // tree this gives 80, above the flat allowance of 70 below. protos_ stays empty until the
    // first tree drawing, which is when that allowance matters.
    for (const Proto& p : protos_) top = std::max(top, d->size.y + p.bounds.max().y * 2);
    if (!d->treeInstances.empty()) top = std::max(top, d->size.y + 40);  // room for trees not yet read
    return Bounds::fromMinMax({0, 0, 0}, {d->size.x, top, d->size.z});
}

// Makes one vertex per height sample in local space and refills the same Mesh object on later
// calls. The caller must make sure terrainData is set.
void Terrain::buildMesh() {
    const TerrainData& d = *terrainData;
    const int n = d.heightmapResolution();
    std::vector<Vec3> pos, nrm;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    pos.reserve(static_cast<size_t>(n * n));
    const float sx = d.size.x / static_cast<float>(n - 1), sz = d.size.z / static_cast<float>(n - 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float h = d.getHeight(x, z);
            pos.push_back({static_cast<float>(x) * sx, h * d.size.y, static_cast<float>(z) * sz});
            // Slope is the rise between the two neighbours in metres over two cell widths. Border
            // samples rely on getHeight's clamping for the neighbour they lack.
            float dx = (d.getHeight(x + 1, z) - d.getHeight(x - 1, z)) * d.size.y / (2 * sx);
            float dz = (d.getHeight(x, z + 1) - d.getHeight(x, z - 1)) * d.size.y / (2 * sz);
            // For a surface y = f(x, z) the normal is (-df/dx, 1, -df/dz), scaled to unit length.
            Vec3 up = Vec3{-dx, 1, -dz}.normalized();
            nrm.push_back(up);
            // The steep colour takes over fully once up.y falls to 0.75, a slope of about 41
            // degrees; at 30 degrees up.y is 0.866 and the share about 0.54.
            float steep = clamp01((1 - up.y) * 4);
            Color c = lerp(d.lowColor, d.highColor, h);
            col.push_back(lerp(c, d.steepColor, steep));
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // Both triangles share the diagonal b-c and wind so that their cross products point
            // up; swapping two indices would turn a face over. With n = 3 the first cell has a =
            // 0, b = 1, c = 3, e = 4.
            auto a = static_cast<uint32_t>(z * n + x), b = a + 1, c = a + static_cast<uint32_t>(n), e = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, e});
        }
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    mesh_->name = "terrain";
    mesh_->clear();
    // 257 samples a side already make 66049 vertices, more than 16-bit indices can address.
    mesh_->setIndexFormat(IndexFormat::UInt32);
    mesh_->setVertices(std::move(pos));
    mesh_->setNormals(std::move(nrm));
    mesh_->setColors(std::move(col));
    mesh_->setTriangles(std::move(idx));
    meshFor_ = &d;
    meshVersion_ = d.version();
}

void Terrain::buildPrototypes() {
    // Parts hold raw pointers into the meshes that keep_ owns, so the two lists are cleared
    // together.
    protos_.clear();
    keep_.clear();
    const TerrainData& d = *terrainData;
    for (const TreePrototype& tp : d.treePrototypes) {
        Proto p;
        p.source = tp.prefabObject();
        if (GameObject* root = p.source) {
            // toRoot cancels the root's own scale along with its placement, so the scale is kept
            // apart and multiplied into each tree's matrix when drawing.
            p.scale = root->transform().localScale();
            const Mat4 toRoot = root->transform().worldToLocalMatrix();
            bool haveBounds = false;
            // Appends one part per drawable submesh to out, and grows p.bounds across all levels
            // so that culling covers whichever level is picked.
            auto partsOf = [&](const std::vector<Renderer*>& rs, std::vector<Part>& out) {
                for (Renderer* r : rs) {
                    auto* mr = dynamic_cast<MeshRenderer*>(r);
                    auto* f = mr ? mr->gameObject().getComponent<MeshFilter>() : nullptr;
                    if (!f || !f->sharedMesh || f->sharedMesh->vertexCount() == 0) continue;
                    // Shared ownership keeps the mesh alive while the parts point into it, even if
                    // the template's filter switches to another mesh.
                    keep_.push_back(f->sharedMesh);
                    const Mesh& m = *f->sharedMesh;
                    Mat4 local = toRoot * r->transform().localToWorldMatrix();
                    Bounds b = m.bounds().transformed(local);
                    // The first box replaces the default bounds, which would otherwise count as
                    // part of the tree.
                    if (!haveBounds) p.bounds = b;
                    haveBounds = true;
                    p.bounds.encapsulate(b.min());
                    p.bounds.encapsulate(b.max());
                    // Submeshes beyond the material list are left out, but at least one is tried:
                    // three submeshes with two materials give two parts, and an empty list gives
                    // submesh 0 with the plain material.
                    for (int s = 0; s < m.subMeshCount() &&
                                    s < static_cast<int>(std::max<size_t>(r->sharedMaterials.size(), 1));
                         ++s) {
                        SubMesh sm = m.getSubMesh(s);
                        if (sm.indexCount == 0 && !m.data().indices.empty()) continue;
                        const MaterialAsset* mat = static_cast<size_t>(s) < r->sharedMaterials.size()
                                                       ? r->sharedMaterials[static_cast<size_t>(s)].get()
                                                       : nullptr;
                        out.push_back({&m.data(), sm.indexStart, sm.indexCount, mat, local});
                    }
                }
            };
            auto* g = root->getComponent<LODGroup>();
            if (g && g->lodCount() > 0) {
                for (const LOD& l : g->getLODs()) {
                    std::vector<Renderer*> rs;
                    for (const Ref<Renderer>& r : l.renderers)
                        if (Renderer* rr = r.get()) rs.push_back(rr);
                    // The level is pushed before its parts are gathered because partsOf writes
                    // into levels.back(). Levels keep the group's order, which the search in
                    // emitDrawItems depends on.
                    p.levels.push_back({l.screenRelativeTransitionHeight, {}});
                    partsOf(rs, p.levels.back().parts);
                }
                if (g->size <= 0) g->recalculateBounds();
                p.size = std::max(g->size, 1e-3f);
            } else {
                p.levels.push_back({0, {}});
                std::vector<Renderer*> rs;
                // Templates are never live: "active" here is each object's own switch up to the root.
                for (Renderer* r : root->getComponentsInChildren<Renderer>(true)) {
                    bool on = true;
                    // Walks from the renderer up to and including the root, and stops at the first
                    // switched-off object. Parents above the root do not count.
                    for (const Transform* t = &r->transform(); on && t;
                         t = t == &root->transform() ? nullptr : t->parent())
                        on = t->gameObject().activeSelf();
                    if (on) rs.push_back(r);
                }
                partsOf(rs, p.levels.back().parts);
                // Extents are half sizes, so extents of 1, 3 and 1 give a size of 6.
                p.size = 2 * std::max({p.bounds.extents.x, p.bounds.extents.y, p.bounds.extents.z, 1e-3f});
            }
        }
        // An entry is added even when the template is missing, so that prototypeIndex still lines
        // up and the count check in emitDrawItems holds.
        protos_.push_back(std::move(p));
    }
    protosFor_ = &d;
}

void Terrain::emitDrawItems(DrawContext& ctx) {
    // Reset before the early returns, so a terrain that draws no trees reports 0.
    treesDrawn_ = 0;
    const TerrainData* d = terrainData.get();
    if (!d) return;
    const Mat4& world = transform().localToWorldMatrix();
    if (drawHeightmap) {
        if (!mesh_ || meshFor_ != d || meshVersion_ != d->version()) buildMesh();
        static const DrawMaterial kPlain;
        ctx.draw(mesh_->data(), world, materialTemplate ? materialTemplate->drawMaterial() : kPlain);
    }
    // Written as a negated comparison so that a NaN distance also draws nothing.
    if (!drawTreesAndFoliage || !(treeDistance > 0) || d->treeInstances.empty()) return;
    if (protosFor_ != d || protos_.size() != d->treePrototypes.size()) buildPrototypes();
    const Camera& cam = ctx.camera();
    const CameraPass& pass = ctx.pass();
    const std::array<Plane, 6> planes = GeometryUtility::calculateFrustumPlanes(pass.projection * pass.view);
    const Vec3 eye = cam.transform().position();
    const float maxSq = treeDistance * treeDistance;
    const float bias = std::max(QualitySettings::lodBias(), 1e-6f);
    // Visible height at one metre from the camera: a 60 degree field of view gives about 1.155.
    // The clamp keeps the tangent finite and above zero.
    const float view = 2 * std::tan(std::clamp(cam.fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
    static const DrawMaterial kPlain;
    for (const TreeInstance& t : d->treeInstances) {
        if (t.prototypeIndex < 0 || static_cast<size_t>(t.prototypeIndex) >= protos_.size()) continue;
        const Proto& p = protos_[static_cast<size_t>(t.prototypeIndex)];
        if (!p.source || p.levels.empty()) continue;
        // The terrain's full transform decides where a tree stands, but its rotation and scale do
        // not turn or resize the tree itself.
        Vec3 at = world.transformPoint(
            {t.position.x * d->size.x, t.position.y * d->size.y, t.position.z * d->size.z});
        float dsq = (at - eye).lengthSq();
        if (dsq > maxSq) continue;
        Mat4 m = Mat4::trs(at, Quat::angleAxis(t.rotation * kRad2Deg, Vec3::up()),
                           {t.widthScale * p.scale.x, t.heightScale * p.scale.y, t.widthScale * p.scale.z});
        if (!GeometryUtility::testPlanesAABB(planes, p.bounds.transformed(m))) continue;
        const Level* level = &p.levels.front();
        if (p.levels.size() > 1) {
            // The share of the view height the tree fills: 6 m tall at 20 m with a 60 degree view
            // gives 6 / 23.1 = about 0.26 before the bias. The tiny addend avoids dividing by zero
            // when the camera stands on the tree, and an orthographic camera uses a fixed 1.
            float h = cam.orthographic ? 1.0f
                                       : p.size * std::max(t.widthScale, t.heightScale) /
                                             (std::sqrt(dsq) * view + 1e-9f) * bias;
            level = nullptr;
            // Takes the first level whose threshold is met, so thresholds must fall along the
            // list. With 0.5, 0.2 and 0.05, a share of 0.26 picks the second level, while 0.03
            // meets none and the tree is skipped.
            for (const Level& l : p.levels)
                if (h >= l.height) {
                    level = &l;
                    break;
                }
            if (!level) continue;
        }
        ++treesDrawn_;
        for (const Part& part : level->parts)
            ctx.draw(*part.mesh, m * part.local, part.material ? part.material->drawMaterial() : kPlain,
                     part.first, part.count);
    }
}

void Terrain::reflect(Reflect<Terrain>& r) {
    r.field("terrainData", &Terrain::terrainData)
        .field("treeDistance", &Terrain::treeDistance)
        .field("treeBillboardDistance", &Terrain::treeBillboardDistance)
        .field("detailObjectDistance", &Terrain::detailObjectDistance)
        .field("drawHeightmap", &Terrain::drawHeightmap)
        .field("drawTreesAndFoliage", &Terrain::drawTreesAndFoliage)
        .field("materialTemplate", &Terrain::materialTemplate);
    reflectBase(r);
}

}  // namespace hn
