#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter, one item per material slot (slot i draws submesh
// i; extra slots draw the last submesh again; with no materials every submesh draws in plain white).

#include <memory>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace hn {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    /// Per-renderer vertex data laid over the filter's mesh (kept as data; the draw uses the filter's mesh).
    std::shared_ptr<Mesh> additionalVertexStreams;

    /// The mesh drawn (the MeshFilter's), or null.
    const Mesh* drawnMesh() const;

    void emitDrawItems(DrawContext& ctx) override;

    static void reflect(Reflect<MeshRenderer>& r);

protected:
    Bounds computeLocalBounds() const override;

private:
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace hn
