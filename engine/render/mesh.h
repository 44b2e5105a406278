#pragma once
// Mesh asset: CPU arrays (a MeshData the backend uploads), submeshes as index ranges, bounds and the index
// format flag. Loaded by name: "prim:cube" and the other primitives, or "meshes/<file>.obj".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace hn {

/// Width of the index buffer the GPU copy uses (16-bit by default, as phones prefer). The CPU array is always
/// 32-bit; 16-bit meshes refuse indices above 65535.
enum class IndexFormat { UInt16, UInt32 };

/// A range of the index array drawn with one material slot.
struct SubMesh {
    uint32_t indexStart = 0;  ///< first index
    uint32_t indexCount = 0;  ///< number of indices (three per triangle)
};

struct CombineInstance;

class Mesh {
public:
    Mesh();
    explicit Mesh(MeshData data);
    /// A copy is a new resource (new id) with the same arrays.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    // --- arrays (a mesh marked no longer readable refuses these with an error and reads empty) ---
    const std::vector<Vec3>& vertices() const;
    /// Replaces the positions and recalculates the bounds. Normals, uvs and colours of another length are
    /// dropped, and so are all triangles when one points past the new end.
    void setVertices(std::vector<Vec3> positions);
    const std::vector<Vec3>& normals() const;
    /// Empty, or one per vertex; anything else is refused with an error.
    bool setNormals(std::vector<Vec3> normals);
    const std::vector<Vec2>& uv() const;
    bool setUVs(std::vector<Vec2> uvs);
    /// Lightmap uvs (texture channel 2): empty, or one per vertex; empty draws lightmaps at the uvs.
    const std::vector<Vec2>& uv2() const;
    bool setUV2(std::vector<Vec2> uvs);
    const std::vector<Color>& colors() const;
    bool setColors(std::vector<Color> colors);
    /// Texture channel 3, one 3-vector per vertex (the outline pass reads smoothed normals from it).
    const std::vector<Vec3>& uv3() const;
    /// Empty, or one per vertex; anything else is refused with an error.
    bool setUV3(std::vector<Vec3> values);
    /// Skinning weights, empty or one per vertex (anything else is refused with an error).
    const std::vector<BoneWeight>& boneWeights() const;
    bool setBoneWeights(std::vector<BoneWeight> weights);
    /// Per bone: the inverse of the bone's transform when the mesh was bound to it, in the mesh's space.
    const std::vector<Mat4>& bindposes() const { return bindposes_; }
    void setBindposes(std::vector<Mat4> poses) { bindposes_ = std::move(poses); }
    /// Morph targets are not supported: always 0.
    int blendShapeCount() const { return 0; }
    /// Every index, submeshes back to back.
    const std::vector<uint32_t>& triangles() const;
    /// The indices of one submesh (empty when out of range).
    std::vector<uint32_t> getTriangles(int submesh) const;
    /// Replaces one submesh's indices (three per triangle, each below vertexCount and, for 16-bit meshes,
    /// at most 65535). Returns false and logs when refused.
    bool setTriangles(std::vector<uint32_t> indices, int submesh = 0, bool calculateBounds = true);
    /// Empties every array and submesh.
    void clear();

    int vertexCount() const { return static_cast<int>(data_.positions.size()); }
    /// Triangles of every submesh.
    int triangleCount() const;

    // --- submeshes ---
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Grows with empty submeshes at the end or drops the last ones (their indices go too). At least 1.
    void setSubMeshCount(int count);
    /// The range of submesh `i` (an empty range when out of range).
    SubMesh getSubMesh(int i) const;

    // --- index format ---
    IndexFormat indexFormat() const { return indexFormat_; }
    /// Switching to 16-bit is refused (false, logged) while an index or the vertex count needs 32 bits.
    bool setIndexFormat(IndexFormat format);

    // --- derived data ---
    /// Model-space box around the vertices, metres.
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    void recalculateBounds();
    /// Smooth normals from the triangles (area weighted per vertex).
    void recalculateNormals();

    // --- combining ---
    /// Replaces this mesh's contents with the given meshes (each its one submesh) put together. With
    /// `mergeSubMeshes` all land in one submesh, else one submesh per entry; `useMatrices` moves each
    /// entry's vertices (and normals) by its transform; `useLightmapScaleOffset` writes each entry's
    /// lightmap uvs (its uv2, else its uvs) moved by its lightmapScaleOffset into uv2. Refused (false, the
    /// mesh unchanged, `error` set) when an entry has no mesh, is not readable or names a submesh it lacks,
    /// or when the vertices are more than this mesh's index format addresses (65,536 for 16-bit).
    bool combineMeshes(const std::vector<CombineInstance>& entries, bool mergeSubMeshes,
                       bool useMatrices, bool useLightmapScaleOffset, std::string& error);

    // --- GPU side ---
    /// Marks the arrays as changed so the backend re-uploads them.
    void markModified() { data_.touch(); }
    /// Sends the arrays to the GPU now; with `markNoLongerReadable` scripts may no longer read or write them
    /// (the engine keeps drawing the mesh).
    void uploadMeshData(bool markNoLongerReadable);
    bool isReadable() const { return readable_; }
    /// Number of uploadMeshData calls (the backend also uploads on its own when the version changes).
    int uploadCount() const { return uploads_; }
    /// Bytes the mesh occupies: arrays at their uploaded widths plus the object.
    size_t runtimeMemorySize() const;

    /// The arrays the backend draws. Call markModified() after editing them directly.
    const MeshData& data() const { return data_; }
    MeshData& data() { return data_; }

    /// Asset loader: "prim:<name>" or an OBJ file "meshes/<file>.obj".
    static std::shared_ptr<Mesh> load(const std::string& name, std::string& err);

private:
    bool refuseUnreadable(const char* what) const;

    MeshData data_;
    std::vector<Mat4> bindposes_;
    std::vector<SubMesh> subMeshes_{SubMesh{}};
    Bounds bounds_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    bool readable_ = true;
    int uploads_ = 0;
};

/// One mesh entry for Mesh::combineMeshes.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Mat4 transform;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};
};

/// Per vertex, in vertex order: the normalised sum of the normals of every vertex at exactly the same
/// position ((0, 0, 0) when the sum is 1e-5 long or shorter); a vertex alone at its position keeps its own
/// normal. Outline shaders push a hull out along these so split edges (a cube's corners) stay closed.
std::vector<Vec3> smoothedNormals(const Mesh& mesh);
/// A copy of `source` (its vertices and every triangle as one sub-mesh, bounds, normals recomputed) with
/// the source's smoothed normals in texture channel 3, named "Outline (Procedural)". The mesh loader
/// makes one from the name "outline:<mesh name>".
std::shared_ptr<Mesh> buildOutlineMesh(const Mesh& source);

}  // namespace hn
