#pragma once
// Shows a crowd of animated characters that share one material as one merged skinned mesh, each character
// still posed by its own skeleton. Built once, a few frames after enabling; from then on the late step
// shows the merged renderer (and forces the characters' own off, their animators set to always animate)
// exactly while every source still looks as it did when merged, and hands back to the sources otherwise.

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/reflect.h"

namespace hn {

class RoomCrowdSkinBatch : public Component {
public:
    static constexpr int kMaxVertices = 65535;
    static constexpr int kMaxBones = 128;

    std::vector<Ref<SkinnedMeshRenderer>> sources;
    int warmupFrames = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    /// Merges the sources (nothing when any of them cannot be merged).
    void Build();
    SkinnedMeshRenderer* combined() const { return combined_.get(); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    bool building() const { return building_; }
    /// The merged renderer is drawing in place of the sources.
    bool Shown() const;

    static void reflect(Reflect<RoomCrowdSkinBatch>& r);

private:
    void Check();
    void Forget();

    Ref<SkinnedMeshRenderer> combined_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<uint8_t> oldForced_;
    std::vector<const Mesh*> expectedMeshes_;
    std::vector<Ref<Animator>> animators_;
    std::vector<AnimatorCullingMode> oldCulling_;
    bool building_ = false;
    int64_t enabledFrame_ = 0;
};

}  // namespace hn
