#pragma once
// Immediate draws without a renderer. Called while a camera is being rendered (from its begin callback, say)
// a draw goes straight into that camera's pass; called at any other time it waits for this frame's
// rendering and is drawn by every camera (or only `camera`) whose culling mask holds `layer`, culled by the
// mesh's bounds like any renderer. Queued draws are forgotten after the frame (one for another camera made
// during a pass waits for the next frame).

#include <memory>
#include <span>

#include "engine/core/math.h"

namespace hn {

class Camera;
class MaterialAsset;
class Mesh;

class Graphics {
public:
    static void drawMesh(std::shared_ptr<Mesh> mesh, const Mat4& matrix,
                         std::shared_ptr<MaterialAsset> material, int layer = 0, Camera* camera = nullptr,
                         int submeshIndex = 0);
    static void drawMesh(std::shared_ptr<Mesh> mesh, Vec3 position, Quat rotation,
                         std::shared_ptr<MaterialAsset> material, int layer = 0, Camera* camera = nullptr,
                         int submeshIndex = 0);
    /// Most instances one instanced call draws.
    static constexpr int kMaxInstances = 1023;
    /// One instanced call: the first kMaxInstances matrices (more are refused with a warning and not drawn)
    /// drawn with one mesh and material; the draw record counts it as one draw. Returns the instances
    /// submitted. Made while a camera renders, it draws into that camera only (as drawMesh).
    static int renderMeshInstanced(std::shared_ptr<Mesh> mesh, int submeshIndex,
                                   std::shared_ptr<MaterialAsset> material, std::span<const Mat4> matrices,
                                   int layer = 0, Camera* camera = nullptr);
    /// One draw per matrix (the backend may batch them).
    static void drawMeshInstanced(std::shared_ptr<Mesh> mesh, int submeshIndex,
                                  std::shared_ptr<MaterialAsset> material, std::span<const Mat4> matrices,
                                  int layer = 0, Camera* camera = nullptr);
};

}  // namespace hn
