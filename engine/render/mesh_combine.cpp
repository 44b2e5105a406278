// Mesh::combineMeshes: many meshes (or one submesh of each) into one, moved by their matrices.
#include <cmath>

#include "engine/render/mesh.h"

namespace hn {

namespace {
// Normals move by the inverse transpose of the matrix's 3x3 part.
Mat4 normalMatrixOf(const Mat4& m) {
    // Why not the matrix itself: with x scaled by 2, the normal (1, 1, 0) of a slope must become
    // (0.5, 1, 0) to stay perpendicular to the stretched surface. The length changes on the way,
    // so the caller normalises again.
    Mat4 inv = m.inverse();
    Mat4 t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) t.m[c][r] = inv.m[r][c];
    // A normal has a direction but no place, so the translation is cleared.
    t.m[3][0] = t.m[3][1] = t.m[3][2] = 0;
    return t;
}
}  // namespace

// The first pass checks the entries, counts vertices and notes which attributes occur; the second
// fills a separate MeshData that replaces data_ at the end. The old arrays stay intact until then,
// so this mesh may itself be an entry. Texture channel 3 and bone weights are not carried over.
bool Mesh::combineMeshes(const std::vector<CombineInstance>& entries, bool mergeSubMeshes, bool useMatrices,
                         bool useLightmapScaleOffset, std::string& error) {
    if (!isReadable()) return error = "the target mesh is not readable", false;
    // Check everything first so a refusal leaves the mesh as it was.
    uint64_t vertices = 0;
    // One entry with an attribute is enough for the result to have it. Entries without it are
    // padded with defaults, which keeps each array either empty or one per vertex.
    bool anyNormals = false, anyUvs = false, anyColors = false, anyUv2 = useLightmapScaleOffset;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Mesh* m = entries[i].mesh.get();
        std::string at = "combine entry " + std::to_string(i);
        if (!m) return error = at + " has no mesh", false;
        if (!m->isReadable()) return error = at + ": mesh '" + m->name + "' is not readable", false;
        if (entries[i].subMeshIndex < 0 || entries[i].subMeshIndex >= m->subMeshCount())
            return error = at + ": mesh '" + m->name + "' has no submesh " + std::to_string(entries[i].subMeshIndex),
                   false;
        // An entry brings all its mesh's vertices, even those its submesh does not use, so a mesh
        // listed twice counts twice. The sum is 64-bit so it cannot wrap before the limit check.
        vertices += static_cast<uint64_t>(m->vertexCount());
        anyNormals |= !m->data_.normals.empty();
        anyUvs |= !m->data_.uvs.empty();
        anyColors |= !m->data_.colors.empty();
        anyUv2 |= !m->data_.uv2.empty();
    }
    const uint64_t limit = indexFormat_ == IndexFormat::UInt16 ? 65536u : 4294967295u;
    if (vertices > limit)
        return error = "the combined mesh has " + std::to_string(vertices) + " vertices, more than " +
                       std::to_string(limit) + " that " +
                       (indexFormat_ == IndexFormat::UInt16 ? "16-bit" : "32-bit") + " indices address",
               false;

    MeshData out;
    out.id = std::move(data_.id);  // the same resource, new contents
    // Counting on from the old version, rather than restarting, lets the change show under the
    // unchanged id.
    out.version = data_.version + 1;
    const size_t n = static_cast<size_t>(vertices);
    out.positions.reserve(n);
    if (anyNormals) out.normals.reserve(n);
    if (anyUvs) out.uvs.reserve(n);
    if (anyUv2) out.uv2.reserve(n);
    if (anyColors) out.colors.reserve(n);
    std::vector<SubMesh> subs;
    for (const CombineInstance& e : entries) {
        const Mesh& m = *e.mesh;
        const MeshData& d = m.data_;
        // Offset for this entry's indices, taken before its vertices are added: after a first
        // entry of 24 vertices, index 5 becomes 29.
        const uint32_t base = static_cast<uint32_t>(out.positions.size());
        const Mat4 nm = useMatrices ? normalMatrixOf(e.transform) : Mat4{};
        for (size_t v = 0; v < d.positions.size(); ++v) {
            out.positions.push_back(useMatrices ? e.transform.transformPoint(d.positions[v]) : d.positions[v]);
            if (anyNormals) {
                Vec3 nv = v < d.normals.size() ? d.normals[v] : Vec3{};
                if (useMatrices && v < d.normals.size()) {
                    nv = nm.transformVector(nv);
                    float len = nv.length();
                    // A zero-length normal is left alone rather than divided by its length.
                    if (len > 1e-12f) nv = nv * (1.0f / len);
                }
                out.normals.push_back(nv);
            }
            if (anyUvs) out.uvs.push_back(v < d.uvs.size() ? d.uvs[v] : Vec2{});
            if (anyColors) out.colors.push_back(v < d.colors.size() ? d.colors[v] : Color::white());
            if (anyUv2) {
                Vec2 lm = v < d.uv2.size() ? d.uv2[v] : (v < d.uvs.size() ? d.uvs[v] : Vec2{});
                if (useLightmapScaleOffset) {
                    const Vec4& st = e.lightmapScaleOffset;
                    // Scale first, then shift: uv (0.5, 1) with scale 0.25, 0.25 and offset 0.5, 0
                    // lands at (0.625, 0.25).
                    lm = Vec2{lm.x * st.x + st.z, lm.y * st.y + st.w};
                }
                out.uv2.push_back(lm);
            }
        }
        const uint32_t start = static_cast<uint32_t>(out.indices.size());
        if (d.indices.empty()) {  // a plain triangle list: its vertices in order
            for (uint32_t k = 0; k + 2 < d.positions.size(); k += 3)
                for (uint32_t j = 0; j < 3; ++j) out.indices.push_back(base + k + j);
        } else {
            SubMesh s = m.getSubMesh(e.subMeshIndex);
            for (uint32_t k = 0; k + 2 < s.indexCount; k += 3)
                for (uint32_t j = 0; j < 3; ++j) out.indices.push_back(base + d.indices[s.indexStart + k + j]);
        }
        const uint32_t count = static_cast<uint32_t>(out.indices.size()) - start;
        // Entries are appended in order, so merging only has to lengthen the one range: 36 and 6
        // indices give 0+42 merged, or 0+36 and 36+6 apart.
        if (mergeSubMeshes && !subs.empty()) subs.back().indexCount += count;
        else subs.push_back(SubMesh{start, count});
    }
    // An empty entry list still yields one empty submesh, the minimum the class keeps.
    if (subs.empty()) subs.push_back(SubMesh{});
    data_ = std::move(out);
    // The new contents have no bone weights, so the old bind poses no longer apply.
    bindposes_.clear();
    subMeshes_ = std::move(subs);
    recalculateBounds();
    return true;
}

}  // namespace hn
