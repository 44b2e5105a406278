/*
 * Gives a filter its own mesh on demand: mesh() copies the shared mesh and points sharedMesh at
 * the copy, and copies again only once sharedMesh has been set to something else.
 */
#include "engine/render/mesh_filter.h"

#include "engine/render/mesh.h"

namespace hn {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (owned_ && owned_ == sharedMesh) return owned_;
    owned_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    if (sharedMesh) owned_->name = sharedMesh->name + " (Instance)";
    sharedMesh = owned_;
    return owned_;
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
    owned_ = m;
    sharedMesh = std::move(m);
}

void MeshFilter::reflect(Reflect<MeshFilter>& r) {
    r.field("mesh", &MeshFilter::sharedMesh).field("sharedMesh", &MeshFilter::sharedMesh);
}

}  // namespace hn
