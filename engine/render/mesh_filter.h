#pragma once
// MeshFilter: which mesh the object's MeshRenderer draws.

#include <memory>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Mesh;

class MeshFilter : public Component {
public:
    /// The mesh as loaded (shared with every filter using the same asset).
    std::shared_ptr<Mesh> sharedMesh;

    /// This filter's own copy of the mesh, made on first access (it then replaces sharedMesh), so edits do
    /// not reach other objects.
    std::shared_ptr<Mesh> mesh();
    /// Uses `m` as this filter's own mesh.
    void setMesh(std::shared_ptr<Mesh> m);

    static void reflect(Reflect<MeshFilter>& r);

private:
    std::shared_ptr<Mesh> owned_;
};

}  // namespace hn
