#pragma once
// A triangle mesh. Its triangles come from its own vertex and triangle lists when they are set, else from
// the object's render mesh through the mesh source the render layer installs. On a moving rigid body the
// mesh collides as its convex hull.

#include <functional>
#include <vector>

#include "engine/physics/collider.h"

namespace hn {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  ///< local m; empty: use the object's render mesh
    std::vector<int> triangles;  ///< three vertex indices per triangle
    /// Kept for scene data; moving bodies always use the hull and static ones the triangles.
    bool convex = false;

    /// Finds the render mesh of an object (its MeshFilter); false when it has none.
    using MeshSource =
        std::function<bool(const GameObject&, std::vector<Vec3>& vertices, std::vector<uint32_t>& triangles)>;
    static void setMeshSource(MeshSource source);

    ShapeDesc shape() const override;
    /// Takes the render mesh again (after it changed) and rebuilds the collision shape.
    void refresh();
    static void reflect(Reflect<MeshCollider>& r) {
        reflectBase(r);
        r.field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles)
            .field("convex", &MeshCollider::convex);
    }

    // --- engine bookkeeping ---
    bool sameShape(const ShapeDesc& applied) const override;

private:
    void fetchRenderMesh();
    std::vector<Vec3> meshVertices_;
    std::vector<uint32_t> meshTriangles_;
    bool fetched_ = false;
    uint32_t version_ = 0;         ///< bumped by refresh()
    uint32_t appliedVersion_ = 0;  ///< version the world has
    friend class PhysicsModule;
};

}  // namespace hn
