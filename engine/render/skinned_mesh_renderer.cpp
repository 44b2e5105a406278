/*
 * Poses a mesh by its bones, for drawing, for bounds and for reading the vertices back.
 * skinMatrices() builds one matrix per bind pose that takes mesh vertices to a chosen space, and
 * skin() blends them per vertex on the CPU; the GPU path hands the same matrices to the draw
 * instead. skinnable() has to pass before either is used, since the blending indexes the matrices
 * unchecked. A mesh that fails it is treated as rigid and placed by the renderer's own transform.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/mesh.h"

namespace hn {

namespace {

Mat4 weighted(const std::vector<Mat4>& m, const BoneWeight& w) {
    Mat4 s;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) s.m[c][r] = 0;
    for (int k = 0; k < 4; ++k) {
        float f = w.weight[k];
        if (f == 0) continue;
        const Mat4& b = m[w.boneIndex[k]];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) s.m[c][r] += b.m[c][r] * f;
    }
    return s;
}

/// Posed positions (and normals) of `d` under skinning matrices `m`.
void skin(const MeshData& d, const std::vector<Mat4>& m, std::vector<Vec3>& pos, std::vector<Vec3>* nrm) {
    size_t n = d.positions.size();
    pos.resize(n);
    // Normals are posed only when there is one per position; otherwise the output is emptied, so
    // no stale normals remain from an earlier call.
    bool normals = nrm && d.normals.size() == n;
    if (nrm) nrm->resize(normals ? n : 0);
    for (size_t i = 0; i < n; ++i) {
        Mat4 s = weighted(m, d.boneWeights[i]);
        pos[i] = s.transformPoint(d.positions[i]);
        if (normals) (*nrm)[i] = s.transformVector(d.normals[i]).normalized();
    }
}

Bounds boxOf(const std::vector<Vec3>& p) {
    if (p.empty()) return {};
    // Starts from the first point, not from zero, so the origin is not drawn into the box: x
    // values 2 and 5 give 2..5.
    Vec3 lo = p[0], hi = p[0];
    for (const Vec3& v : p) {
        lo = vmin(lo, v);
        hi = vmax(hi, v);
    }
    return Bounds::fromMinMax(lo, hi);
}

}  // namespace

// The answer is kept for the mesh's address and data version, so the scan over all weights is not
// repeated for each draw. All four indices of a vertex must be in range, even those whose weight
// is 0.
bool SkinnedMeshRenderer::skinnable(const Mesh& mesh) const {
    const MeshData& d = mesh.data();
    if (checkedMesh_ == &mesh && checkedVersion_ == d.version) return checkedOk_;
    checkedMesh_ = &mesh;
    checkedVersion_ = d.version;
    const size_t poses = mesh.bindposes().size();
    bool ok = poses > 0 && !d.positions.empty() && d.boneWeights.size() == d.positions.size();
    for (size_t i = 0; ok && i < d.boneWeights.size(); ++i)
        for (int k = 0; k < 4; ++k) ok = ok && d.boneWeights[i].boneIndex[k] < poses;
    checkedOk_ = ok;
    return ok;
}

void SkinnedMeshRenderer::skinMatrices(const Mat4& worldToSpace, std::vector<Mat4>& out) const {
    const std::vector<Mat4>& poses = sharedMesh->bindposes();
    out.resize(poses.size());
    const Mat4 self = worldToSpace * transform().localToWorldMatrix();
    for (size_t i = 0; i < poses.size(); ++i) {
        const Transform* b = i < bones.size() ? bones[i].get() : nullptr;
        // Read right to left: the bind pose takes a vertex from mesh space to the bone's space,
        // the bone's matrix takes it to the world, and worldToSpace to the target. A pose with no
        // bone, or past the end of `bones`, uses the renderer's own transform.
        out[i] = b ? worldToSpace * b->localToWorldMatrix() * poses[i] : self;
    }
}

Mat4 SkinnedMeshRenderer::boundsSpace() const {
    if (const Transform* r = rootBone.get()) return r->localToWorldMatrix();
    return transform().localToWorldMatrix();
}

Bounds SkinnedMeshRenderer::computeLocalBounds() const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) return {};
    if (!skinnable(*mesh)) return mesh->bounds();
    if (updateWhenOffscreen) {
        std::vector<Mat4> m;
        // The inverse of boundsSpace() makes the box local to the very space that bounds() later
        // multiplies it by.
        skinMatrices(boundsSpace().inverse(), m);
        skin(mesh->data(), m, posedScratch_, nullptr);
        return boxOf(posedScratch_);
    }
    // The bind-pose box, seen from the root bone as it stood when bound.
    const Transform* root = rootBone.get();
    // The root's own bind pose maps mesh space to the root's space, which is where boundsSpace()
    // expects the box. A root that is not among the bones leaves the mesh box as it is.
    for (size_t i = 0; root && i < bones.size() && i < mesh->bindposes().size(); ++i)
        if (bones[i].get() == root) return mesh->bounds().transformed(mesh->bindposes()[i]);
    return mesh->bounds();
}

void SkinnedMeshRenderer::skinnedVertices(std::vector<Vec3>& positions, std::vector<Vec3>* normals) const {
    positions.clear();
    if (normals) normals->clear();
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || !mesh->isReadable()) return;
    if (!skinnable(*mesh)) {
        const Mat4& m = transform().localToWorldMatrix();
        for (const Vec3& p : mesh->data().positions) positions.push_back(m.transformPoint(p));
        if (normals)
            for (const Vec3& n : mesh->data().normals) normals->push_back(m.transformVector(n).normalized());
        return;
    }
    std::vector<Mat4> m;
    // With identity as the target space the vertices stay in world space, matching the rigid
    // branch above.
    skinMatrices(Mat4::identity(), m);
    skin(mesh->data(), m, positions, normals);
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
    const Mesh* mesh = sharedMesh.get();
    // `out` must be a mesh other than sharedMesh, because it is cleared before the source is read.
    out.clear();
    if (!mesh || !mesh->isReadable()) return;
    std::vector<Vec3> pos, nrm;
    skinnedVertices(pos, &nrm);
    // skinnedVertices() answers in world space, so the result is brought back to this object's
    // local space.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    for (Vec3& p : pos) p = toLocal.transformPoint(p);
    for (Vec3& n : nrm) n = toLocal.transformVector(n).normalized();
    out.setIndexFormat(IndexFormat::UInt32);
    out.setVertices(std::move(pos));
    out.setNormals(std::move(nrm));
    out.setUVs(mesh->uv());
    out.setColors(mesh->colors());
    out.setSubMeshCount(mesh->subMeshCount());
    for (int i = 0; i < mesh->subMeshCount(); ++i) out.setTriangles(mesh->getTriangles(i), i);
    out.setIndexFormat(mesh->indexFormat());
}

void SkinnedMeshRenderer::emitDrawItems(DrawContext& ctx) {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->vertexCount() == 0) return;
    const MeshData* data = &mesh->data();
    const bool skinned = skinnable(*mesh);
    // The draw's model matrix is the space the bones are posed into, so its inverse goes into the
    // skinning matrices and the two cancel out.
    const Mat4 space = skinned ? boundsSpace() : transform().localToWorldMatrix();
    Bounds posed;
    bool gpu = false;
    if (skinned) {
        skinMatrices(space.inverse(), scratch_);
        posed = localBounds();
        gpu = scratch_.size() <= kMaxGpuBones;
        if (!gpu) {
            // Too many bones for one draw's uniforms: pose a copy here and draw it rigid.
            if (!cpuMesh_ || cpuMesh_->vertexCount() != mesh->vertexCount() ||
                cpuMesh_->subMeshCount() != mesh->subMeshCount())
                cpuMesh_ = std::make_shared<Mesh>(*mesh);
            // The copy is reused while vertex and submesh counts match, which another mesh may
            // also do, so indices, uvs and colours are taken again for each draw.
            MeshData& d = cpuMesh_->data();
            d.indices = mesh->data().indices;
            d.uvs = mesh->data().uvs;
            d.colors = mesh->data().colors;
            d.boneWeights.clear();
            skin(mesh->data(), scratch_, d.positions, &d.normals);
            d.touch();
            data = &d;
        }
    }
    auto emit = [&](uint32_t first, uint32_t count, const DrawMaterial& m) {
        if (gpu)
            ctx.drawSkinned(*data, space, m, first, count, scratch_.data(),
                            static_cast<uint32_t>(scratch_.size()), posed);
        else
            ctx.draw(*data, space, m, first, count);
    };
    if (data->indices.empty()) {
        emit(0, 0, drawMaterial(0));
        return;
    }
    const int subs = mesh->subMeshCount();
    // Material slots decide the number of draws, and slots past the last submesh repeat it: two
    // submeshes with three materials draw submesh 1 twice, while three submeshes with one material
    // draw only submesh 0. With no materials each submesh is drawn once.
    const size_t slots = sharedMaterials.empty() ? static_cast<size_t>(subs) : sharedMaterials.size();
    for (size_t i = 0; i < slots; ++i) {
        SubMesh s = mesh->getSubMesh(std::min(static_cast<int>(i), subs - 1));
        if (s.indexCount == 0) continue;
        emit(s.indexStart, s.indexCount, drawMaterial(i));
    }
}

void SkinnedMeshRenderer::reflect(Reflect<SkinnedMeshRenderer>& r) {
    r.field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("quality", &SkinnedMeshRenderer::quality)
        .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .field("skinnedMotionVectors", &SkinnedMeshRenderer::skinnedMotionVectors);
    reflectBase(r);
}

}  // namespace hn
