// LOD groups: which level a camera draws at the boundaries, per camera in the same frame, the quality
// level's bias, and reading a template's levels without instancing it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/render/lod_group.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/render/render_test_util.h"

namespace hn::test {
namespace {

// A Tree object with two unit cubes at the origin, one per level. The quality level is
// process-wide state, so its value is read while the members are initialised, before a test body
// changes it, and put back by the destructor.
struct LodTest : RenderFixture {
    LODGroup* group = nullptr;
    MeshRenderer* near = nullptr;
    MeshRenderer* far = nullptr;
    int quality = QualitySettings::getQualityLevel();

    LodTest() {
        GameObject* tree = engine.createObject("Tree");
        near = makeCube("Near", {}, "mat:#ffffff", &tree->transform());
        far = makeCube("Far", {}, "mat:#ffffff", &tree->transform());
        group = tree->addComponent<LODGroup>();
        // Two metres rather than the cubes' real one, to match distanceFor: a height of 0.5 gives
        // 2 / (0.5 * 2 * 0.577), about 3.46 m from the camera.
        group->size = 2;
        // Heights from 0.5 up draw near, from 0.1 up to 0.5 draw far, and below 0.1 neither.
        group->lods = {LOD{0.5f, 0, {near}}, LOD{0.1f, 0, {far}}};
    }
    ~LodTest() override { QualitySettings::setQualityLevel(quality); }

    /// Distance at which a 2 m group fills `height` of a 60 degree view (with LOD bias 1).
    static float distanceFor(float height) { return 2 / (height * 2 * std::tan(30 * kDeg2Rad)); }
    bool drawn(const Camera* c, const Renderer* r) { return record(c).drew(r); }
};

TEST_F(LodTest, LevelsSwitchAtTheirHeightsAndVanishPastTheLast) {
    // distanceFor assumes a bias of 1, so a level with that bias is selected; the assert below
    // stops the test when there is none.
    for (int q = 0; q < QualitySettings::levelCount(); ++q)
        if (QualitySettings::level(q).lodBias == 1) QualitySettings::setQualityLevel(q);
    ASSERT_EQ(QualitySettings::lodBias(), 1);
    struct Case {
        float height;  // screen-relative height the camera sees
        bool near, far;
    };
    // The heights near a threshold sit 0.1% to one side of it, because the trip through distance
    // and tangent rounds; the exact thresholds are asked of levelFor directly further down.
    for (Case c :
         {Case{0.9f, true, false}, Case{0.5f * 1.001f, true, false}, Case{0.5f * 0.999f, false, true},
          Case{0.1f * 1.001f, false, true}, Case{0.1f * 0.999f, false, false}}) {
        SCOPED_TRACE(c.height);
        Camera* cam = makeCamera("Cam", {0, 0, -distanceFor(c.height)});
        EXPECT_NEAR(group->relativeHeight(*cam), c.height, 1e-4f);
        step();
        EXPECT_EQ(drawn(cam, near), c.near);
        EXPECT_EQ(drawn(cam, far), c.far);
        // Each case brings its own camera, so the old one goes before the next step.
        engine.destroyImmediate(&cam->gameObject());
    }
    EXPECT_EQ(group->levelFor(0.5f), 0);  // exactly at a transition height: that level
    EXPECT_EQ(group->levelFor(0.1f), 1);
    EXPECT_EQ(group->levelFor(0.0999f), -1);
}

TEST_F(LodTest, EachCameraChoosesForItselfInTheSameFrame) {
    Camera* close = makeCamera("Close", {0, 0, -distanceFor(0.8f)});
    Camera* away = makeCamera("Away", {0, 0, -distanceFor(0.2f)});
    away->depth = 1;
    step();
    EXPECT_TRUE(drawn(close, near));
    EXPECT_FALSE(drawn(close, far));
    EXPECT_TRUE(drawn(away, far));
    EXPECT_FALSE(drawn(away, near));
    // A renderer in both levels draws at either; forcing a level overrides the distance.
    group->lods[1].renderers.push_back(near);
    // Close sees the group at 0.8, which would pick level 0; forced to level 1 it draws that
    // level's list, now far and near.
    group->forceLOD(1);
    step();
    EXPECT_TRUE(drawn(close, near));
    EXPECT_TRUE(drawn(close, far));
    group->forceLOD(-1);
    group->setEnabled(false);  // a disabled group leaves every level to its renderers
    step();
    EXPECT_TRUE(drawn(away, near));
    EXPECT_TRUE(drawn(away, far));
}

TEST_F(LodTest, QualityBiasScalesTheHeightAndTheSizeComesFromTheRenderers) {
    Camera* cam = makeCamera("Cam", {0, 0, -distanceFor(0.4f)});
    // Stays -1 when every level has a bias of 1, and the assert then ends the test before -1 is
    // used as a level.
    int lowBias = -1;
    for (int q = 0; q < QualitySettings::levelCount(); ++q)
        if (QualitySettings::level(q).lodBias != 1) lowBias = q;
    ASSERT_GE(lowBias, 0);
    QualitySettings::setQualityLevel(lowBias);
    EXPECT_NEAR(group->relativeHeight(*cam), 0.4f * QualitySettings::lodBias(), 1e-4f);

    group->size = 0;  // from the two unit cubes at the origin: 1 m
    // Called for its side effect: a size of 0 makes it measure the renderers and store the result
    // in size.
    group->relativeHeight(*cam);
    EXPECT_NEAR(group->size, 1, 1e-5f);
}

TEST_F(LodTest, TemplateLevelsReadWithoutInstancing) {
    const std::string path = ::testing::TempDir() + "/lod_scene.json";
    {
        // The inner scope closes the stream, so the whole text is on disk before the loader opens
        // it.
        std::ofstream out(path);
        out << R"({"templates": [{"id": "pine", "name": "Pine",
                     "components": [{"type": "LODGroup", "size": 3,
                       "lods": [{"screenRelativeTransitionHeight": 0.3, "renderers": ["#pine0"]},
                                {"screenRelativeTransitionHeight": 0.02, "renderers": ["#pine1"]}]}],
                     "children": [
                       {"id": "pine0", "name": "Near", "components": [{"type": "MeshFilter", "mesh": "prim:cube"},
                                                                       {"type": "MeshRenderer"}]},
                       {"id": "pine1", "name": "Far", "components": [{"type": "MeshFilter", "mesh": "prim:quad"},
                                                                      {"type": "MeshRenderer"}]}]}],
                   "objects": []})";
    }
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
    for (const auto& r : reports) ADD_FAILURE() << r.toString();
    GameObject* pine = engine.templateById("pine");
    ASSERT_TRUE(pine);
    auto* g = pine->getComponent<LODGroup>();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->lodCount(), 2);
    // Each "#id" in the JSON must already point at the template's own child, here pine1, whose
    // object is named Far.
    const Renderer* r = g->getLODs()[1].renderers.at(0).get();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gameObject().name(), "Far");
    EXPECT_FALSE(pine->activeInHierarchy() && pine->live());
}

}  // namespace
}  // namespace hn::test
