#pragma once
// Draws one terrain's trees itself, instanced, in place of the terrain's own tree drawing: within the
// quality level's model distance a tree is drawn with its prototype's nearest level of detail, beyond it
// with the farthest, and not at all past the draw distance or outside the view. While a camera renders the
// terrain's native tree distance is held at 0 (so it draws none of its trees) and put back after it. From
// the winter map's school area no trees are drawn.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "engine/scene/reflect.h"
#include "game/render/render_hook.h"

namespace hn {

class RoomWinterRegions;

class RoomTreeDistanceLOD : public Component {
public:
    static constexpr int kMaxInstances = 1023;

    struct Batch {
        std::shared_ptr<Mesh> mesh;
        int submesh = 0;
        int layer = 0;
        std::shared_ptr<MaterialAsset> material;  // the instanced copy
        ShadowCastingMode shadows = ShadowCastingMode::On;
        bool receiveShadows = true;
        std::vector<Mat4> matrices;  // refilled at each refresh
        std::vector<Mat4> buffer;    // kMaxInstances, reused by every call
    };
    struct Part {
        size_t batch = 0;  // index into batches
        Mat4 local;        // the renderer relative to its template's root
    };
    struct Prototype {
        std::vector<Part> near, far;  // the same with a single level of detail
    };
    struct Record {
        Vec3 position;  // world
        Mat4 matrix;    // translation x rotation about the vertical x scale
        size_t prototype = 0;
        bool near = false, classified = false;
    };
    struct CameraState {
        std::vector<uint8_t> near, classified;  // one per record
        int quality = -1;
        double nextRefresh = 0;
        float modelDistance = 0, drawDistance = 0, farClip = 0;
    };

    // --- scene values ---
    Ref<Terrain> terrain;
    std::vector<Ref<GameObject>> visualPrototypes;  ///< templates used where a prototype has none with LODs
    std::vector<float> modelDistances{18, 30, 45, 65, 95, 130};
    float drawDistance = 0;
    float hysteresis = 0.5f;
    float refreshInterval = 0.1f;

    // --- statistics ---
    bool TreesVisible = true;
    int NearTrees = 0, FarTrees = 0;
    int64_t SubmittedTriangles = 0;
    int SubmittedBatches = 0;

    void onEnable() override;
    void onDisable() override;

    void Initialize();
    bool ShouldRenderTrees(Camera* camera);
    void Refresh(Camera* camera);
    void Draw(Camera* camera);
    void Release();
    /// The begin-camera handling (capture, hold the native distance at 0, refresh when due, draw).
    void RenderForCamera(Camera* camera);
    void RestoreNativeDistance();

    int InstanceCount() const { return static_cast<int>(records_.size()); }
    float ActiveDistance() const { return ActiveDistanceFor(modelDistances, QualitySettingsLevel()); }
    float EffectiveDrawDistance() const;
    Camera* LastRenderedCamera() const { return lastRendered_.get(); }
    bool initialized() const { return initialized_; }
    bool nativeSuppressed() const { return nativeSuppressed_; }
    float requestedDistance() const { return requestedDistance_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Record>& records() const { return records_; }
    const std::vector<std::pair<const MaterialAsset*, std::shared_ptr<MaterialAsset>>>& materials() const {
        return materials_;
    }

    /// 30 for an empty table, else the entry of `level` clamped into the table.
    static float ActiveDistanceFor(const std::vector<float>& table, int level);
    static int QualitySettingsLevel();

    static void reflect(Reflect<RoomTreeDistanceLOD>& r);

private:
    std::vector<Part> Parts(GameObject& root, const std::vector<Renderer*>& renderers);
    CameraState* stateOf(const Camera* camera);

    bool nativeSuppressed_ = false;
    float requestedDistance_ = 0;
    std::vector<Record> records_;
    std::vector<Prototype> prototypes_;
    std::vector<Batch> batches_;
    std::vector<std::pair<const MaterialAsset*, std::shared_ptr<MaterialAsset>>> materials_;
    std::vector<std::pair<Ref<Camera>, CameraState>> cameraStates_;
    bool initialized_ = false;
    Ref<Camera> lastRendered_;
    Ref<Camera> view_;
    Ref<RoomWinterRegions> winterRegions_;
    bool regionsResolved_ = false;
    CameraHook hook_;
};

}  // namespace hn
