// Terrain: height sampling, tree distance (0 draws none), the drawing switches, trees drawn by their
// template's LOD level, and terrain files that are refused.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/lod_group.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/render/render_test_util.h"

namespace hn::test {
namespace {

struct TerrainTest : RenderFixture {
    Terrain* terrain = nullptr;
    std::shared_ptr<TerrainData> data;
    const MeshData* nearMesh = nullptr;
    const MeshData* farMesh = nullptr;

    /// A 200 x 200 m flat terrain at the origin with templates "box" (one cube) and "pine" (an LOD group:
    /// a cube near, a quad far), loaded from a scene file so the templates are real ones.
    void load(const std::string& terrainJson) {
        Assets::clearCache();
        std::string err;
        data = TerrainData::fromJson(nlohmann::json::parse(terrainJson), "terrains/test.json", err);
        ASSERT_TRUE(data) << err;
        Assets::put<TerrainData>("terrains/test.json", data);
        const std::string path = ::testing::TempDir() + "/terrain_scene.json";
        {
            std::ofstream out(path);
            out << R"({"templates": [
                {"id": "box", "name": "Box", "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                                                            {"type": "MeshRenderer"}]},
                {"id": "pine", "name": "Pine", "transform": {"scale": [1, 2, 1]},
                 "components": [{"type": "LODGroup", "size": 2,
                   "lods": [{"screenRelativeTransitionHeight": 0.1, "renderers": ["#pineNear"]},
                            {"screenRelativeTransitionHeight": 0.001, "renderers": ["#pineFar"]}]}],
                 "children": [
                   {"id": "pineNear", "name": "Near", "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                                                                      {"type": "MeshRenderer"}]},
                   {"id": "pineFar", "name": "Far", "components": [{"type": "MeshFilter", "mesh": "prim:quad"},
                                                                    {"type": "MeshRenderer"}]}]}],
              "objects": [{"name": "Ground", "components": [{"type": "Terrain", "terrainData": "terrains/test.json"}]}]})";
        }
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
        for (const auto& r : reports) ADD_FAILURE() << r.toString();
        terrain = engine.find("Ground")->getComponent<Terrain>();
        ASSERT_TRUE(terrain);
        nearMesh = &Assets::load<Mesh>("prim:cube")->data();
        farMesh = &Assets::load<Mesh>("prim:quad")->data();
    }
    /// Items of the camera's pass drawing `mesh`.
    int drawsOf(const MeshData* mesh) {
        int n = 0;
        for (const DrawItem& d : module().frame().passes.at(0).items) n += d.mesh == mesh;
        return n;
    }
};

TEST_F(TerrainTest, HeightSamplingIsBilinearAndClampedAtTheEdges) {
    TerrainData d;
    d.size = {20, 10, 20};
    ASSERT_TRUE(d.setHeights(3, {0, 0, 0, 0, 1, 0, 0, 0.5f, 0}));
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(0.5f, 0.5f), 10);  // the peak
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(0.25f, 0.5f), 5);  // half way up its side
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(0.5f, 0.75f), 7.5f);
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(0.5f, 1), 5);
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(-3, 0.5f), 0);  // outside: the edge
    EXPECT_FALSE(d.setHeights(3, {0, 1}));                  // wrong count: kept as it was
    EXPECT_FLOAT_EQ(d.getInterpolatedHeight(0.5f, 0.5f), 10);

    GameObject* o = engine.createObject("Hill");
    o->transform().setLocalPosition({100, 3, 50});
    auto* t = o->addComponent<Terrain>();
    EXPECT_FLOAT_EQ(t->sampleHeight({110, 0, 60}), 0);  // no data yet
    t->terrainData = std::make_shared<TerrainData>(d);
    EXPECT_FLOAT_EQ(t->sampleHeight({110, 99, 60}), 10);  // world x, z; height above the terrain
    EXPECT_FLOAT_EQ(t->sampleHeight({105, 0, 60}), 5);
    EXPECT_EQ(Terrain::activeTerrain(), t);
}

TEST_F(TerrainTest, TreeDistanceZeroDrawsNoTreesAndTheSwitchesHold) {
    // Trees 20, 100 and 180 m in front of a camera at the near edge looking across the terrain.
    load(R"({"size": [200, 10, 200], "treePrototypes": [{"prefab": "#box"}],
             "treeInstances": [{"position": [0.5, 0, 0.1], "prototypeIndex": 0},
                               {"position": [0.5, 0, 0.5], "prototypeIndex": 0},
                               {"position": [0.5, 0, 0.9]}]})");
    makeCamera("Cam", {100, 1, 0})->farClipPlane = 1000;
    struct Case {
        float distance;
        bool heightmap, trees;
        int drawn;
    };
    for (Case c : {Case{150, true, true, 2}, Case{0, true, true, 0}, Case{5000, true, true, 3},
                   Case{5000, false, true, 3}, Case{5000, true, false, 0}, Case{100.1f, true, true, 2},
                   Case{99.9f, true, true, 1}}) {
        SCOPED_TRACE(c.distance);
        terrain->treeDistance = c.distance;
        terrain->drawHeightmap = c.heightmap;
        terrain->drawTreesAndFoliage = c.trees;
        step();
        EXPECT_EQ(drawsOf(nearMesh), c.drawn);  // reading the frame builds it
        EXPECT_EQ(terrain->treesDrawn(), c.drawn);
        EXPECT_EQ(static_cast<int>(module().frame().passes.at(0).items.size()),
                  c.drawn + (c.heightmap ? 1 : 0));
    }
}

TEST_F(TerrainTest, TreesDrawTheirTemplatesLevelAndScale) {
    load(R"({"size": [200, 10, 200], "treePrototypes": [{"prefab": "#pine"}, {"prefab": "#missing"}],
             "treeInstances": [{"position": [0.5, 0, 0.05], "heightScale": 3},
                               {"position": [0.5, 0, 0.95]},
                               {"position": [0.4, 0, 0.5], "prototypeIndex": 1},
                               {"position": [0.4, 0, 0.5], "prototypeIndex": 7}]})");
    makeCamera("Cam", {100, 1, 0});
    step();
    EXPECT_EQ(drawsOf(nearMesh), 1);      // 10 m away; reading the frame builds it
    EXPECT_EQ(terrain->treesDrawn(), 2);  // no template, or no such prototype: nothing
    EXPECT_EQ(drawsOf(farMesh), 1);       // 190 m away
    for (const DrawItem& d : module().frame().passes.at(0).items)
        if (d.mesh == nearMesh) {
            // Scale: the instance's height times the template's own.
            EXPECT_NEAR(Vec3(d.model.m[1][0], d.model.m[1][1], d.model.m[1][2]).length(), 6, 1e-4f);
            EXPECT_NEAR(d.model.translation().z, 10, 1e-4f);
        }
}

TEST_F(TerrainTest, BadTerrainFilesAreRefusedWithTheirName) {
    for (const char* text :
         {R"([1, 2])", R"({"size": [0, 1, 1]})", R"({"heightmapResolution": 3, "heights": [0, 1]})",
          R"({"treeInstances": [{"widthScale": 2}]})", R"({"heights": "high"})",
          R"({"colors": {"low": "green"}})"}) {
        SCOPED_TRACE(text);
        std::string err;
        EXPECT_FALSE(TerrainData::fromJson(nlohmann::json::parse(text), "terrains/bad.json", err));
        EXPECT_EQ(err.rfind("terrains/bad.json: ", 0), 0u) << err;
    }
    std::string err;
    auto scattered = TerrainData::fromJson(
        nlohmann::json::parse(
            R"({"size": [50, 5, 50], "hills": {"seed": 3, "height": 1}, "scatter": {"count": 40}})"),
        "terrains/ok.json", err);
    ASSERT_TRUE(scattered) << err;
    ASSERT_EQ(scattered->treeInstances.size(), 40u);
    for (const TreeInstance& t : scattered->treeInstances)  // on the ground
        EXPECT_NEAR(t.position.y * 5, scattered->getInterpolatedHeight(t.position.x, t.position.z), 1e-4f);
}

}  // namespace
}  // namespace hn::test
