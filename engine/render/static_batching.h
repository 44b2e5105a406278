#pragma once
// Static batching: the meshes of a group of objects are merged, in the space of a root object, into one
// mesh per material (and lightmap), drawn by the render module in one draw per batch entry for every camera
// that sees at least one member. Members keep their switches and culling: a member that passes a camera's
// culling marks its entries instead of drawing itself, so a batch with no visible member draws nothing.
// The merged geometry is fixed at the time of the call (moving a member afterwards does not move its part);
// the root may move and carries the batch with it. Once batched a renderer reports isPartOfStaticBatch().

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hn {

class GameObject;
class MaterialAsset;
class Mesh;

struct StaticBatch {
    struct Entry {
        std::shared_ptr<MaterialAsset> material;  // null: plain white
        int lightmapIndex = -1;
        std::shared_ptr<Mesh> mesh;  // in the root's space; lightmap uvs already moved into uv2
        uint64_t stamp = 0;          // the camera pass that last asked for it
    };
    Ref<GameObject> root;
    std::vector<Entry> entries;
};

class StaticBatchingUtility {
public:
    /// Batches the mesh renderers (with a mesh filter and mesh) on `objects` that are not yet part of a
    /// batch, under `root`. Other objects are left alone. False, with `error` set and nothing changed, when
    /// the root is missing, a mesh cannot be read, or an entry would pass 2^32 vertices. Fewer than two
    /// renderers: nothing to do (true).
    static bool combine(std::span<GameObject* const> objects, GameObject* root, std::string& error);
};

}  // namespace hn
