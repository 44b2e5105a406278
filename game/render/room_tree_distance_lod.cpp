/*
 * Draws a terrain's trees per camera, giving each tree a near or far set of mesh parts by its
 * horizontal distance and submitting the parts in batches. Initialize turns the terrain's
 * prototypes and instances into batches, part lists and tree records. RenderForCamera then
 * refreshes the batch matrices when the view or a setting changed or the interval ran out, and
 * draws them. Those matrices are shared between cameras and describe only the view refreshed last.
 * The terrain's own tree distance is held at zero from RenderForCamera until RestoreNativeDistance
 * puts it back.
 */
#include "game/render/room_tree_distance_lod.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/graphics.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/system_info.h"
#include "game/render/room_winter_regions.h"

namespace hn {

// Levels outside the table use its nearest end: with three entries, level 5 reads entry 2 and
// level -1 reads entry 0. The empty case must return first, as there is no last index to clamp to.
float RoomTreeDistanceLOD::ActiveDistanceFor(const std::vector<float>& table, int level) {
    if (table.empty()) return 30;
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

int RoomTreeDistanceLOD::QualitySettingsLevel() { return QualitySettings::getQualityLevel(); }

float RoomTreeDistanceLOD::EffectiveDrawDistance() const {
    if (!TreesVisible) return 0;
    if (drawDistance > 0) return drawDistance;
    // The remembered value is used once initialised because the terrain's own treeDistance reads 0
    // while it is suppressed.
    if (initialized_) return requestedDistance_;
    if (const Terrain* t = terrain.get()) return t->treeDistance;
    return 0;
}

void RoomTreeDistanceLOD::onEnable() {
    if (!render_util::gamePlaying()) return;
    // May leave without building anything when the terrain or its data is not there yet;
    // RenderForCamera tries again.
    Initialize();
    hook_.registerOn([this](Camera& c) { RenderForCamera(&c); }, [this] { RestoreNativeDistance(); });
}

void RoomTreeDistanceLOD::onDisable() {
    // The hook goes first, so its callbacks are no longer registered when Release clears the lists
    // they use.
    hook_.unregister();
    Release();
}

// Yields one part per drawable submesh: a batch index and the matrix from the renderer to the
// root. Materials and batches are added to the shared lists on the way, so prototypes with equal
// parts end up in the same batch.
std::vector<RoomTreeDistanceLOD::Part> RoomTreeDistanceLOD::Parts(GameObject& root,
                                                                   const std::vector<Renderer*>& renderers) {
    std::vector<Part> out;
    // Takes the template's own placement, rotation and scale out of the parts. Initialize puts the
    // root's local scale back through each tree's record.
    const Mat4 toRoot = root.transform().worldToLocalMatrix();
    for (Renderer* r : renderers) {
        if (!r) continue;
        auto* filter = r->gameObject().getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh;
        // Ends at the shorter of the two lists: a mesh with 3 submeshes and 2 materials gives 2
        // parts.
        for (int s = 0; s < mesh->subMeshCount() && static_cast<size_t>(s) < r->sharedMaterials.size(); ++s) {
            const std::shared_ptr<MaterialAsset>& source = r->sharedMaterials[static_cast<size_t>(s)];
            if (!source) continue;
            std::shared_ptr<MaterialAsset> copy;
            // One copy per source material. The batch search below compares material pointers, so
            // a fresh copy for each renderer would keep equal parts from sharing a batch.
            for (auto& [src, c] : materials_)
                if (src == source.get()) copy = c;
            if (!copy) {
                // Instancing, keywords and colours are changed on a copy, which leaves the source
                // material as other renderers use it.
                copy = std::make_shared<MaterialAsset>(*source);
                copy->name = source->name + " (tree instances)";
                copy->enableInstancing = true;
                copy->disableKeyword("LOD_FADE_CROSSFADE");
                const Color ambient = RenderSettings::ambientLight();
                const Color fill{ambient.r * 0.25f, ambient.g * 0.25f, ambient.b * 0.25f, ambient.a * 0.25f};
                if (copy->hasProperty("_AmbientFill")) copy->setColor("_AmbientFill", fill);
                if (copy->hasProperty("_EmissionMap") && copy->hasProperty("_MainTex")) {
                    // The main texture doubles as the emission map, so the added light follows the
                    // surface colours. An ambient red of 0.4 gives a fill of 0.1, and with a base
                    // red of 0.5 the emission red is 0.05.
                    copy->setTexture("_EmissionMap", copy->mainTexture());
                    const Color base = copy->hasProperty("_Color") ? copy->color() : Color::white();
                    copy->setEmissionColor({base.r * fill.r, base.g * fill.g, base.b * fill.b, base.a * fill.a});
                    copy->enableKeyword("_EMISSION");
                }
                materials_.emplace_back(source.get(), copy);
            }
            const int layer = r->layer();
            size_t b = 0;
            for (; b < batches_.size(); ++b) {
                const Batch& x = batches_[b];
                // A batch is drawn with one mesh, submesh, material and layer, so a part may join
                // only when these match; the shadow settings must match as well.
                if (x.mesh == mesh && x.submesh == s && x.material == copy && x.layer == layer &&
                    x.shadows == r->shadowCastingMode && x.receiveShadows == r->receiveShadows)
                    break;
            }
            if (b == batches_.size()) {
                Batch nb;
                nb.mesh = mesh;
                nb.submesh = s;
                nb.layer = layer;
                nb.material = copy;
                nb.shadows = r->shadowCastingMode;
                nb.receiveShadows = r->receiveShadows;
                // Sized once to the largest slice, so Draw can copy matrices into it without
                // allocating.
                nb.buffer.resize(kMaxInstances);
                batches_.push_back(std::move(nb));
            }
            // The batch is kept as an index because batches_ may still grow and move its elements.
            out.push_back({b, toRoot * r->transform().localToWorldMatrix()});
        }
    }
    return out;
}

// Builds the lists once and returns at once on later calls, so callers need not check first.
// Without a terrain or its data initialized_ stays false and the next call tries again. Changes to
// the terrain's trees are picked up only after Release.
void RoomTreeDistanceLOD::Initialize() {
    if (initialized_) return;
    Terrain* t = terrain.get();
    if (!t || !t->terrainData) return;
    const TerrainData& data = *t->terrainData;
    requestedDistance_ = t->treeDistance;
    // Prototype slots: index into prototypes_ + 1, 0 for a prototype that yields nothing.
    std::vector<size_t> slot(data.treePrototypes.size(), 0);
    std::vector<Vec3> scales(data.treePrototypes.size(), Vec3::one());
    for (size_t i = 0; i < data.treePrototypes.size(); ++i) {
        GameObject* own = data.treePrototypes[i].prefabObject();
        GameObject* root = own;
        // The visual replacement is used only when the terrain's own template is missing or has no
        // LODGroup, and only if a replacement is set for that index.
        if ((!root || !root->getComponent<LODGroup>()) && i < visualPrototypes.size() && visualPrototypes[i].get())
            root = visualPrototypes[i].get();
        if (!root) continue;
        // A replacement standing in for a missing template lends its own scale.
        scales[i] = (own ? own : root)->transform().localScale();
        Prototype p;
        auto* group = root->getComponent<LODGroup>();
        if (group && group->lodCount() > 0) {
            auto levelRenderers = [](const LOD& l) {
                std::vector<Renderer*> rs;
                for (const Ref<Renderer>& r : l.renderers) rs.push_back(r.get());
                return rs;
            };
            const auto& lods = group->getLODs();
            p.near = Parts(*root, levelRenderers(lods.front()));
            // Only the first and last levels are used: of three, level 0 is near and level 2 is
            // far. With a single level both sets are the same and distance changes nothing
            // visible.
            p.far = lods.size() >= 2 ? Parts(*root, levelRenderers(lods.back())) : p.near;
        } else {
            // Templates are never live: "active" is each object's own switch up to the root.
            std::vector<Renderer*> rs;
            for (Renderer* r : root->getComponentsInChildren<Renderer>(true)) {
                bool on = true;
                for (const Transform* x = &r->transform(); on && x; x = x == &root->transform() ? nullptr : x->parent())
                    on = x->gameObject().activeSelf();
                if (on) rs.push_back(r);
            }
            p.near = Parts(*root, rs);
            p.far = p.near;
        }
        prototypes_.push_back(std::move(p));
        // Read after the push, so the first usable prototype gets 1 and 0 stays free to mean none;
        // the records subtract the 1 again.
        slot[i] = prototypes_.size();
    }
    const Mat4& world = t->transform().localToWorldMatrix();
    for (const TreeInstance& inst : data.treeInstances) {
        // Prototype indices come from data: anything outside the list is skipped.
        if (!render_util::inRange(inst.prototypeIndex, slot.size())) continue;
        const size_t i = static_cast<size_t>(inst.prototypeIndex);
        if (slot[i] == 0) continue;
        Record rec;
        // Instance positions are fractions of the terrain's size: x = 0.5 on a terrain 200 wide is
        // 100 in its local space, before the terrain's transform is applied.
        rec.position = world.transformPoint(
            {inst.position.x * data.size.x, inst.position.y * data.size.y, inst.position.z * data.size.z});
        const Vec3 s = scales[i];
        // The rotation is stored in radians and turns the tree about the vertical axis only. The
        // terrain's transform affects the position but not the tree's rotation or scale.
        rec.matrix = Mat4::trs(rec.position, Quat::angleAxis(inst.rotation * kRad2Deg, Vec3::up()),
                               {inst.widthScale * s.x, inst.heightScale * s.y, inst.widthScale * s.z});
        rec.prototype = slot[i] - 1;
        records_.push_back(rec);
    }
    // Room for every tree's parts in each batch, so refreshes never allocate inside a camera callback.
    std::vector<std::vector<size_t>> need(prototypes_.size(), std::vector<size_t>(batches_.size(), 0));
    for (size_t p = 0; p < prototypes_.size(); ++p) {
        std::vector<size_t> nearN(batches_.size(), 0), farN(batches_.size(), 0);
        for (const Part& part : prototypes_[p].near) nearN[part.batch]++;
        for (const Part& part : prototypes_[p].far) farN[part.batch]++;
        // A tree draws either its near or its far parts, so the larger count is enough. With 2
        // near parts and 1 far part in a batch, 100 such trees reserve 200 matrices.
        for (size_t b = 0; b < batches_.size(); ++b) need[p][b] = std::max(nearN[b], farN[b]);
    }
    std::vector<size_t> perBatch(batches_.size(), 0);
    for (const Record& rec : records_)
        for (size_t b = 0; b < batches_.size(); ++b) perBatch[b] += need[rec.prototype][b];
    for (size_t b = 0; b < batches_.size(); ++b) batches_[b].matrices.reserve(perBatch[b]);
    initialized_ = true;
}

bool RoomTreeDistanceLOD::ShouldRenderTrees(Camera* camera) {
    Terrain* t = terrain.get();
    if (!camera || !isActiveAndEnabled() || !t || !t->isActiveAndEnabled() || !t->drawTreesAndFoliage) return false;
    if (!regionsResolved_) {
        // Set before the search, so a scene without RoomWinterRegions is searched once and not for
        // each camera. Only components on root objects are found, and Release allows a new search.
        regionsResolved_ = true;
        if (Engine* e = Engine::current())
            for (GameObject* root : e->roots())
                if (root)
                    if (auto* w = root->getComponent<RoomWinterRegions>()) {
                        winterRegions_ = Ref<RoomWinterRegions>(w);
                        break;
                    }
    }
    const RoomWinterRegions* w = winterRegions_.get();
    // Without a regions component the trees are drawn.
    return !w || !w->HidesOutdoorsForCamera(camera);
}

// The result points into cameraStates_; do not hold it across Refresh, which may add an entry.
RoomTreeDistanceLOD::CameraState* RoomTreeDistanceLOD::stateOf(const Camera* camera) {
    for (auto& [cam, state] : cameraStates_)
        if (cam.get() == camera) return &state;
    return nullptr;
}

void RoomTreeDistanceLOD::RenderForCamera(Camera* camera) {
    Terrain* t = terrain.get();
    if (!render_util::gamePlaying() || !isActiveAndEnabled() || !camera || !t || !t->isActiveAndEnabled()) return;
    if (camera->cameraType != CameraType::Game && camera->cameraType != CameraType::SceneView) return;
    if (!ShouldRenderTrees(camera)) {
        NearTrees = FarTrees = 0;
        SubmittedTriangles = 0;
        SubmittedBatches = 0;
        lastRendered_ = Ref<Camera>(camera);
        return;
    }
    Initialize();
    if (!initialized_) return;
    // The guard keeps a second call before the restore from reading back the 0 written here and
    // remembering it as the wanted distance. TreesVisible is derived anew each time, so a terrain
    // distance of 0 also hides these trees.
    if (!nativeSuppressed_) {
        requestedDistance_ = t->treeDistance;
        TreesVisible = requestedDistance_ > 0;
        t->treeDistance = 0;
        nativeSuppressed_ = true;
    }
    const CameraState* s = stateOf(camera);
    // The batches hold one view, so a change of camera forces a refresh even when that camera's
    // state is recent. The stored settings are exact copies, which makes comparing floats for
    // equality sound. Camera movement alone does not trigger a refresh; it waits for nextRefresh.
    if (view_.get() != camera || !s || s->quality != QualitySettingsLevel() || Time::unscaledTime() >= s->nextRefresh ||
        s->modelDistance != ActiveDistance() || s->drawDistance != EffectiveDrawDistance() ||
        s->farClip != camera->farClipPlane)
        Refresh(camera);
    Draw(camera);
    lastRendered_ = Ref<Camera>(camera);
}

// Acts only after a suppression, so the hook and Release can both call it. An unguarded second
// call could overwrite a distance set on the terrain in the meantime.
void RoomTreeDistanceLOD::RestoreNativeDistance() {
    if (!nativeSuppressed_) return;
    if (Terrain* t = terrain.get()) {
        t->treeDistance = requestedDistance_;
        nativeSuppressed_ = false;
    }
}

void RoomTreeDistanceLOD::Refresh(Camera* camera) {
    // placeholder
    Initialize();
    if (!initialized_ || !camera) return;
    view_ = Ref<Camera>(camera);
    CameraState* s = stateOf(camera);
    if (!s) {
        cameraStates_.emplace_back(Ref<Camera>(camera), CameraState{});
        s = &cameraStates_.back().second;
        // One entry per record, in the same order. Zero in classified marks a tree this camera has
        // not judged yet, so its near value is not consulted.
        s->near.assign(records_.size(), 0);
        s->classified.assign(records_.size(), 0);
    }
    // Read before the new level is stored, because the comparison decides below whether the
    // earlier near and far choices still count.
    const int q0 = s->quality;
    const int quality = QualitySettingsLevel();
    s->quality = quality;
    s->nextRefresh = Time::unscaledTime() + refreshInterval;
    s->modelDistance = ActiveDistance();
    s->drawDistance = EffectiveDrawDistance();
    s->farClip = camera->farClipPlane;

    // Clearing keeps the capacity reserved in Initialize, which is what lets the loop below push
    // without allocating.
    for (Batch& b : batches_) b.matrices.clear();
    NearTrees = FarTrees = 0;
    const Vec3 p = camera->transform().position();
    const float D = s->modelDistance;
    // With a draw distance of 200 and a far plane at 100, trees are kept up to min(200, 130) =
    // 130.
    const float cap = std::min(s->drawDistance, camera->farClipPlane + 30);
    const float capSq = cap * cap;
    const std::array<Plane, 6> planes = GeometryUtility::calculateFrustumPlanes(*camera);
    const bool sameQuality = q0 == quality;
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& rec = records_[i];
        const float dx = p.x - rec.position.x, dz = p.z - rec.position.z;
        // Height is left out, so a camera high above a tree still counts as near it.
        const float d2 = dx * dx + dz * dz;
        float threshold = D * D;
        if (sameQuality && s->classified[i]) {
            // The boundary shifts away from the tree's current state to stop it flickering between
            // models. With D = 30 and hysteresis 3, a near tree stays near up to 33 and a far one
            // turns near at 27. New trees and a changed quality level use plain D.
            const float widened = s->near[i] ? D + hysteresis : D - hysteresis;
            threshold = widened * widened;
        }
        const bool near = d2 <= threshold;
        // Stored before the culling tests, so trees that are hidden or out of view keep an
        // up-to-date state too.
        s->near[i] = near;
        s->classified[i] = 1;
        rec.near = near;
        rec.classified = true;
        if (!(d2 <= capSq) || !TreesVisible) continue;
        // Every tree gets this same box, raised 12 above its base and not measured from the mesh;
        // a much larger prototype needs it enlarged, or it vanishes at the screen edge.
        const Bounds box{rec.position + Vec3{0, 12, 0}, {25, 40, 25}};
        if (!GeometryUtility::testPlanesAABB(planes, box)) continue;
        (near ? NearTrees : FarTrees) += 1;
        const Prototype& proto = prototypes_[rec.prototype];
        for (const Part& part : near ? proto.near : proto.far)
            batches_[part.batch].matrices.push_back(rec.matrix * part.local);
    }
}

void RoomTreeDistanceLOD::Draw(Camera* camera) {
    SubmittedTriangles = 0;
    SubmittedBatches = 0;
    const bool instancing = SystemInfo::supportsInstancing();
    for (Batch& b : batches_) {
        const size_t n = b.matrices.size();
        const SubMesh sm = b.mesh->getSubMesh(b.submesh);
        // A mesh without indices is drawn straight from its vertices, so those are counted; three
        // make a triangle.
        const int64_t indices = b.mesh->data().indices.empty() ? b.mesh->vertexCount() : sm.indexCount;
        SubmittedTriangles += static_cast<int64_t>(n) * (indices / 3);
        // Rounds up: kMaxInstances trees' parts make one batch, one more makes two, and an empty
        // batch adds 0.
        SubmittedBatches += static_cast<int>((n + kMaxInstances - 1) / kMaxInstances);
        if (instancing) {
            // Each call takes at most kMaxInstances matrices, the size of the buffer, and the last
            // slice carries the remainder.
            for (size_t start = 0; start < n; start += kMaxInstances) {
                const size_t k = std::min(n - start, static_cast<size_t>(kMaxInstances));
                std::copy_n(b.matrices.begin() + static_cast<std::ptrdiff_t>(start), k, b.buffer.begin());
                Graphics::renderMeshInstanced(b.mesh, b.submesh, b.material, {b.buffer.data(), k}, b.layer, camera);
            }
        } else {
            // Without instancing support each matrix becomes its own draw call.
            for (const Mat4& m : b.matrices) Graphics::drawMesh(b.mesh, m, b.material, b.layer, camera, b.submesh);
        }
    }
}

void RoomTreeDistanceLOD::Release() {
    // Comes first, while requestedDistance_ still belongs to this terrain's suppression. The lists
    // below are then cleared together, since records index prototypes and parts index batches.
    RestoreNativeDistance();
    materials_.clear();
    batches_.clear();
    prototypes_.clear();
    records_.clear();
    cameraStates_.clear();
    view_ = {};
    lastRendered_ = {};
    winterRegions_ = {};
    initialized_ = false;
    regionsResolved_ = false;
}

void RoomTreeDistanceLOD::reflect(Reflect<RoomTreeDistanceLOD>& r) {
    // The built lists and per-camera states are not registered; Initialize and Refresh make them
    // again.
    r.field("terrain", &RoomTreeDistanceLOD::terrain)
        .field("visualPrototypes", &RoomTreeDistanceLOD::visualPrototypes)
        .field("modelDistances", &RoomTreeDistanceLOD::modelDistances)
        .field("drawDistance", &RoomTreeDistanceLOD::drawDistance)
        .field("hysteresis", &RoomTreeDistanceLOD::hysteresis)
        .field("refreshInterval", &RoomTreeDistanceLOD::refreshInterval)
        .field("TreesVisible", &RoomTreeDistanceLOD::TreesVisible)
        .field("NearTrees", &RoomTreeDistanceLOD::NearTrees)
        .field("FarTrees", &RoomTreeDistanceLOD::FarTrees)
        .field("SubmittedTriangles", &RoomTreeDistanceLOD::SubmittedTriangles)
        .field("SubmittedBatches", &RoomTreeDistanceLOD::SubmittedBatches);
}

}  // namespace hn
