#pragma once
// Far meshes of the school's props: simplified once by the baker (meshoptimizer) and shipped as glTF, so
// the game only loads them.

#include <memory>
#include <string>
#include <vector>

namespace hn {
class Mesh;
class Model;
}

namespace hn::bake {

struct FarMeshSettings {
    /// Largest deviation from the full mesh, metres: half a pixel of a 720-line view with a 60 degree field
    /// at 16 m, the distance from which chunks draw far meshes, so the silhouette does not change there.
    float maxError = 0.0125f;
    /// Share of the triangles asked for; the error bound usually stops the simplifier first.
    float targetRatio = 0.25f;
};

/// A simplified copy of `source`, each submesh on its own: positions are welded for the simplifier, which
/// only ever moves a corner onto another corner (so the result stays inside the source's bounds); each kept
/// corner takes the normal, colour and uvs of the source vertex at that place that faces the new triangle
/// best. The result's surface lies within `maxError` of the source's both ways (measured, see below). Null
/// when the source is unreadable or has no indexed triangles. `error` gets that measured deviation, metres.
std::shared_ptr<Mesh> simplifyForDistance(const Mesh& source, const FarMeshSettings& settings = {},
                                          float* error = nullptr);

/// How far apart two surfaces lie: the largest distance from points spread over either mesh's triangles
/// (about 2.5 cm apart) to the other's surface, metres.
float surfaceDeviation(const Mesh& a, const Mesh& b);

/// A binary glTF holding these meshes as glTF meshes 0, 1, ... (one primitive per submesh, no materials),
/// turned back into glTF's axes so the model import gives them back as they are. With `layout` (the model
/// the meshes were made from) the file has that model's node tree, names and placements, so it reads as
/// the model's far level; without, each mesh sits under a top node of its own. Deterministic: the same
/// input gives the same bytes.
std::string farMeshGlb(const std::vector<std::shared_ptr<Mesh>>& meshes, const Model* layout = nullptr);

}  // namespace hn::bake
