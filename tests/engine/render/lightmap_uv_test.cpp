// Lightmap uvs made from meshes: inside the rectangle, charts apart by a texel, sized by the density.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/lightmap_uv.h"
#include "engine/render/mesh.h"
#include "engine/render/register_render.h"
#include "engine/scene/assets.h"

namespace hn {
namespace {

struct LightmapUv : ::testing::Test {
    void SetUp() override {
        Assets::clearCache();
        registerRenderTypes();
    }
    void TearDown() override { Assets::clearCache(); }
};

int findRoot(std::vector<int>& p, int i) {
    while (p[static_cast<size_t>(i)] != i) i = p[static_cast<size_t>(i)];
    return i;
}

// Every texel a triangle's uv touches (its box around the triangle, within half a texel of it), by chart:
// no texel may be touched by two charts, and every corner lies inside the rectangle.
void expectChartsApart(const Mesh& m, int width, int height) {
    const auto& uv = m.uv2();
    ASSERT_EQ(uv.size(), static_cast<size_t>(m.vertexCount()));
    for (Vec2 p : uv) {
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 1.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 1.0f);
    }
    // Charts are the triangles joined through shared (split) vertices.
    const std::vector<uint32_t>& idx = m.triangles();
    std::vector<int> parent(uv.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t k = 0; k + 2 < idx.size(); k += 3)
        for (int c = 1; c < 3; ++c) {
            const int a = findRoot(parent, static_cast<int>(idx[k])), b = findRoot(parent, static_cast<int>(idx[k + c]));
            if (a != b) parent[static_cast<size_t>(a)] = b;
        }
    std::vector<int> owner(static_cast<size_t>(width) * height, -1);
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        const int chart = findRoot(parent, static_cast<int>(idx[k]));
        float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
        for (int c = 0; c < 3; ++c) {
            const Vec2 p = uv[idx[k + c]];
            lx = std::min(lx, p.x * width), hx = std::max(hx, p.x * width);
            ly = std::min(ly, p.y * height), hy = std::max(hy, p.y * height);
        }
        // Bilinear sampling anywhere on the chart reads texels whose centres lie within a texel of it.
        for (int y = static_cast<int>(std::floor(ly - 0.5f)); y <= static_cast<int>(std::floor(hy - 0.5f)) + 1; ++y)
            for (int x = static_cast<int>(std::floor(lx - 0.5f)); x <= static_cast<int>(std::floor(hx - 0.5f)) + 1; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << x << "," << y;
                int& o = owner[static_cast<size_t>(y) * width + x];
                if (o >= 0 && o != chart) {
                    ADD_FAILURE() << "texel " << x << "," << y << " read by two charts";
                    return;
                }
                o = chart;
            }
    }
}

TEST_F(LightmapUv, ChartsFitApartAndFollowTheDensity) {
    struct Case {
        const char* mesh;
        Vec3 texels;
        int charts;  // -1: not checked
    } cases[] = {
        {"prim:cube", {8, 8, 8}, 6},
        {"prim:cube", {80, 24, 1.6f}, 6},  // a wall 10 x 3 x 0.2 m at 8 texels a metre
        {"prim:cube", {0.4f, 0.4f, 0.4f}, 6},  // smaller than a texel: a texel each
        {"prim:cube", {0.5f, 0.5f, 800}, 6},  // a long rail lies along the rectangle, not across it
        {"prim:sphere", {16, 16, 16}, -1},
        {"prim:cylinder", {10, 20, 10}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " " + std::to_string(c.texels.z));
        auto source = Assets::load<Mesh>(c.mesh);
        ASSERT_TRUE(source);
        const LightmapUnwrap u = unwrapLightmap(*source, c.texels);
        if (c.charts >= 0) EXPECT_EQ(u.charts.size(), static_cast<size_t>(c.charts));
        auto m = applyLightmapUnwrap(*source, u);
        EXPECT_EQ(m->triangleCount(), source->triangleCount());
        expectChartsApart(*m, u.width, u.height);
        // A box's rectangle holds its six faces at the density, each with its border, without much waste
        // (a thin rail laid across its rectangle would waste most of it).
        if (std::string(c.mesh) == "prim:cube") {
            auto slot = [](float a, float b) {
                return (std::max(1.0f, std::ceil(a - 1e-3f)) + 2) * (std::max(1.0f, std::ceil(b - 1e-3f)) + 2);
            };
            const Vec3 t = c.texels;
            const float faces = 2 * (slot(t.x, t.y) + slot(t.z, t.y) + slot(t.x, t.z));
            EXPECT_LE(static_cast<float>(u.width) * static_cast<float>(u.height), faces * 1.6f);
        }
        // Same input, same result.
        const LightmapUnwrap again = unwrapLightmap(*source, c.texels);
        EXPECT_EQ(again.uv2.size(), u.uv2.size());
        EXPECT_TRUE(std::equal(u.uv2.begin(), u.uv2.end(), again.uv2.begin(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }));
    }
}

// A simplified mesh on the source's surface takes uvs into the source's charts: the same texels where it
// keeps the source's triangles, and never a texel outside the chart a triangle lies on.
TEST_F(LightmapUv, AnotherMeshOnTheSurfaceSharesTheCharts) {
    auto cube = Assets::load<Mesh>("prim:cube");
    const Vec3 t{40, 12, 8};
    const LightmapUnwrap u = unwrapLightmap(*cube, t);
    const auto same = applyLightmapUnwrap(*cube, transferLightmapUnwrap(*cube, t, u));
    const auto own = applyLightmapUnwrap(*cube, u);
    ASSERT_EQ(same->triangles().size(), own->triangles().size());
    for (size_t k = 0; k < own->triangles().size(); ++k) {
        const Vec2 a = own->uv2()[own->triangles()[k]], b = same->uv2()[same->triangles()[k]];
        EXPECT_NEAR(a.x, b.x, 1e-6f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
    }
    // The top face as one big triangle reaching past the cube: its corners stay on the top face's chart.
    MeshData d;
    d.positions = {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 1.5f}, {1.5f, 0.5f, -0.5f}};
    d.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    d.indices = {0, 1, 2};
    Mesh big(d);
    const auto onTop = applyLightmapUnwrap(big, transferLightmapUnwrap(big, t, u));
    ASSERT_EQ(onTop->vertexCount(), 3);
    const LightmapChart* top = nullptr;
    for (const auto& c : u.charts)
        if (c.axis == 2) top = &c;
    ASSERT_TRUE(top);
    for (Vec2 p : onTop->uv2()) {
        EXPECT_GE(p.x * u.width, top->x + 1 - 1e-3f);
        EXPECT_LE(p.x * u.width, top->x + 1 + top->w + 1e-3f);
        EXPECT_GE(p.y * u.height, top->y + 1 - 1e-3f);
        EXPECT_LE(p.y * u.height, top->y + 1 + top->h + 1e-3f);
    }
    // Through the asset name.
    auto far = Assets::load<Mesh>("lightmap:40,12,8:prim:cube|prim:cube");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->uv2().size(), static_cast<size_t>(far->vertexCount()));
    std::string err;
    EXPECT_FALSE(Assets::load<Mesh>("lightmap:40,12,8:prim:cube|prim:nothing", err));
}

// A mesh without indices is a plain triangle list: every one of its triangles is unwrapped and transferred,
// the last included.
TEST_F(LightmapUv, AMeshWithoutIndicesKeepsEveryTriangle) {
    MeshData d;
    d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    d.normals.assign(6, {0, 1, 0});
    Mesh quad(d);
    const Vec3 t{16, 16, 16};
    const LightmapUnwrap u = unwrapLightmap(quad, t);
    const auto own = applyLightmapUnwrap(quad, u);
    EXPECT_EQ(own->triangles().size(), 6u);
    for (Vec2 p : own->uv2()) EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << p.x << "," << p.y;
    const auto moved = applyLightmapUnwrap(quad, transferLightmapUnwrap(quad, t, u));
    EXPECT_EQ(moved->triangles().size(), 6u);
}

TEST_F(LightmapUv, NamesRoundTripAndLoadThroughTheAssets) {
    const std::string name = lightmapMeshName("prim:cube", {8, 24.004f, 1.6f});
    EXPECT_EQ(name, "lightmap:8.00,24.00,1.60:prim:cube");
    std::string source;
    Vec3 t;
    ASSERT_TRUE(parseLightmapMeshName(name, source, t));
    EXPECT_EQ(source, "prim:cube");
    EXPECT_FLOAT_EQ(t.y, 24);
    auto m = Assets::load<Mesh>(name);
    ASSERT_TRUE(m);
    auto cube = Assets::load<Mesh>("prim:cube");
    EXPECT_EQ(m->uv2().size(), static_cast<size_t>(m->vertexCount()));
    EXPECT_EQ(m->triangleCount(), cube->triangleCount());
    EXPECT_EQ(m->bounds().extents.x, cube->bounds().extents.x);
    EXPECT_EQ(m->name, name);

    for (const char* bad : {"lightmap:8,8:prim:cube", "lightmap:0,8,8:prim:cube", "lightmap:nan,8,8:prim:cube",
                            "lightmap:8,8,8:", "lightmap:8,8,-1:prim:cube", "lightmap:8,8,8prim:cube",
                            "lightmap:8,8,8:prim:nothing", "lightmap:1e9,8,8:prim:cube"}) {
        std::string err;
        EXPECT_FALSE(Assets::load<Mesh>(bad, err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
}

}  // namespace
}  // namespace hn
