#pragma once
// The pass a renderer draws into: its camera, the frame's CameraPass and the draw record, with one call that
// appends an item and counts it.

#include <cstdint>

#include "engine/render/draw_record.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"

namespace hn {

class Camera;

class DrawContext {
public:
    DrawContext(Camera& camera, CameraPass& pass, CameraDrawRecord& record)
        : camera_(&camera), pass_(&pass), record_(&record) {}

    Camera& camera() const { return *camera_; }
    CameraPass& pass() const { return *pass_; }
    CameraDrawRecord& record() const { return *record_; }

    /// Appends one draw of `mesh` (indices [firstIndex, firstIndex + indexCount), 0: to the end). The mesh
    /// must live until the frame is drawn.
    void draw(const MeshData& mesh, const Mat4& model, const DrawMaterial& material, uint32_t firstIndex = 0,
              uint32_t indexCount = 0);

    /// As draw(), skinned by `bones` (per bone, mesh space to model space; at most kMaxGpuBones), with
    /// `posed` the model-space box around the posed mesh.
    void drawSkinned(const MeshData& mesh, const Mat4& model, const DrawMaterial& material,
                     uint32_t firstIndex, uint32_t indexCount, const Mat4* bones, uint32_t boneCount,
                     const Bounds& posed);

    /// One instanced call: `count` copies of the mesh, one at each of `models` (copied into the pass). The
    /// record counts one draw, one instanced call, `count` instances and their triangles.
    void drawInstanced(const MeshData& mesh, const Mat4* models, uint32_t count, const DrawMaterial& material,
                       uint32_t firstIndex = 0, uint32_t indexCount = 0);

private:
    Camera* camera_;
    CameraPass* pass_;
    CameraDrawRecord* record_;
};

}  // namespace hn
