/*
 * Builds a mesh shape from the component's own lists or from a cache filled through one shared
 * source callback. The first shape() call or refresh() fills the cache, and refresh() also bumps
 * version_ so that the next sync hands the world a new shape.
 */
#include "engine/physics/mesh_collider.h"

namespace hn {

namespace {
MeshCollider::MeshSource& meshSource() {
    static MeshCollider::MeshSource source;
    return source;
}
}  // namespace

void MeshCollider::setMeshSource(MeshSource source) { meshSource() = std::move(source); }

void MeshCollider::fetchRenderMesh() {
    meshVertices_.clear();
    meshTriangles_.clear();
    if (vertices.empty() && meshSource()) meshSource()(gameObject(), meshVertices_, meshTriangles_);
    // Set even when no mesh was found, so shape() does not ask again; refresh() does.
    fetched_ = true;
}

void MeshCollider::refresh() {
    fetchRenderMesh();
    ++version_;
}

ShapeDesc MeshCollider::shape() const {
    if (!fetched_) const_cast<MeshCollider*>(this)->fetchRenderMesh();
    ShapeDesc d;
    d.type = ShapeType::Mesh;
    if (!vertices.empty()) {
        d.vertices = vertices;
        d.indices.reserve(triangles.size());
        // A negative index becomes one far out of range, which drops its triangle.
        for (int i : triangles) d.indices.push_back(static_cast<uint32_t>(i));
    } else {
        d.vertices = meshVertices_;
        d.indices = meshTriangles_;
    }
    return d;
}

// Moving vertices in place keeps both counts equal, so sync notices such an edit only after
// refresh().
bool MeshCollider::sameShape(const ShapeDesc& a) const {
    const bool own = !vertices.empty();
    return a.type == ShapeType::Mesh && version_ == appliedVersion_ &&
           a.vertices.size() == (own ? vertices.size() : meshVertices_.size()) &&
           a.indices.size() == (own ? triangles.size() : meshTriangles_.size());
}

}  // namespace hn
