#include "engine/render/mesh_optimize.h"

#include <meshoptimizer.h>

#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace hn {

namespace {
template <typename T>
void remapArray(std::vector<T>& a, const std::vector<unsigned int>& remap, size_t kept) {
    if (a.size() != remap.size()) return;  // an absent array stays absent
    std::vector<T> out(kept);
    meshopt_remapVertexBuffer(out.data(), a.data(), a.size(), sizeof(T), remap.data());
    a = std::move(out);
}
}  // namespace

void optimizeMeshForDrawing(Mesh& mesh) {
    if (!mesh.isReadable()) return;
    MeshData& d = mesh.data();
    const size_t n = d.positions.size();
    if (d.indices.empty() || n == 0) return;
    for (uint32_t i : d.indices)
        if (i >= n) return;  // arrays edited by hand and out of step: leave them to the backend's checks
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        SubMesh sm = mesh.getSubMesh(s);
        if (sm.indexCount < 3 || size_t{sm.indexStart} + sm.indexCount > d.indices.size()) continue;
        unsigned int* range = d.indices.data() + sm.indexStart;
        // The optimiser writes to a separate buffer (in place is allowed, but a copy keeps it obvious).
        std::vector<unsigned int> src(range, range + sm.indexCount);
        meshopt_optimizeVertexCache(range, src.data(), src.size(), n);
    }
    std::vector<unsigned int> remap(n);
    const size_t kept = meshopt_optimizeVertexFetchRemap(remap.data(), d.indices.data(), d.indices.size(), n);
    meshopt_remapIndexBuffer(d.indices.data(), d.indices.data(), d.indices.size(), remap.data());
    remapArray(d.positions, remap, kept);
    remapArray(d.normals, remap, kept);
    remapArray(d.uvs, remap, kept);
    remapArray(d.uv2, remap, kept);
    remapArray(d.colors, remap, kept);
    remapArray(d.uv3, remap, kept);
    remapArray(d.boneWeights, remap, kept);
    mesh.markModified();
}

}  // namespace hn
