#pragma once
// The render module: once a frame (step 9) it rebuilds the RenderFrame the backend draws. For each enabled
// camera, by depth then creation order: the begin callback of the acting pair, culling, the draw items and
// lights of the camera's pass, then the end callback. It also keeps what each camera drew (the draw record;
// headless this is all the null renderer does) and the scene's ambient and fog settings.
//
// Created on first use (Engine::module<RenderModule>()); cameras, renderers and lights register themselves
// when constructed. The UI module runs after it (moduleOrder 100 here) and appends screen canvases to the
// same frame. In steady state a frame allocates nothing: every vector keeps its storage.
//
// Building the frame is deferred until something reads it (the frame, the draw records, a renderer's
// visibility), so a headless run that reads nothing culls nothing. It is built during step 9 as before when
// a backend draws every frame (setBuildEveryFrame) or when any begin/end camera callback has subscribers
// (they must see culling happen between them) beyond those that only change what is drawn (drawOnlyHooks).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_record.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_settings.h"
#include "engine/render/static_batching.h"

namespace hn {

class Camera;
class DrawContext;
class Light;
class LODGroup;
class MaterialAsset;
class Mesh;
class Renderer;

class RenderModule : public EngineModule {
public:
    /// Most lights one pass carries.
    static constexpr int kMaxLightsPerPass = 8;

    RenderModule() = default;
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    int moduleOrder() const override { return 100; }
    void render() override;

    /// The frame of the last render (built now if it was deferred; the UI's overlay is in it).
    RenderFrame& frame() {
        ensureBuilt();
        return frame_;
    }
    const RenderFrame& frame() const {
        ensureBuilt();
        return frame_;
    }
    /// One record per camera rendered in the last frame, in render order.
    std::span<const CameraDrawRecord> drawRecords() const {
        ensureBuilt();
        return {records_.data(), recordCount_};
    }
    /// Builds the last render's frame now if it was deferred.
    void ensureBuilt() const {
        if (!built_) const_cast<RenderModule*>(this)->build();
    }
    /// Build at step 9 of every frame (a backend draws each one) instead of when first read.
    void setBuildEveryFrame(bool on) { buildEveryFrame_ = on; }
    /// Appended to every built frame after the camera passes (the UI's screen canvases).
    void setOverlay(std::function<void(RenderFrame&)> overlay) { overlay_ = std::move(overlay); }
    /// Frames built so far (a deferred frame that nothing read is never built).
    uint64_t buildCount() const { return builds_; }
    /// The record of one camera in the last frame, or null when it did not render.
    const CameraDrawRecord* drawRecord(const Camera& camera) const;
    /// Screen size used by the last render, pixels.
    int screenWidth() const { return frame_.screenWidth; }
    int screenHeight() const { return frame_.screenHeight; }
    /// Ambient light and fog for every pass.
    RenderSettingsValues& settings() { return settings_; }
    /// Number of renders so far.
    uint64_t frameStamp() const { return stamp_; }
    /// The camera being rendered, or null outside a camera's turn.
    Camera* currentCamera() const { return currentCamera_; }

    // --- registration (the components call these) ---
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addRenderer(Renderer* r);
    void removeRenderer(Renderer* r);
    void addLight(Light* l);
    void removeLight(Light* l);
    void addLodGroup(LODGroup* g);
    void removeLodGroup(LODGroup* g);
    /// Every camera made in this engine, in creation order (enabled or not).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    /// Live renderers registered (enabled or not).
    size_t rendererCount() const { return rendererCount_; }

    /// Subscriptions, one on each of the four camera callbacks, that only change what cameras draw (per-camera
    /// hiding that is undone after each camera). They alone do not make a frame be built when nobody reads it;
    /// whenever one is built, they run around each camera as any subscriber does.
    static inline size_t drawOnlyHooks = 0;

    /// Static batches made by StaticBatchingUtility (renderers hold an index; never shrinks).
    std::vector<StaticBatch>& staticBatches() { return batches_; }
    /// One instanced call: every matrix is an instance, the call counts as one draw (see Graphics).
    void submitInstanced(const std::shared_ptr<Mesh>& mesh, std::span<const Mat4> matrices,
                         const std::shared_ptr<MaterialAsset>& material, int layer, Camera* camera,
                         int submeshIndex);
    /// An immediate draw (see Graphics).
    void submit(const std::shared_ptr<Mesh>& mesh, const Mat4& matrix,
                const std::shared_ptr<MaterialAsset>& material, int layer, Camera* camera, int submeshIndex);

private:
    struct QueuedDraw {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<MaterialAsset> material;
        Mat4 matrix;
        int layer = 0;
        Ref<Camera> camera;
        int submesh = 0;
        bool drawn = false;  // went straight into a pass; only kept alive
        /// Instanced calls: the number of matrices, kept from `firstMatrix` in the queue's matrices (`matrix` is
        /// unused); -1 a plain draw.
        int callSize = -1;
        size_t firstMatrix = 0;
    };
    struct LightCandidate {
        float score;
        uint64_t serial;
        const Light* light;
    };

    void build();
    void renderCamera(Camera& camera);
    void setupPass(const Camera& camera, CameraPass& pass) const;
    /// Marks, for this camera, the renderers of every LOD level it does not draw.
    void chooseLods(const Camera& camera);
    void cull(Camera& camera, DrawContext& ctx, const std::array<Plane, 6>& planes);
    void addLights(const Camera& camera, CameraPass& pass, const std::array<Plane, 6>& planes);
    void drawQueued(const QueuedDraw& d, DrawContext& ctx);
    /// One instanced call of `d` at the given matrices; with `planes`, only the instances whose box is in view.
    void drawQueuedInstanced(const QueuedDraw& d, const Mat4* matrices, size_t count, DrawContext& ctx,
                             const std::array<Plane, 6>* planes);
    /// True when `r` belongs to a live batch: marks the batch's entries of its slots for this camera.
    bool markBatched(Renderer& r);
    void drawBatches(DrawContext& ctx);
    CameraDrawRecord& nextRecord(Camera& camera);
    void compactRenderers();
    /// Takes every renderer's world box once for the frame being built (see cull_).
    void refreshCullBoxes();

    RenderFrame frame_;
    RenderSettingsValues settings_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;  // creation order; null where one was destroyed
    size_t rendererCount_ = 0;
    bool rendererHoles_ = false;
    // One entry per renderer (same index), taken when a frame's build starts: cameras test these boxes
    // without touching the renderers, and look at a renderer's own switches only when its box is in view.
    // A renderer off at that moment, or whose box follows another transform (a skin's bones), is not
    // `cached` and is tested as it is whenever a camera gets to it, like renderers made during the build.
    struct CullBox {
        Bounds box;
        Renderer* renderer = nullptr;  // null once destroyed
        bool cached = false;
    };
    std::vector<CullBox> cull_;
    std::vector<Light*> lights_;
    std::vector<LODGroup*> lodGroups_;
    uint64_t lodStamp_ = 0;       // per camera rendered; renderers marked with it are skipped
    std::vector<Camera*> order_;  // this frame's cameras in render order
    std::vector<CameraDrawRecord> records_;
    size_t recordCount_ = 0;
    std::vector<LightCandidate> lightScratch_;
    std::vector<QueuedDraw> pending_;   // submitted outside a pass: drawn by the next render
    std::vector<QueuedDraw> inFlight_;  // this frame's: kept alive until the backend has drawn it
    std::vector<Mat4> pendingMatrices_, inFlightMatrices_;  // the instanced calls' matrices of each queue
    std::vector<Mat4> instanceScratch_;                      // the instances of a call that are in view
    std::vector<StaticBatch> batches_;
    std::vector<std::pair<uint32_t, uint32_t>> batchTouched_;  // (batch, entry) asked for by this camera
    DrawContext* current_ = nullptr;
    Camera* currentCamera_ = nullptr;
    uint64_t stamp_ = 0;
    uint64_t builds_ = 0;
    bool built_ = true;
    bool buildEveryFrame_ = false;
    std::function<void(RenderFrame&)> overlay_;
};

}  // namespace hn
