/*
 * Builds the frame of camera passes from registered cameras, renderers and lights plus queued
 * immediate draws. render() rotates the draw queues and marks the frame stale; build() does the
 * real work, at once or when a reader calls ensureBuilt(). For each active camera in depth order,
 * renderCamera() opens a pass, runs the begin callback, chooses detail levels, culls, adds lights
 * and runs the end callback. During that turn current_ and currentCamera_ steer submitted draws
 * into the open pass. chooseLods() must raise lodStamp_ before cull() compares against it.
 */
#include "engine/render/render_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_resources.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace hn {

namespace {

ClearMode clearModeOf(CameraClearFlags f) {
    switch (f) {
        case CameraClearFlags::Skybox:
            return ClearMode::Skybox;
        case CameraClearFlags::SolidColor:
            return ClearMode::Color;
        case CameraClearFlags::Depth:
            return ClearMode::DepthOnly;
        case CameraClearFlags::Nothing:
            return ClearMode::Nothing;
    }
    return ClearMode::Skybox;
}

// Mask 5, binary 101, holds layers 0 and 2. The unsigned cast lets bit 31 test like the rest;
// layer must be 0 to 31.
bool inMask(int mask, int layer) { return (static_cast<uint32_t>(mask) >> layer) & 1u; }

Rect clampedViewport(const Rect& r) {
    float x0 = clamp01(r.x), y0 = clamp01(r.y);
    float x1 = clamp01(r.x + r.width), y1 = clamp01(r.y + r.height);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace

RenderModule::~RenderModule() {
    // Components normally die first (the engine frees objects before modules); anything left must not call
    // back into a freed module.
    for (Camera* c : cameras_) c->module_ = nullptr;
    // Only this list can hold null slots, which removeRenderer() leaves until the next build
    // compacts it.
    for (Renderer* r : renderers_)
        if (r) r->module_ = nullptr;
    for (Light* l : lights_) l->module_ = nullptr;
    for (LODGroup* g : lodGroups_) g->module_ = nullptr;
}

// ------------------------------------------------------------------ registration

void RenderModule::addCamera(Camera* c) {
    c->module_ = this;
    cameras_.push_back(c);
}

void RenderModule::removeCamera(Camera* c) {
    std::erase(cameras_, c);
    // build() may be walking order_ when a callback destroys a camera. Erasing the slot would
    // shift the next camera into a visited position and skip it.
    std::replace(order_.begin(), order_.end(), c, static_cast<Camera*>(nullptr));
    if (currentCamera_ == c) currentCamera_ = nullptr;
    c->module_ = nullptr;
}

void RenderModule::addRenderer(Renderer* r) {
    r->module_ = this;
    r->moduleIndex_ = renderers_.size();
    renderers_.push_back(r);
    ++rendererCount_;
}

void RenderModule::removeRenderer(Renderer* r) {
    // Checking that the slot still holds this renderer keeps a second removal from lowering the
    // count again, as the slot is null by then.
    if (r->moduleIndex_ < renderers_.size() && renderers_[r->moduleIndex_] == r) {
        renderers_[r->moduleIndex_] = nullptr;
        // cull() reads cached renderers through this copy alone, so it must be cleared too.
        if (r->moduleIndex_ < cull_.size()) cull_[r->moduleIndex_].renderer = nullptr;
        rendererHoles_ = true;
        --rendererCount_;
    }
    r->module_ = nullptr;
}

void RenderModule::addLight(Light* l) {
    l->module_ = this;
    lights_.push_back(l);
}

void RenderModule::removeLight(Light* l) {
    std::erase(lights_, l);
    l->module_ = nullptr;
}

void RenderModule::addLodGroup(LODGroup* g) {
    g->module_ = this;
    lodGroups_.push_back(g);
}

void RenderModule::removeLodGroup(LODGroup* g) {
    std::erase(lodGroups_, g);
    g->module_ = nullptr;
}

// cull() skips a renderer whose lodSkipStamp_ equals lodStamp_, so raising the stamp voids the
// marks of earlier cameras without clearing them. If level 1 of 3 is chosen, levels 0 and 2 get
// the stamp and level 1 is reset to 0, which never matches. A negative choice leaves every level
// marked. A disabled group marks nothing.
void RenderModule::chooseLods(const Camera& camera) {
    ++lodStamp_;
    for (LODGroup* g : lodGroups_) {
        if (!g->isActiveAndEnabled() || g->lods.empty()) continue;
        const int chosen = g->levelFor(camera);
        for (int i = 0; i < g->lodCount(); ++i)
            if (i != chosen)
                for (const Ref<Renderer>& r : g->lods[static_cast<size_t>(i)].renderers)
                    if (Renderer* rr = r.get()) rr->lodSkipStamp_ = lodStamp_;
        if (chosen >= 0)  // a renderer listed in the chosen level too is drawn
            for (const Ref<Renderer>& r : g->lods[static_cast<size_t>(chosen)].renderers)
                if (Renderer* rr = r.get()) rr->lodSkipStamp_ = 0;
    }
}

// Closes holes in place and keeps creation order: A, null, B becomes A, B, and B's index drops
// from 2 to 1. Must run before refreshCullBoxes(), because cull_ shares these indices.
void RenderModule::compactRenderers() {
    if (!rendererHoles_) return;
    size_t w = 0;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        if (!renderers_[i]) continue;
        renderers_[i]->moduleIndex_ = w;
        renderers_[w++] = renderers_[i];
    }
    renderers_.resize(w);
    rendererHoles_ = false;
}

// Takes one snapshot for all cameras of the build. A renderer that a callback moves afterwards is
// still culled by this box, while its enabled state and layer are read afresh in cull().
void RenderModule::refreshCullBoxes() {
    cull_.resize(renderers_.size());
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        CullBox& c = cull_[i];
        c.renderer = r;
        c.cached = r && r->isActiveAndEnabled() && r->boundsFromOwnTransform();
        if (c.cached) c.box = r->bounds();
    }
}

// ------------------------------------------------------------------ immediate draws

void RenderModule::submit(const std::shared_ptr<Mesh>& mesh, const Mat4& matrix,
                          const std::shared_ptr<MaterialAsset>& material, int layer, Camera* camera,
                          int submeshIndex) {
    if (!mesh) return;
    QueuedDraw d{mesh, material, matrix, std::clamp(layer, 0, 31), Ref<Camera>(camera), submeshIndex, false};
    // During a camera's turn, a draw that names no camera goes into this pass alone, with no mask
    // or frustum test. Submitted outside a turn, it waits in pending_ and is offered to every
    // camera of the next frame.
    if (current_ && (!camera || camera == currentCamera_)) {
        drawQueued(d, *current_);
        // cull() may still walk inFlight_ in this turn or a later camera's, and would draw the
        // entry again.
        d.drawn = true;
        inFlight_.push_back(std::move(d));
        return;
    }
    pending_.push_back(std::move(d));
}

void RenderModule::submitInstanced(const std::shared_ptr<Mesh>& mesh, std::span<const Mat4> matrices,
                                   const std::shared_ptr<MaterialAsset>& material, int layer, Camera* camera,
                                   int submeshIndex) {
    if (!mesh || matrices.empty()) return;
    const int n = static_cast<int>(matrices.size());
    QueuedDraw d{mesh, material, Mat4::identity(), std::clamp(layer, 0, 31), Ref<Camera>(camera), submeshIndex,
                 false, n};
    if (current_ && (!camera || camera == currentCamera_)) {
        // Straight into this pass: every instance drawn, as one call.
        drawQueuedInstanced(d, matrices.data(), matrices.size(), *current_, nullptr);
        d.drawn = true;
        inFlight_.push_back(std::move(d));  // keeps the mesh alive until the frame is drawn
        return;
    }
    // An offset survives the vector reallocating as more calls are queued. With 10 matrices
    // waiting, a call of 3 records 10 and fills 10 to 12. render() swaps draws and matrices
    // together, so offsets stay right.
    d.firstMatrix = pendingMatrices_.size();
    pendingMatrices_.insert(pendingMatrices_.end(), matrices.begin(), matrices.end());
    pending_.push_back(std::move(d));
}

// On false, cull() has the renderer emit its own draws; on true, drawBatches() draws its entries
// later. Renderers may share an entry, so its stamp admits it once per camera, using lodStamp_
// because that changes with each one.
bool RenderModule::markBatched(Renderer& r) {
    if (r.staticBatch_ < 0 || static_cast<size_t>(r.staticBatch_) >= batches_.size()) return false;
    StaticBatch& b = batches_[static_cast<size_t>(r.staticBatch_)];
    if (!b.root.get()) {
        b.entries.clear();  // root gone: the members draw themselves again
        return false;
    }
    for (uint32_t e : r.staticEntries_) {
        if (e >= b.entries.size() || b.entries[e].stamp == lodStamp_) continue;
        b.entries[e].stamp = lodStamp_;
        batchTouched_.emplace_back(static_cast<uint32_t>(r.staticBatch_), e);
    }
    return true;
}

void RenderModule::drawBatches(DrawContext& ctx) {
    static const DrawMaterial kPlain;
    for (auto [bi, ei] : batchTouched_) {
        StaticBatch& b = batches_[bi];
        GameObject* root = b.root.get();
        if (!root || ei >= b.entries.size()) continue;
        const StaticBatch::Entry& e = b.entries[ei];
        const MeshData& data = e.mesh->data();
        if (data.positions.empty()) continue;
        ctx.draw(data, root->transform().localToWorldMatrix(), e.material ? e.material->drawMaterial() : kPlain);
        if (e.lightmapIndex >= 0) {
            const auto& maps = settings_.lightmaps;
            const auto i = static_cast<size_t>(e.lightmapIndex);
            // Patches the newest item of the pass, so it has to come straight after the draw call.
            if (i < maps.size() && maps[i]) ctx.pass().items.back().lightmap = &maps[i]->data();
        }
    }
    batchTouched_.clear();
}

// A mesh without indices leaves first and indices at 0 and ignores the submesh. With planes, each
// instance's box is tested on its own: of 5 matrices with 2 in view, the call carries 2.
void RenderModule::drawQueuedInstanced(const QueuedDraw& d, const Mat4* matrices, size_t count, DrawContext& ctx,
                                       const std::array<Plane, 6>* planes) {
    static const DrawMaterial kPlain;
    const DrawMaterial& m = d.material ? d.material->drawMaterial() : kPlain;
    const MeshData& data = d.mesh->data();
    uint32_t first = 0, indices = 0;
    if (data.indices.empty()) {
        if (data.positions.size() < 3) return;
    } else {
        SubMesh s = d.mesh->getSubMesh(d.submesh);
        if (s.indexCount == 0) return;
        first = s.indexStart;
        indices = s.indexCount;
    }
    if (planes) {
        instanceScratch_.clear();
        const Bounds box = d.mesh->bounds();
        for (size_t i = 0; i < count; ++i)
            if (GeometryUtility::testPlanesAABB(*planes, box.transformed(matrices[i])))
                instanceScratch_.push_back(matrices[i]);
        matrices = instanceScratch_.data();
        count = instanceScratch_.size();
    }
    ctx.drawInstanced(data, matrices, static_cast<uint32_t>(count), m, first, indices);
}

void RenderModule::drawQueued(const QueuedDraw& d, DrawContext& ctx) {
    static const DrawMaterial kPlain;
    const DrawMaterial& m = d.material ? d.material->drawMaterial() : kPlain;
    const MeshData& data = d.mesh->data();
    if (data.indices.empty()) {
        if (data.positions.size() >= 3) ctx.draw(data, d.matrix, m);
        return;
    }
    SubMesh s = d.mesh->getSubMesh(d.submesh);
    if (s.indexCount > 0) ctx.draw(data, d.matrix, m, s.indexStart, s.indexCount);
}

// ------------------------------------------------------------------ the frame

const CameraDrawRecord* RenderModule::drawRecord(const Camera& camera) const {
    ensureBuilt();
    // Entries past recordCount_ are leftovers of earlier frames, kept for their storage.
    for (size_t i = 0; i < recordCount_; ++i)
        if (records_[i].camera == &camera) return &records_[i];
    return nullptr;
}

// Reuses an old record so its renderer list keeps its capacity, which is why every count is reset.
// Growing records_ can move them, so a reference lasts only until the next call.
CameraDrawRecord& RenderModule::nextRecord(Camera& camera) {
    if (recordCount_ == records_.size()) records_.emplace_back();
    CameraDrawRecord& r = records_[recordCount_++];
    r.camera = &camera;
    r.renderers.clear();
    r.drawCount = 0;
    r.triangleCount = 0;
    r.instancedCalls = 0;
    r.instances = 0;
    r.lightCount = 0;
    return r;
}

void RenderModule::render() {
    ++stamp_;
    // Last frame's draws have been drawn by now; this frame's queued ones become the ones in flight.
    inFlight_.clear();
    std::swap(inFlight_, pending_);
    inFlightMatrices_.clear();
    std::swap(inFlightMatrices_, pendingMatrices_);
    built_ = false;
    // Subscribers that only change what a camera draws need no frame that nobody reads.
    const size_t drawOnly = drawOnlyHooks;
    // Each draw-only hook adds one subscriber to each of the four signals, so only a larger size
    // means someone else listens. With 2 hooks, a size of 2 asks for no build and 3 does.
    const bool callbacks = RenderPipelineManager::beginCameraRendering.size() > drawOnly ||
                           RenderPipelineManager::endCameraRendering.size() > drawOnly ||
                           Camera::onPreCull.size() > drawOnly || Camera::onPostRender.size() > drawOnly;
    if (buildEveryFrame_ || callbacks) build();
}

void RenderModule::build() {
    // Set first, so a callback or overlay that reads the frame meanwhile gets it as far as it is
    // done instead of starting a nested build.
    built_ = true;
    ++builds_;
    compactRenderers();
    refreshCullBoxes();
    frame_.clear();
    RenderResources::drain(frame_.releasedIds);
    frame_.screenWidth = Input::screenWidth();
    frame_.screenHeight = Input::screenHeight();
    frame_.resolutionScale = std::clamp(QualitySettings::resolutionScale(), 0.25f, 1.0f);
    frame_.textureMipmaps = QualitySettings::textureMipmaps();
    recordCount_ = 0;

    order_.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) order_.push_back(c);
    // The serial settles ties, as std::sort does not keep equals in order. Depths 1, 0, 0 with
    // serials 3, 5, 4 render as 4, 5, 3.
    std::sort(order_.begin(), order_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    for (size_t i = 0; i < order_.size(); ++i) {
        Camera* c = order_[i];  // a callback may have switched off (or destroyed) a later camera
        if (c && c->isActiveAndEnabled()) renderCamera(*c);
    }
    current_ = nullptr;
    currentCamera_ = nullptr;
    if (overlay_) overlay_(frame_);
}

// Called after the begin callback, so changes it made to the camera or the settings reach the
// pass.
void RenderModule::setupPass(const Camera& camera, CameraPass& pass) const {
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform().position();
    pass.viewport = clampedViewport(camera.rect);
    pass.clear = clearModeOf(camera.clearFlags);
    pass.background = camera.backgroundColor;
    pass.fog = settings_.fog;
    pass.fogColor = settings_.fogColor;
    pass.fogDensity = settings_.fogDensity;
    pass.ambient = settings_.ambientLight;
    if (const RenderTexture* t = camera.targetTexture.get()) {
        pass.targetTextureId = t->data().id;
        pass.targetWidth = t->width();
        pass.targetHeight = t->height();
    } else {
        pass.targetTextureId = 0;
        pass.targetWidth = pass.targetHeight = 0;
    }
}

void RenderModule::renderCamera(Camera& camera) {
    Rect px = camera.pixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    // Read once, so a callback that changes the pipeline cannot split the begin and end pair.
    const bool pipeline = GraphicsSettings::usesRenderPipeline();
    const size_t passIndex = frame_.passes.size();
    frame_.addPass();
    CameraDrawRecord& record = nextRecord(camera);
    DrawContext ctx(camera, frame_.passes[passIndex], record);
    current_ = &ctx;
    currentCamera_ = &camera;

    if (pipeline)
        RenderPipelineManager::beginCameraRendering.emit(camera);
    else
        Camera::onPreCull.emit(camera);

    const bool alive = currentCamera_ == &camera;  // removeCamera clears it if a callback destroyed it
    if (!alive || !camera.isActiveAndEnabled()) {
        // Switched off by a begin callback: nothing of it reaches the screen, but the end callback still
        // runs so whatever the begin callback changed is put back.
        frame_.passes.resize(passIndex);
        --recordCount_;
        // The pass that ctx refers to is gone, so draws the end callback submits must wait in the
        // queue instead of going through ctx.
        current_ = nullptr;
        if (alive) {
            if (pipeline)
                RenderPipelineManager::endCameraRendering.emit(camera);
            else
                Camera::onPostRender.emit(camera);
        }
        currentCamera_ = nullptr;
        return;
    }

    CameraPass& pass = frame_.passes[passIndex];
    setupPass(camera, pass);
    // Projection times view takes world space to clip space, so the planes come out in world
    // space, like the boxes tested.
    const std::array<Plane, 6> planes = GeometryUtility::calculateFrustumPlanes(pass.projection * pass.view);
    chooseLods(camera);
    cull(camera, ctx, planes);
    addLights(camera, pass, planes);
    record.lightCount = static_cast<int>(pass.lights.size());

    // current_ is still set here, so draws submitted by the end callback join this pass.
    if (pipeline)
        RenderPipelineManager::endCameraRendering.emit(camera);
    else
        Camera::onPostRender.emit(camera);
    current_ = nullptr;
    currentCamera_ = nullptr;
}

void RenderModule::cull(Camera& camera, DrawContext& ctx, const std::array<Plane, 6>& planes) {
    CameraDrawRecord& record = ctx.record();
    const int mask = camera.cullingMask;
    const size_t boxes = cull_.size();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r;
        if (i < boxes && cull_[i].cached) {
            const CullBox& c = cull_[i];
            if (!c.renderer || !GeometryUtility::testPlanesAABB(planes, c.box)) continue;
            r = c.renderer;
            if (!r->isActiveAndEnabled() || r->forceRenderingOff || r->lodSkipStamp_ == lodStamp_) continue;
            if (!inMask(mask, r->layer())) continue;
        } else {
            r = renderers_[i];
            if (!r || !r->isActiveAndEnabled() || r->forceRenderingOff || r->lodSkipStamp_ == lodStamp_) continue;
            if (!inMask(mask, r->layer())) continue;
            if (!GeometryUtility::testPlanesAABB(planes, r->bounds())) continue;
        }
        if (r->staticBatch_ >= 0 && markBatched(*r)) {
            record.renderers.push_back(r);
            r->visibleStamp_ = stamp_;
            continue;
        }
        // A renderer counts as visible only if it added a draw: with drawCount 12 before and
        // after, it stays out of the record.
        const int before = record.drawCount;
        r->emitDrawItems(ctx);
        if (record.drawCount > before) {
            record.renderers.push_back(r);
            r->visibleStamp_ = stamp_;
        }
    }
    drawBatches(ctx);
    for (size_t i = 0; i < inFlight_.size(); ++i) {  // a draw may submit more into this pass
        const QueuedDraw& d = inFlight_[i];
        if (d.drawn || !inMask(mask, d.layer)) continue;
        // A nonzero generation means a camera was named. Testing it, and not just a null get(),
        // keeps a draw whose camera no longer resolves from reaching every camera.
        if (d.camera.rawGeneration() && d.camera.get() != &camera) continue;
        if (d.callSize >= 0) {
            drawQueuedInstanced(d, inFlightMatrices_.data() + d.firstMatrix, static_cast<size_t>(d.callSize), ctx,
                                &planes);
            continue;
        }
        if (!GeometryUtility::testPlanesAABB(planes, d.mesh->bounds().transformed(d.matrix))) continue;
        drawQueued(d, ctx);
    }
}

void RenderModule::addLights(const Camera& camera, CameraPass& pass, const std::array<Plane, 6>& planes) {
    lightScratch_.clear();
    const Vec3 eye = camera.transform().position();
    for (const Light* l : lights_) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0 || l->lightmapBakeType == LightmapBakeType::Baked) continue;
        // The colour weights add up to 1, so white at intensity 2 gives 2. The floor keeps black
        // lights ranked by intensity: black at 2 gives 0.002.
        float strength =
            l->intensity * std::max(0.3f * l->color.r + 0.59f * l->color.g + 0.11f * l->color.b, 1e-3f);
        float score;
        if (l->type == LightType::Directional) {
            score = 1e9f + strength;  // lights everything: always first
        } else {
            Vec3 p = l->transform().position();
            if (l->range <= 0 || !GeometryUtility::testPlanesSphere(planes, p, l->range)) continue;
            float d = distance(p, eye);
            // Used for ranking only, not for shading. Strength 2 and range 10 score 2 at the eye,
            // 1 at distance 10 and 0.5 at 30.
            score = strength * l->range / (l->range + d);
        }
        lightScratch_.push_back({score, l->serial(), l});
    }
    // The quality level decides how many of the strongest lights a pass shades.
    const int cap = std::clamp(QualitySettings::pixelLightCount(), 0, kMaxLightsPerPass);
    const size_t keep = std::min(lightScratch_.size(), static_cast<size_t>(cap));
    // Only the first keep entries need an order. Equal scores fall back to the serial, so ties
    // resolve alike every frame.
    std::partial_sort(lightScratch_.begin(), lightScratch_.begin() + static_cast<std::ptrdiff_t>(keep),
                      lightScratch_.end(), [](const LightCandidate& a, const LightCandidate& b) {
                          if (a.score != b.score) return a.score > b.score;
                          return a.serial < b.serial;
                      });
    for (size_t i = 0; i < keep; ++i) pass.lights.push_back(lightScratch_[i].light->toItem());
}

}  // namespace hn
