#pragma once
// SkinnedMeshRenderer: draws a mesh whose vertices follow bones (transforms, usually a skeleton of child
// objects an Animator moves). Each vertex is moved by up to four bones, by weight (linear-blend skinning):
// posed = sum of weight_i * (bone_i world matrix * bindpose_i) * vertex. The GL backend skins on the GPU;
// meshes with more than kMaxGpuBones bones, and bakeMesh(), skin on the CPU.
//
// Space: the posed mesh is placed by its bones alone (the renderer's own transform does not move it). The
// local bounds are in the root bone's space (the renderer's own without one); unless updateWhenOffscreen,
// they come from the mesh's bind pose and move with the root bone, so a pose that reaches past them may be
// culled early; with it, they are the posed vertices' box, recomputed each frame.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace hn {

class Mesh;
class Transform;

/// Bones per vertex the skinning takes (Auto: all four).
enum class SkinQuality { Auto, Bone1, Bone2, Bone4 };

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// One per bind pose of the mesh; a missing bone holds its vertices at the bind pose.
    std::vector<Ref<Transform>> bones;
    /// The transform the local bounds follow; null: this object's.
    Ref<Transform> rootBone;
    /// Kept as data: skinning always takes all four weights.
    SkinQuality quality = SkinQuality::Auto;
    /// Recompute the bounds from the posed vertices every frame, even while off screen.
    bool updateWhenOffscreen = false;
    bool skinnedMotionVectors = true;

    /// The posed vertices (and normals when asked), world space. Empty without a readable mesh.
    void skinnedVertices(std::vector<Vec3>& positions, std::vector<Vec3>* normals = nullptr) const;
    /// Writes the posed mesh into `out` in this object's local space (positions, normals, uvs, colours,
    /// submeshes; no bone weights).
    void bakeMesh(Mesh& out) const;

    void emitDrawItems(DrawContext& ctx) override;

    static void reflect(Reflect<SkinnedMeshRenderer>& r);

protected:
    Bounds computeLocalBounds() const override;
    Mat4 boundsSpace() const override;
    bool boundsFromOwnTransform() const override { return false; }

private:
    /// Per bone: mesh space to `space` (the skinning matrices), into `out`.
    void skinMatrices(const Mat4& worldToSpace, std::vector<Mat4>& out) const;
    /// True when the mesh has weights and bind poses and every weight names a bind pose.
    bool skinnable(const Mesh& mesh) const;

    std::vector<Mat4> scratch_;
    std::shared_ptr<Mesh> cpuMesh_;  // the CPU-skinned copy drawn when the GPU cannot take the bones
    mutable const Mesh* checkedMesh_ = nullptr;
    mutable uint32_t checkedVersion_ = 0;
    mutable bool checkedOk_ = false;
    mutable std::vector<Vec3> posedScratch_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::SkinQuality, "Auto", "Bone1", "Bone2", "Bone4");
