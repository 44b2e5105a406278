/*
 * Generates the built-in shapes as indexed triangles and wraps them as named meshes or ready scene
 * objects. Each generator fills a local Builder, which settles winding from the normals, then
 * moves the MeshData out; the round shapes get their curved surface from revolve. make picks the
 * generator for a PrimitiveType and create adds the asset name. createObject asks the asset
 * registry for the mesh first and builds one itself when that gives null.
 */
#include "engine/render/primitives.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/assets.h"

namespace hn {

namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole

// Builds a mesh with each triangle turned to face the way its corners' normals point, so the generators
// below need not track winding by hand.
struct Builder {
    MeshData m;
    // Appends to all three arrays together, so they stay equally long, and returns the index that
    // tri and quad take.
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = m.positions;
        Vec3 f = cross(p[b] - p[a], p[c] - p[a]);
        // The squared cross product is (2 * area)^2, so this drops triangles below about 5e-8 in
        // area. The 25 vertices of a sphere's top ring coincide, so each quad there keeps one
        // triangle of its two.
        if (f.lengthSq() < 1e-14f) return;  // collapsed at a pole
        // A negative dot means the winding faces against the summed normals, and swapping two
        // corners reverses it. The cylinder's top cap arrives reversed and is swapped here; its
        // bottom cap is kept.
        if (dot(f, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// A lat-long surface of revolution: ring r has radius radiusAt(r) and height heightAt(r); normals given.
template <class Ring>
void revolve(Builder& b, int rings, Ring ring) {
    uint32_t first = static_cast<uint32_t>(b.m.positions.size());
    for (int r = 0; r <= rings; ++r) {
        // One column more than there are segments: s = 0 and s = 24 share a position but carry u =
        // 0 and u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            Vec3 p, n;
            float v;
            ring(r, phi, p, n, v);
            b.vertex(p, n, {static_cast<float>(s) / kSegments, v});
        }
    }
    const uint32_t row = kSegments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // With 25 vertices a row, the first quad of a fresh Builder is 0, 25, 26, 1.
            b.quad(a, a + row, a + row + 1, a + 1);
        }
}

}  // namespace

MeshData Primitives::cube() {
    Builder b;
    struct Face {
        Vec3 n, u, v;  // outward normal; right and up as seen from outside (cross(u, v) == n)
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Corners are not shared between faces (24 vertices in all), because each face needs its own
    // flat normal and uvs.
    for (const Face& f : faces) {
        Vec3 c = f.n * 0.5f, u = f.u * 0.5f, v = f.v * 0.5f;
        uint32_t bl = b.vertex(c - u - v, f.n, {0, 1});
        uint32_t br = b.vertex(c + u - v, f.n, {1, 1});
        uint32_t tr = b.vertex(c + u + v, f.n, {1, 0});
        uint32_t tl = b.vertex(c - u + v, f.n, {0, 0});
        b.quad(bl, br, tr, tl);
    }
    // b.m is a member, so returning it plainly would copy the arrays and draw a new RenderId; the
    // move hands both over.
    return std::move(b.m);
}

MeshData Primitives::sphere() {
    Builder b;
    revolve(b, kRings, [](int r, float phi, Vec3& p, Vec3& n, float& v) {
        float theta = kPi * static_cast<float>(r) / kRings;
        n = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        p = n * 0.5f;
        v = static_cast<float>(r) / kRings;
    });
    return std::move(b.m);
}

MeshData Primitives::capsule() {
    Builder b;
    const int half = kRings / 2;
    // Rings 0..half are the top cap (centre y = +0.5), half+1..2*half+1 the bottom cap (centre y = -0.5); the
    // step between the two equators is the straight side.
    revolve(b, 2 * half + 1, [half](int r, float phi, Vec3& p, Vec3& n, float& v) {
        bool top = r <= half;
        // The equator is emitted twice: r = 8 and r = 9 both give k = 8 and theta = pi/2, at y =
        // 0.5 and y = -0.5.
        int k = top ? r : r - 1;
        float theta = kPi * static_cast<float>(k) / (2 * half);
        n = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        p = n * 0.5f + Vec3{0, top ? 0.5f : -0.5f, 0};
        // v follows height, not ring number: 0 at the top, 0.25 and 0.75 at the two equators, 1 at
        // the bottom.
        v = (1.0f - p.y) * 0.5f;
    });
    return std::move(b.m);
}

MeshData Primitives::cylinder() {
    Builder b;
    revolve(b, 1, [](int r, float phi, Vec3& p, Vec3& n, float& v) {
        n = {std::cos(phi), 0, std::sin(phi)};
        p = n * 0.5f + Vec3{0, r == 0 ? 1.0f : -1.0f, 0};
        v = static_cast<float>(r);
    });
    // The caps need rim vertices of their own, since their normals run along Y while the side's
    // point outwards. y serves as both height and normal.
    for (float y : {1.0f, -1.0f}) {
        Vec3 n{0, y, 0};
        uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.m.positions.size());
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            float c = std::cos(phi), sn = std::sin(phi);
            b.vertex({c * 0.5f, y, sn * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
        }
        for (uint32_t s = 0; s < kSegments; ++s) b.tri(centre, first + s, first + s + 1);
    }
    return std::move(b.m);
}

MeshData Primitives::plane() {
    Builder b;
    const int cells = 10;
    const Vec3 u{-1, 0, 0}, v{0, 0, 1}, n{0, 1, 0};  // right and up seen from above
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float fi = static_cast<float>(i) / cells, fj = static_cast<float>(j) / cells;
            // i = 0, j = 0 lands at (5, 0, -5) with uv (0, 1), the bottom-left corner seen from
            // above.
            b.vertex(u * ((fi - 0.5f) * 10) + v * ((fj - 0.5f) * 10), n, {fi, 1 - fj});
        }
    const uint32_t row = cells + 1;
    for (uint32_t j = 0; j < cells; ++j)
        for (uint32_t i = 0; i < cells; ++i) {
            uint32_t a = j * row + i;
            b.quad(a, a + 1, a + row + 1, a + row);
        }
    return std::move(b.m);
}

MeshData Primitives::quad() {
    Builder b;
    const Vec3 n{0, 0, -1}, u{-0.5f, 0, 0}, v{0, 0.5f, 0};
    uint32_t bl = b.vertex(-u - v, n, {0, 1});
    uint32_t br = b.vertex(u - v, n, {1, 1});
    uint32_t tr = b.vertex(u + v, n, {1, 0});
    uint32_t tl = b.vertex(-u + v, n, {0, 0});
    b.quad(bl, br, tr, tl);
    return std::move(b.m);
}

MeshData Primitives::make(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Sphere:
            return sphere();
        case PrimitiveType::Capsule:
            return capsule();
        case PrimitiveType::Cylinder:
            return cylinder();
        case PrimitiveType::Cube:
            return cube();
        case PrimitiveType::Plane:
            return plane();
        case PrimitiveType::Quad:
            return quad();
    }
    // Reached only when t holds a value outside the enumerators.
    return cube();
}

namespace {
// Indexed by the enum's value, so the order must match PrimitiveType; the lookup by name also
// turns an index back into the enum.
constexpr const char* kNames[] = {"sphere", "capsule", "cylinder", "cube", "plane", "quad"};
}

std::string Primitives::assetName(PrimitiveType t) {
    return std::string("prim:") + kNames[static_cast<int>(t)];
}

std::shared_ptr<Mesh> Primitives::create(PrimitiveType t) {
    auto m = std::make_shared<Mesh>(make(t));
    m->name = assetName(t);
    return m;
}

std::shared_ptr<Mesh> Primitives::create(const std::string& name, std::string& err) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return create(static_cast<PrimitiveType>(i));
    err = "unknown primitive '" + name + "' (cube, sphere, capsule, cylinder, plane, quad)";
    return nullptr;
}

GameObject* Primitives::createObject(PrimitiveType t, Transform* parent) {
    static constexpr const char* kObjectNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* o = Engine::current()->createObject(kObjectNames[static_cast<int>(t)], parent);
    auto* f = o->addComponent<MeshFilter>();
    f->sharedMesh = Assets::load<Mesh>(assetName(t));
    // A mesh made here belongs to this object's filter alone, though it carries the same "prim:"
    // name as the shared one.
    if (!f->sharedMesh) f->sharedMesh = create(t);  // loaders not registered yet
    auto* r = o->addComponent<MeshRenderer>();
    std::string err;
    r->sharedMaterials = {MaterialAsset::load("mat:#ffffff", err)};
    return o;
}

}  // namespace hn
