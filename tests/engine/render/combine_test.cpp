// Mesh combining into 16-bit meshes, per-renderer property blocks and lightmapped draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/draw_context.h"
#include "engine/render/mesh_optimize.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_util.h"

namespace hn::test {
namespace {

std::shared_ptr<Mesh> grid(int vertices) {
    MeshData d;
    for (int i = 0; i < vertices; ++i) d.positions.push_back({static_cast<float>(i % 7), static_cast<float>(i / 7), 0});
    for (int i = 0; i + 2 < vertices; i += 3) d.indices.insert(d.indices.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
    return std::make_shared<Mesh>(std::move(d));
}

struct MeshCombine : RenderFixture {};

TEST_F(MeshCombine, MovesVerticesMergesSubmeshesAndTransformsLightmapUvs) {
    auto cube = Assets::load<Mesh>("prim:cube");
    ASSERT_TRUE(cube);
    Mesh out;
    std::string error;
    Mat4 a = Mat4::trs({10, 0, 0}, {}, {1, 1, 1}), b = Mat4::trs({0, 5, 0}, Quat::euler({0, 90, 0}), {2, 2, 2});
    ASSERT_TRUE(out.combineMeshes({{cube, 0, a, {0.5f, 0.5f, 0, 0}}, {cube, 0, b, {0.5f, 0.5f, 0.5f, 0.5f}}}, true,
                                  true, true, error))
        << error;
    EXPECT_EQ(out.vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(out.subMeshCount(), 1);
    EXPECT_EQ(out.triangleCount(), 2 * cube->triangleCount());  // world triangles equal the sources'
    EXPECT_EQ(out.indexFormat(), IndexFormat::UInt16);
    const int n = cube->vertexCount();
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(distance(out.vertices()[i], a.transformPoint(cube->vertices()[i])), 0, 1e-5f);
        EXPECT_NEAR(distance(out.vertices()[n + i], b.transformPoint(cube->vertices()[i])), 0, 1e-5f);
        Vec2 uv = cube->uv()[i];
        EXPECT_NEAR(out.uv2()[n + i].x, uv.x * 0.5f + 0.5f, 1e-6f);
        EXPECT_NEAR(out.uv2()[i].y, uv.y * 0.5f, 1e-6f);
    }
    // Second entry's indices point at its own vertices.
    EXPECT_EQ(out.triangles()[cube->triangles().size()], cube->triangles()[0] + n);
    EXPECT_NEAR(out.bounds().max().x, 10.5f, 1e-5f);
}

TEST_F(MeshCombine, ReportsMoreVerticesThan16BitIndicesAddressAndLeavesTheMeshAlone) {
    auto big = grid(40000);
    Mesh out;
    out.name = "target";
    std::string error;
    EXPECT_TRUE(out.combineMeshes({{grid(32768), 0, {}, {}}, {grid(32768), 0, {}, {}}}, true, true, false, error));
    EXPECT_EQ(out.vertexCount(), 65536);  // exactly what 16 bits address
    Mesh refused;
    EXPECT_FALSE(refused.combineMeshes({{big, 0, {}, {}}, {grid(25537), 0, {}, {}}}, true, true, false, error));
    EXPECT_NE(error.find("65537 vertices"), std::string::npos) << error;
    EXPECT_EQ(refused.vertexCount(), 0);
    // A missing mesh or one no longer readable is refused too.
    EXPECT_FALSE(refused.combineMeshes({{nullptr, 0, {}, {}}}, true, true, false, error));
    auto sealed = grid(9);
    sealed->uploadMeshData(true);
    EXPECT_FALSE(refused.combineMeshes({{sealed, 0, {}, {}}}, true, true, false, error));
    EXPECT_NE(error.find("not readable"), std::string::npos);
}

TEST_F(MeshCombine, PropertyBlockColourAndLightmapReachTheDrawItem) {
    Camera* cam = makeCamera("Cam");
    MeshRenderer* r = makeCube("Cube", {0, 0, 0}, "mat:#ff0000");
    MaterialPropertyBlock block;
    block.setColor("_Color", Color{0, 1, 0, 1});
    r->setPropertyBlock(block);
    EXPECT_TRUE(r->hasPropertyBlock());
    auto lightmap = std::make_shared<Texture>();
    module().settings().lightmaps = {lightmap};
    r->lightmapIndex = 0;
    r->lightmapScaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    step();
    const RenderFrame& f = module().frame();
    ASSERT_EQ(f.passes.size(), 1u);
    ASSERT_FALSE(f.passes[0].items.empty());
    const DrawItem& item = f.passes[0].items[0];
    EXPECT_EQ(item.material.baseColor.g, 1);
    EXPECT_EQ(item.lightmap, &lightmap->data());
    EXPECT_EQ(item.lightmapScaleOffset.y, 0.25f);
    EXPECT_EQ(record(cam).drawCount, 1);
    // An index past the list, or an empty block, draws as before.
    r->lightmapIndex = 3;
    r->setPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(r->hasPropertyBlock());
    step();
    EXPECT_EQ(module().frame().passes[0].items[0].lightmap, nullptr);
    EXPECT_EQ(module().frame().passes[0].items[0].material.baseColor.g, 0);
    module().settings().lightmaps.clear();
}

/// Every triangle of a submesh as its corners' (position, colour) with the corners rotated so the smallest
/// comes first (winding kept), sorted: the picture a submesh draws, whatever the vertex and triangle order.
std::vector<std::array<float, 21>> drawnTriangles(const Mesh& m, int submesh) {
    std::vector<std::array<float, 21>> out;
    const std::vector<uint32_t> t = m.getTriangles(submesh);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        std::array<std::array<float, 7>, 3> c;
        for (size_t k = 0; k < 3; ++k) {
            Vec3 p = m.vertices()[t[i + k]];
            Color col = m.colors()[t[i + k]];
            c[k] = {p.x, p.y, p.z, col.r, col.g, col.b, col.a};
        }
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        std::array<float, 21> flat;
        for (size_t k = 0; k < 21; ++k) flat[k] = c[k / 7][k % 7];
        out.push_back(flat);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(MeshCombine, ReorderingForTheGpuKeepsThePictureAndDropsUnusedVertices) {
    auto sphere = Assets::load<Mesh>("prim:sphere");
    ASSERT_TRUE(sphere);
    Mesh m(*sphere);
    const int n = m.vertexCount();
    std::vector<Color> colours;
    for (int i = 0; i < n; ++i) colours.push_back({float(i % 5) / 4, float(i % 3) / 2, 1, 1});
    ASSERT_TRUE(m.setColors(colours));
    // Two submeshes: the first half of the triangles, then the rest; the sphere's last vertices left unused
    // by appending a few that no triangle names.
    std::vector<uint32_t> all = m.getTriangles(0);
    const size_t half = all.size() / 6 * 3;
    std::vector<Vec3> pos = m.vertices();
    std::vector<Vec3> nor = m.normals();
    std::vector<Vec2> uv = m.uv();
    for (int k = 0; k < 3; ++k) {
        pos.push_back({9, 9, float(k)});
        nor.push_back({0, 1, 0});
        uv.push_back({0, 0});
        colours.push_back({});
    }
    m.setVertices(pos);
    ASSERT_TRUE(m.setNormals(nor) && m.setUVs(uv) && m.setColors(colours));
    m.setSubMeshCount(2);
    ASSERT_TRUE(m.setTriangles({all.begin(), all.begin() + static_cast<long>(half)}, 0));
    ASSERT_TRUE(m.setTriangles({all.begin() + static_cast<long>(half), all.end()}, 1));
    const Bounds bounds = m.bounds();
    const auto before0 = drawnTriangles(m, 0), before1 = drawnTriangles(m, 1);
    const uint32_t version = m.data().version;
    std::vector<bool> usedFlags(m.vertices().size());
    for (uint32_t i : m.triangles()) usedFlags[i] = true;
    const int used = static_cast<int>(std::count(usedFlags.begin(), usedFlags.end(), true));
    ASSERT_LT(used, n + 3);

    optimizeMeshForDrawing(m);
    EXPECT_EQ(m.vertexCount(), used);  // the three appended ones (and any the sphere left unused) are gone
    EXPECT_EQ(m.normals().size(), size_t(used));
    EXPECT_EQ(m.uv().size(), size_t(used));
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.getSubMesh(0).indexCount, half);
    EXPECT_EQ(drawnTriangles(m, 0), before0);
    EXPECT_EQ(drawnTriangles(m, 1), before1);
    EXPECT_EQ(m.bounds().min(), bounds.min());
    EXPECT_NE(m.data().version, version);  // the backend uploads it again
    // Vertices come in the order the triangles first use them.
    uint32_t next = 0;
    for (uint32_t i : m.triangles()) {
        ASSERT_LE(i, next);
        if (i == next) ++next;
    }
}

}  // namespace
}  // namespace hn::test
