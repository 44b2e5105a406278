// The lightmap baker on a small fixture: two boxes on a floor and a light beside them, re-baked and read back
// at points of their surfaces through the lightmap meshes the game draws with.
#include "engine/render/light.h"
#include "engine/scene/assets.h"
#include "tests/game/render/render_rig.h"
#include "tools/bake/lightmap_baker.h"

namespace hn::test {
namespace {

struct LightmapBakeFixture : RenderRig {
    MeshRenderer *floor = nullptr, *near = nullptr, *far = nullptr;
    Light* lamp = nullptr;
    MeshRenderer* box(const std::string& name, Vec3 centre, Vec3 size) {
        MeshRenderer* r = cube(name, centre);
        r->transform().setLocalScale(size);
        return r;
    }
    void SetUp() override {
        RenderRig::SetUp();
        floor = box("Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
        near = box("Near", {-1, 0.5f, 0}, {1, 1, 1});
        far = box("Far", {1.5f, 0.5f, 0}, {1, 1, 1});  // behind Near as the lamp sees it
        GameObject* o = engine.createObject("Lamp");
        o->transform().setPosition({-4, 0.5f, 0});
        lamp = o->addComponent<Light>();
        lamp->range = 12;
        lamp->lightmapBakeType = LightmapBakeType::Mixed;
    }
    bake::LightmapBake run(std::vector<const Light*> lights, Color ambient, int threads = 3) {
        bake::LightmapOptions o;
        o.texelsPerMetre = 10;
        o.atlasSize = 256;
        o.threads = threads;
        return bake::bakeLightmaps({floor, near, far}, lights, ambient, o);
    }
    // The red of the lightmap texel under a world point of a renderer's surface.
    int redAt(const bake::LightmapBake& b, size_t target, Vec3 world) {
        const bake::LightmapEntry& e = b.entries[target];
        EXPECT_GE(e.index, 0);
        auto mesh = Assets::load<Mesh>(e.mesh);
        EXPECT_TRUE(mesh);
        if (!mesh || e.index < 0) return -1;
        const Vec3 p = e.renderer->transform().worldToLocalMatrix().transformPoint(world);
        const auto& pos = mesh->vertices();
        const auto& uv = mesh->uv2();
        const auto& idx = mesh->triangles();
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            const Vec3 a = pos[idx[k]], bb = pos[idx[k + 1]], c = pos[idx[k + 2]];
            const Vec3 n = cross(bb - a, c - a);
            if (std::fabs(dot(p - a, n.normalized())) > 1e-3f) continue;
            // Barycentric weights of p in the triangle.
            const float area = dot(n, n);
            const float wa = dot(cross(c - bb, p - bb), n) / area, wb = dot(cross(a - c, p - c), n) / area;
            const float wc = 1 - wa - wb;
            if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
            const Vec2 q = uv[idx[k]] * wa + uv[idx[k + 1]] * wb + uv[idx[k + 2]] * wc;
            const int x = e.x + static_cast<int>(q.x * static_cast<float>(e.width));
            const int y = e.y + static_cast<int>(q.y * static_cast<float>(e.height));
            return b.pages[static_cast<size_t>(e.index)][(static_cast<size_t>(y) * static_cast<size_t>(b.size) + static_cast<size_t>(x)) * 4];
        }
        ADD_FAILURE() << "no triangle of " << e.mesh << " under the point";
        return -1;
    }
};

TEST_F(LightmapBakeFixture, ShadowsAndOcclusionDarkenWhatTheyShould) {
    const Color dim{0.1f, 0.1f, 0.1f, 1};
    const auto lit = run({lamp}, dim);
    ASSERT_EQ(lit.pages.size(), 1u);
    const Vec3 nearFace{-1.5f, 0.5f, 0}, farFace{1.0f, 0.5f, 0};  // both face the lamp
    const int open = redAt(lit, 1, nearFace), shadowed = redAt(lit, 2, farFace);
    EXPECT_GT(open, shadowed + 60) << open << " against " << shadowed;
    EXPECT_LT(shadowed, 40);  // the ambient alone

    // Ambient only: the floor in the corner by a box is darker than the floor in the open.
    const auto ambient = run({}, Color{0.8f, 0.8f, 0.8f, 1});
    const int corner = redAt(ambient, 0, {-1, 0, 0.56f}), clear = redAt(ambient, 0, {-1, 0, 4});
    EXPECT_LT(corner, clear - 25) << corner << " against " << clear;
    EXPECT_GT(clear, 190);  // nothing within reach: the full ambient

    // A real-time light is not baked; the thread count changes no byte.
    lamp->lightmapBakeType = LightmapBakeType::Realtime;
    const auto realtime = run({lamp}, dim);
    EXPECT_LT(redAt(realtime, 1, nearFace), 40);
    lamp->lightmapBakeType = LightmapBakeType::Mixed;
    const auto again = run({lamp}, dim, 1);
    EXPECT_TRUE(again.pages == lit.pages);
    for (size_t i = 0; i < lit.entries.size(); ++i) {
        EXPECT_EQ(again.entries[i].mesh, lit.entries[i].mesh);
        EXPECT_EQ(again.entries[i].x, lit.entries[i].x);
        EXPECT_EQ(again.entries[i].y, lit.entries[i].y);
    }
}

}  // namespace
}  // namespace hn::test
