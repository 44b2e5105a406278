/*
 * Gathers world-space triangles into one vertex list and one index list, ready for a bake. Boxes
 * and planes are reduced to corner points plus a fixed index pattern and go through addMesh, the
 * one place here that grows the arrays. Earlier triangles stay untouched by later appends.
 */
#include "engine/nav/nav_geometry.h"

namespace hn {

void NavGeometry::addMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& tris,
                          const Mat4& transform) {
    // Taken before any vertex is pushed: indices in `tris` count from their own mesh's first
    // vertex. With 8 vertices already stored, index 2 becomes 10.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + verts.size());
    for (const Vec3& v : verts) vertices.push_back(transform.transformPoint(v));
    triangles.reserve(triangles.size() + tris.size());
    for (uint32_t i : tris) triangles.push_back(base + i);
}

void NavGeometry::addTransformedBox(const Mat4& transform, Vec3 h) {
    // Corners 0-3 form the bottom ring and corner n + 4 sits above corner n; kFaces depends on
    // this order.
    const std::vector<Vec3> corners = {
        {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
        {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
    };
    // Outward-facing (counter-clockwise seen from outside); the top is what agents stand on.
    static const std::vector<uint32_t> kFaces = {
        4, 7, 6, 4, 6, 5,  // top
        0, 1, 2, 0, 2, 3,  // bottom
        0, 4, 5, 0, 5, 1,  // -z
        3, 2, 6, 3, 6, 7,  // +z
        0, 3, 7, 0, 7, 4,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    addMesh(corners, kFaces, transform);
}

void NavGeometry::addBox(Vec3 center, Vec3 halfExtents, Quat rotation) {
    addTransformedBox(Mat4::trs(center, rotation, Vec3::one()), halfExtents);
}

void NavGeometry::addPlane(Vec3 c, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    addMesh({{c.x - hx, c.y, c.z - hz},
             {c.x + hx, c.y, c.z - hz},
             {c.x + hx, c.y, c.z + hz},
             {c.x - hx, c.y, c.z + hz}},
            {0, 2, 1, 0, 3, 2});
}

Bounds NavGeometry::bounds() const {
    if (vertices.empty()) return {};
    // Starts from a real vertex, because starting from zero would stretch the box to the origin.
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (const Vec3& v : vertices) {
        lo = vmin(lo, v);
        hi = vmax(hi, v);
    }
    return Bounds::fromMinMax(lo, hi);
}

void NavGeometry::clear() {
    vertices.clear();
    triangles.clear();
}

}  // namespace hn
