// Mesh combining into 16-bit meshes, per-renderer property blocks and lightmapped draws.
#include <gtest/gtest.h>

#include "engine/render/draw_context.h"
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

}  // namespace
}  // namespace hn::test
