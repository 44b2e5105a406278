// Winter regions: the area test, what each camera place hides, the terrains' switches and the moving
// visuals' refresh; the tree distance levels: the distance tables, the native distance held while a camera
// renders, the refresh conditions, the instanced calls and the school area.
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/quality_settings.h"
#include "engine/render/system_info.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas.h"
#include "game/render/room_tree_distance_lod.h"
#include "game/render/room_winter_regions.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

using Area = RoomWinterRegions::Area;

TEST(WinterArea, ContainsByBoxThenTrianglesWithinTheEdgeToleranceEitherWinding) {
    Area box;
    box.bounds = Bounds::fromMinMax({0, 0, 0}, {10, 2, 10});
    EXPECT_TRUE(box.Contains({10, 2, 10})) << "faces count as inside";
    EXPECT_FALSE(box.Contains({5, 2.001f, 5}));

    Area tri = box;
    tri.bounds = Bounds::fromMinMax({-1, 0, -1}, {11, 2, 11});
    const Vec2 a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        Vec3 p;
        bool inside;
    } cases[] = {
        {{2, 1, 2}, true},
        {{2, 1, -0.0005f}, true},   // first edge's cross product -0.005, the others positive
        {{2, 1, -0.002f}, false},   // -0.02
        {{8, 1, 8}, false},         // in the box, in no triangle
        {{2, 5, 2}, false},         // in the triangle, above the box
    };
    for (auto winding : {std::vector<Vec2>{a, b, c}, std::vector<Vec2>{a, c, b}}) {
        tri.floorTriangles = winding;
        for (const Case& k : cases) EXPECT_EQ(tri.Contains(k.p), k.inside) << k.p.x << "," << k.p.z;
    }
    tri.floorTriangles = {a, b};  // no full triangle: holds nothing
    EXPECT_FALSE(tri.Contains({2, 1, 2}));
    tri.floorTriangles = {a, b, c, {10, 10}};  // points past the last triple are ignored
    EXPECT_FALSE(tri.Contains({8, 1, 8}));
    EXPECT_FLOAT_EQ(Area::Cross({2, 3}, {5, 7}), 2 * 7 - 3 * 5);
}

struct Regions : RenderRig {
    RoomWinterRegions* regions = nullptr;
    Camera* cam = nullptr;
    std::vector<MeshRenderer*> interiors;  // one per area
    MeshRenderer* outdoor = nullptr;
    Terrain* terrain = nullptr;
    GameObject* movingRoot = nullptr;
    std::vector<MeshRenderer*> moving;  // in areas 0..3, then outside every area
    std::vector<bool> seen;             // enabled while the camera rendered, in the order of all()

    // Four 20 m areas along x, the school is area 0.
    static Vec3 centre(int area) { return {area * 30.0f, 1, 0}; }
    void SetUp() override {
        RenderRig::SetUp();
        cam = camera("Cam");
        regions = engine.createObject("Winter")->addComponent<RoomWinterRegions>();
        movingRoot = engine.createObject("Moving");
        for (int i = 0; i < 4; ++i) {
            Area area;
            area.bounds = Bounds{centre(i), {10, 5, 10}};
            interiors.push_back(cube("Interior" + std::to_string(i), centre(i)));
            area.interiors = {Ref<Renderer>(interiors.back())};
            regions->areas.push_back(area);
            moving.push_back(cube("Moving" + std::to_string(i), centre(i) + Vec3{0, 0, 3}, "mat:#ffffff",
                                  &movingRoot->transform()));
        }
        moving.push_back(cube("MovingOutside", {0, 1, 100}, "mat:#ffffff", &movingRoot->transform()));
        outdoor = cube("Outdoor", {0, 1, 200});
        regions->outdoors = {Ref<Renderer>(outdoor)};
        terrain = engine.createObject("Ground")->addComponent<Terrain>();
        terrain->terrainData = std::make_shared<TerrainData>();
        regions->terrains = {Ref<Terrain>(terrain)};
        regions->movingVisualRoot = Ref<Transform>(&movingRoot->transform());
        // Subscribed after the component: sees the scene as the camera renders it.
        Camera::onPreCull.subscribe([this](Camera&) {
            seen.clear();
            for (Renderer* r : all()) seen.push_back(r->enabled());
            seen.push_back(terrain->drawHeightmap);
            seen.push_back(terrain->drawTreesAndFoliage);
        });
    }
    void TearDown() override {
        RenderRig::TearDown();
        Camera::onPreCull.clear();  // the probes hold this fixture
    }
    std::vector<Renderer*> all() {
        std::vector<Renderer*> v(interiors.begin(), interiors.end());
        v.insert(v.end(), moving.begin(), moving.end());
        v.push_back(outdoor);
        return v;
    }
    void everythingBack() {
        for (Renderer* r : all()) EXPECT_TRUE(r->enabled()) << r->gameObject().name();
        EXPECT_TRUE(terrain->drawHeightmap && terrain->drawTreesAndFoliage);
        EXPECT_TRUE(regions->changed().empty());
    }
};

TEST_F(Regions, EachCameraPlaceHidesItsClassesAndEverythingComesBack) {
    // interiors 0-3, moving 0-3 + outside, outdoor, heightmap, trees (true: drawn)
    struct Case {
        const char* place;
        Vec3 at;
        int area;
        std::vector<bool> drawn;
        int hidden;
    } cases[] = {
        {"area 2", centre(2), 2, {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1}, 6},
        {"school", centre(0), 0, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"outside", {0, 1, 60}, -1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 8},
    };
    frame();  // the first late step fills the moving visuals
    ASSERT_EQ(regions->movingVisuals().size(), 5u);
    for (const Case& c : cases) {
        cam->transform().setPosition(c.at);
        frame();
        ASSERT_EQ(seen.size(), c.drawn.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.drawn[i]) << c.place << " entry " << i;
        EXPECT_EQ(regions->LastArea, c.area) << c.place;
        EXPECT_EQ(regions->LastHidden, c.hidden) << c.place;
        EXPECT_EQ(regions->HidesOutdoorsForCamera(cam), c.area == 0);
        everythingBack();
    }
    cam->cameraType = CameraType::SceneView;
    cam->transform().setPosition(centre(0));
    frame();
    EXPECT_EQ(regions->LastArea, -1);
    EXPECT_EQ(regions->LastHidden, 0);
    EXPECT_FALSE(regions->HidesOutdoorsForCamera(cam));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << i;
}

TEST_F(Regions, OverlapsGoToTheFirstAreaAndSwitchedOffThingsStayOff) {
    Area overlap;
    overlap.bounds = Bounds{centre(2), {10, 5, 10}};
    regions->areas.insert(regions->areas.begin() + 1, overlap);
    EXPECT_EQ(regions->FindArea(centre(2)), 1);
    regions->areas.erase(regions->areas.begin() + 1);

    // Off before: neither touched nor recorded, so still off after; a terrain listed twice comes back as
    // it was before the first entry switched it.
    interiors[1]->setEnabled(false);
    terrain->drawHeightmap = false;
    regions->terrains.push_back(Ref<Terrain>(terrain));
    cam->transform().setPosition(centre(0));
    frame();
    EXPECT_FALSE(seen[10]) << "the heightmap";
    EXPECT_FALSE(interiors[1]->enabled());
    EXPECT_FALSE(terrain->drawHeightmap);
    EXPECT_TRUE(terrain->drawTreesAndFoliage);

    // Destroyed while the camera renders: skipped by the undo.
    Camera::onPreCull.subscribe([this](Camera&) {
        if (interiors[2]) destroyImmediate(&interiors[2]->gameObject());
        interiors[2] = nullptr;
    });
    frame();
    EXPECT_TRUE(interiors[3]->enabled());
    regions->setEnabled(false);  // disabling undoes too (nothing is held now)
    EXPECT_TRUE(regions->changed().empty());
}

TEST_F(Regions, TheMovingVisualsAreRefreshedEveryHalfSecondEvenWhilePausedAndUiIsNeverHidden) {
    cam->transform().setPosition(centre(2));
    frame();
    Time::setTimeScale(0);
    MeshRenderer* late = cube("Late", centre(1), "mat:#ffffff", &movingRoot->transform());
    MeshRenderer* label = cube("Label", centre(1), "mat:#ffffff", &movingRoot->transform());
    label->gameObject().addComponent<Canvas>();
    frame();
    EXPECT_TRUE(late->enabled()) << "not listed yet";
    bool lateHidden = false, labelHidden = false;
    Camera::onPreCull.subscribe([&](Camera&) {
        lateHidden = !late->enabled();
        labelHidden = !label->enabled();
    });
    run(0.6);
    Time::setTimeScale(1);
    EXPECT_TRUE(lateHidden);
    EXPECT_FALSE(labelHidden);
}

// ------------------------------------------------------------------ tree distance levels

struct Trees : RenderRig {
    Terrain* terrain = nullptr;
    RoomTreeDistanceLOD* lod = nullptr;
    Camera* cam = nullptr;
    std::shared_ptr<TerrainData> data;

    // A 512 m terrain centred on the origin (distances come out exact) with a two-level template ("pine": cube near, quad far) and
    // trees at the given distances straight ahead of a camera at the origin looking along +z.
    void load(const std::vector<float>& distances, int count = 0, int badPrototypes = 0) {
        nlohmann::json d = {{"size", {512, 10, 512}}, {"treePrototypes", {{{"prefab", "#pine"}}}}};
        nlohmann::json trees = nlohmann::json::array();
        for (float z : distances)
            trees.push_back({{"position", {0.5, 0, (z + 256) / 512}}, {"prototypeIndex", 0}});
        for (int i = 0; i < count; ++i)  // a field of trees 20..60 m ahead, within 10 m of the axis
            trees.push_back({{"position", {0.5 + (i % 50) * 0.0004, 0, (276 + (i / 50) * 0.8) / 512}},
                             {"prototypeIndex", 0}});
        for (int i = 0; i < badPrototypes; ++i)
            trees.push_back({{"position", {0.5, 0, 0.6}}, {"prototypeIndex", i % 2 ? -1 : 7}});
        d["treeInstances"] = trees;
        std::string err;
        data = TerrainData::fromJson(d, "terrains/trees.json", err);
        ASSERT_TRUE(data) << err;
        Assets::put<TerrainData>("terrains/trees.json", data);
        // One file per case: ctest runs the cases side by side.
        const std::string path = ::testing::TempDir() + "/tree_lod_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        {
            std::ofstream out(path);
            out << R"({"templates": [
                {"id": "pine", "name": "Pine", "components": [{"type": "LODGroup", "size": 2,
                   "lods": [{"screenRelativeTransitionHeight": 0.1, "renderers": ["#pineNear"]},
                            {"screenRelativeTransitionHeight": 0.001, "renderers": ["#pineFar"]}]}],
                 "children": [
                   {"id": "pineNear", "name": "Near", "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                                                                      {"type": "MeshRenderer", "sharedMaterials": ["mat:#00ff00"]}]},
                   {"id": "pineFar", "name": "Far", "components": [{"type": "MeshFilter", "mesh": "prim:quad"},
                                                                    {"type": "MeshRenderer", "sharedMaterials": ["mat:#008800"]}]}]}],
              "objects": [{"name": "Ground", "transform": {"position": [-256, 0, -256]},
                           "components": [{"type": "Terrain", "terrainData": "terrains/trees.json", "treeDistance": 150}]}]})";
        }
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
        for (const auto& r : reports) ADD_FAILURE() << r.toString();
        terrain = engine.find("Ground")->getComponent<Terrain>();
        cam = camera("Cam", {0, 1, 0});
        cam->farClipPlane = 100;
        lod = engine.createObject("Trees")->addComponent<RoomTreeDistanceLOD>();
        lod->terrain = Ref<Terrain>(terrain);
        lod->setEnabled(false);
        lod->setEnabled(true);
    }
    void TearDown() override {
        QualitySettings::setQualityLevel(3);
        SystemInfo::setInstancingSupported(true);
        RenderRig::TearDown();
        Camera::onPreCull.clear();
    }
};

TEST(TreeDistanceTable, QualityLevelsPickTheirEntryClampedAndAnEmptyTableGives30) {
    const std::vector<float> table{18, 30, 45, 65, 95, 130};
    EXPECT_EQ(RoomTreeDistanceLOD::ActiveDistanceFor(table, 0), 18);
    EXPECT_EQ(RoomTreeDistanceLOD::ActiveDistanceFor(table, 5), 130);
    EXPECT_EQ(RoomTreeDistanceLOD::ActiveDistanceFor(table, 8), 130);
    EXPECT_EQ(RoomTreeDistanceLOD::ActiveDistanceFor(table, -2), 18);
    EXPECT_EQ(RoomTreeDistanceLOD::ActiveDistanceFor({}, 3), 30);
}

TEST_F(Trees, NearAndFarByTheModelDistanceDrawnUpToTheCapAndTheNativeDistanceHeldAtZeroMeanwhile) {
    // Quality "Low" (30 m). Draw distance min(150 native, 100 far clip + 30) = 130.
    ASSERT_NO_FATAL_FAILURE(load({10, 30, 31, 120, 135, -40}));
    QualitySettings::setQualityLevel(1);
    float nativeDuring = -1;
    Camera::onPreCull.subscribe([&](Camera&) { nativeDuring = terrain->treeDistance; });
    frame();
    EXPECT_EQ(lod->InstanceCount(), 6);
    EXPECT_EQ(nativeDuring, 0) << "held at 0 while the camera renders";
    EXPECT_EQ(terrain->treeDistance, 150) << "and put back after it";
    EXPECT_EQ(lod->NearTrees, 2) << "10 m and exactly 30 m";
    EXPECT_EQ(lod->FarTrees, 2) << "31 m and 120 m; 135 m is past the cap, -40 m behind";
    EXPECT_EQ(lod->SubmittedBatches, 2);
    EXPECT_EQ(lod->SubmittedTriangles, 2 * 12 + 2 * 2);
    EXPECT_EQ(lod->EffectiveDrawDistance(), 150);
    const CameraDrawRecord* rec = module().drawRecord(*cam);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->instancedCalls, 2);
    EXPECT_EQ(terrain->treesDrawn(), 0) << "the terrain drew none of its own";
    EXPECT_EQ(lod->LastRenderedCamera(), cam);

    lod->drawDistance = 40;  // a changed draw distance forces a refresh
    frame();
    EXPECT_EQ(lod->NearTrees + lod->FarTrees, 3);

    // Without instancing: one draw per tree, the same counts.
    SystemInfo::setInstancingSupported(false);
    frame();
    EXPECT_EQ(module().drawRecord(*cam)->instancedCalls, 0);
    EXPECT_EQ(lod->SubmittedBatches, 2);
}

TEST_F(Trees, HysteresisWidensTheSwitchUntilTheQualityChanges) {
    ASSERT_NO_FATAL_FAILURE(load({30.3f, 29.7f}));
    QualitySettings::setQualityLevel(1);  // 30 m
    lod->hysteresis = 0.5f;
    frame();  // first refresh: 30 m exactly
    EXPECT_EQ(lod->NearTrees, 1);
    cam->transform().setPosition({0, 1, 0.6f});  // trees now at 29.7 and 29.1 m
    run(0.2);
    EXPECT_EQ(lod->NearTrees, 1) << "the far tree needs 29.5 m";
    cam->transform().setPosition({0, 1, 0.85f});  // 29.45 and 28.85
    run(0.2);
    EXPECT_EQ(lod->NearTrees, 2);
    cam->transform().setPosition({0, 1, -0.35f});  // 30.65 and 30.05: near trees stay near up to 30.5
    run(0.2);
    EXPECT_EQ(lod->NearTrees, 1);
    QualitySettings::setQualityLevel(2);  // 45 m, then back to 30 m: a fresh 30 m split
    frame();
    QualitySettings::setQualityLevel(1);
    frame();
    EXPECT_EQ(lod->NearTrees, 0) << "30.65 and 30.05 are beyond 30 m without the widening";
}

TEST_F(Trees, AZoneSettingTheNativeDistanceTo0HidesTheTreesAnd150BringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(load({10, 50}));
    frame();
    EXPECT_EQ(lod->NearTrees + lod->FarTrees, 2);
    terrain->treeDistance = 0;  // outside a render, as a zone does
    frame();
    EXPECT_FALSE(lod->TreesVisible);
    EXPECT_EQ(lod->EffectiveDrawDistance(), 0);
    EXPECT_EQ(lod->NearTrees + lod->FarTrees, 0);
    EXPECT_EQ(terrain->treeDistance, 0);
    terrain->treeDistance = 150;
    frame();
    EXPECT_TRUE(lod->TreesVisible);
    EXPECT_EQ(lod->NearTrees + lod->FarTrees, 2);
}

TEST_F(Trees, CallsOf1023AndBadPrototypeIndicesAreSkipped) {
    ASSERT_NO_FATAL_FAILURE(load({}, 2500, 4));
    EXPECT_EQ(lod->InstanceCount(), 2500) << "indices -1 and 7 name no prototype";
    frame();
    EXPECT_EQ(lod->NearTrees, 2500);
    EXPECT_EQ(lod->SubmittedBatches, 3);
    const CameraDrawRecord* rec = module().drawRecord(*cam);
    EXPECT_EQ(rec->instancedCalls, 3);
    EXPECT_EQ(rec->instances, 2500);
}

TEST_F(Trees, FromTheSchoolAreaNoTreesAndTheNativeDistanceIsUntouched) {
    ASSERT_NO_FATAL_FAILURE(load({10}));
    auto* regions = engine.createObject("Winter")->addComponent<RoomWinterRegions>();
    Area school;
    school.bounds = Bounds{{0, 1, 0}, {5, 5, 5}};
    regions->areas = {school};
    float nativeDuring = -1;
    Camera::onPreCull.subscribe([&](Camera&) { nativeDuring = terrain->treeDistance; });
    frame();
    EXPECT_EQ(lod->NearTrees + lod->FarTrees, 0);
    EXPECT_EQ(lod->SubmittedBatches, 0);
    EXPECT_EQ(nativeDuring, 150);
    cam->transform().setPosition({0, 1, -10});  // out of the school: 20 m
    frame();
    EXPECT_EQ(lod->NearTrees, 1);

    lod->setEnabled(false);  // released: the distance is back and nothing is held
    EXPECT_EQ(terrain->treeDistance, 150);
    EXPECT_EQ(lod->InstanceCount(), 0);
    EXPECT_TRUE(lod->materials().empty());
}

TEST_F(Trees, InstancedCopiesAreSharedPerMaterialAndBatchesAcrossParts) {
    ASSERT_NO_FATAL_FAILURE(load({10, 50}));
    EXPECT_TRUE(lod->initialized());
    ASSERT_EQ(lod->materials().size(), 2u);
    for (const auto& [source, copy] : lod->materials()) {
        EXPECT_TRUE(copy->enableInstancing);
        EXPECT_EQ(copy->name, source->name + " (tree instances)");
    }
    EXPECT_EQ(lod->batches().size(), 2u);
}

}  // namespace
}  // namespace hn::test
