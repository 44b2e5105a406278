// Instanced calls (counted as one draw, at most 1023 instances), static batches (one draw per entry with a
// visible member) and the terrain's switches as held for one camera by its callbacks.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/static_batching.h"
#include "engine/render/system_info.h"
#include "engine/render/terrain.h"
#include "render_test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

struct Instancing : RenderFixture {};

TEST_F(Instancing, ACallIsOneDrawOfEveryInstanceInBothPathsAndRefusesPast1023) {
    Camera* a = makeCamera("A");
    Camera* b = makeCamera("B");
    // The higher depth makes B render after A, so passes[0] further down is A's pass.
    b->depth = 1;
    auto mesh = Assets::load<Mesh>("prim:cube");
    auto mat = Assets::load<MaterialAsset>("mat:#ff0000");
    std::vector<Mat4> many(1100, Mat4::identity());
    // Starts at -1 so that a callback that never ran fails the check below with a value of its
    // own.
    int submitted = -1;
    // The callback stays subscribed from frame to frame, so it has to be cleared before the second
    // half. Left in place, it would queue the 1100 matrices into A's pass again and upset the
    // counts expected there.
    Camera::onPreCull.subscribe([&](Camera& c) {
        if (&c == a) submitted = Graphics::renderMeshInstanced(mesh, 0, mat, many);  // into A's pass only
    });
    LogCapture log;
    step();
    // Of the 1100 matrices, the 77 past the limit are dropped rather than moved to a second draw,
    // which is why the draw count stays at 1.
    EXPECT_EQ(submitted, 1023);
    EXPECT_EQ(record(a).drawCount, 1);
    EXPECT_EQ(record(a).instancedCalls, 1);
    EXPECT_EQ(record(a).instances, 1023);
    EXPECT_EQ(record(a).triangleCount, 1023 * 12);
    EXPECT_EQ(record(b).drawCount, 0);
    EXPECT_TRUE(log.contains("at most 1023"));
    {
        const CameraPass& pass = module().frame().passes[0];  // one item the backend draws as one call
        ASSERT_EQ(pass.items.size(), 1u);
        EXPECT_EQ(pass.items[0].instanceCount, 1023u);
        EXPECT_EQ(pass.instances.size(), 1023u);
    }

    // Queued outside a pass: every camera draws the call once; culled instances are left out of it.
    Camera::onPreCull.clear();
    Mat4 three[] = {Mat4::identity(), Mat4::trs({0, 0, -50}, {}, Vec3::one()), Mat4::identity()};
    Graphics::renderMeshInstanced(mesh, 0, mat, three);
    // Two identical calls are not merged. Each keeps 2 of its 3 instances, so every camera records
    // 2 draws, 2 + 2 = 4 instances and 48 triangles.
    Graphics::renderMeshInstanced(mesh, 0, mat, three);
    step();
    for (Camera* c : {a, b}) {
        EXPECT_EQ(record(c).drawCount, 2);
        EXPECT_EQ(record(c).instances, 4);
        EXPECT_EQ(record(c).triangleCount, 4 * 12);
    }
    for (const CameraPass& pass : module().frame().passes) {
        ASSERT_EQ(pass.items.size(), 2u);
        for (const DrawItem& item : pass.items) {
            EXPECT_EQ(item.instanceCount, 2u);
            // All items of a pass share one instance array, so an item's matrices start at its
            // firstInstance. The z translation checked here is 0 for the identity matrices and
            // would be -50 for the culled one.
            for (uint32_t i = 0; i < item.instanceCount; ++i)  // the instance 50 m behind is left out
                EXPECT_EQ(pass.instances[item.firstInstance + i].m[3][2], 0.0f);
        }
    }
}

struct Batching : RenderFixture {
    Camera* cam = nullptr;
    GameObject* root = nullptr;
    // The tests rely on this order: 0 and 1 are the near reds, 2 is the blue one, 3 is the red one
    // out of view.
    std::vector<MeshRenderer*> cubes;
    void SetUp() override {
        cam = makeCamera("Cam", {0, 0, -10});
        root = engine.createObject("Root");
        // Two materials: red, red, blue; and one far off to the side.
        cubes = {makeCube("A", {-1, 0, 0}, "mat:#ff0000"), makeCube("B", {1, 0, 0}, "mat:#ff0000"),
                 makeCube("C", {0, 1, 0}, "mat:#0000ff"), makeCube("Far", {200, 0, 0}, "mat:#ff0000")};
        // Shared materials per compact name: the two reds are one asset.
        ASSERT_EQ(cubes[0]->sharedMaterial(), cubes[1]->sharedMaterial());
    }
    std::vector<GameObject*> objects() {
        std::vector<GameObject*> o;
        for (auto* c : cubes) o.push_back(&c->gameObject());
        return o;
    }
};

// The steps build on one another: the batch is combined once, then members are hidden, moved and
// shown again between frames to see which entries still draw.
TEST_F(Batching, OneDrawPerEntryWithAVisibleMemberAndTheFlagSet) {
    std::string error;
    auto objs = objects();
    ASSERT_TRUE(StaticBatchingUtility::combine(objs, root, error)) << error;
    for (auto* c : cubes) EXPECT_TRUE(c->isPartOfStaticBatch());
    step();
    EXPECT_EQ(record(cam).drawCount, 2) << "red (three cubes) and blue";
    // An entry draws all its geometry as soon as one member is visible. The far red cube is culled
    // but its 12 triangles still count: 3 * 12 for red plus 12 for blue.
    EXPECT_EQ(record(cam).triangleCount, 4 * 12);
    EXPECT_TRUE(record(cam).drew(cubes[0]));
    EXPECT_FALSE(record(cam).drew(cubes[3])) << "culled members only ask for nothing";

    cubes[2]->setEnabled(false);
    step();
    EXPECT_EQ(record(cam).drawCount, 1) << "blue has no visible member";
    for (auto* c : {cubes[0], cubes[1]}) c->forceRenderingOff = true;
    step();
    EXPECT_EQ(record(cam).drawCount, 0) << "the far red member is culled and the near ones are forced off";
    // The far cube is now the only member able to show the red entry, so the single draw below
    // proves that culling uses its current bounds, not those it had when combined.
    cubes[3]->transform().setPosition({0, -1, 0});  // moving a member brings its bounds in view
    step();
    EXPECT_EQ(record(cam).drawCount, 1);

    // A second call leaves batched members alone; the root gone, members draw themselves.
    ASSERT_TRUE(StaticBatchingUtility::combine(objs, root, error));
    EXPECT_EQ(module().staticBatches().size(), 1u);
    // Undoes the hiding from the earlier steps so that all four cubes can be counted once the
    // batch is gone.
    for (auto* c : cubes) c->forceRenderingOff = false;
    cubes[2]->setEnabled(true);
    destroyImmediate(root);
    step();
    // Four rather than three, because the far cube was moved into view above.
    EXPECT_EQ(record(cam).drawCount, 4);
}

TEST_F(Batching, RefusesWithoutARootOrWithAnUnreadableMeshAndChangesNothing) {
    std::string error;
    auto objs = objects();
    EXPECT_FALSE(StaticBatchingUtility::combine(objs, nullptr, error));
    EXPECT_FALSE(error.empty());
    // Works on a copy, since the cubes share the loaded mesh and sealing that one would make every
    // member unreadable.
    auto unreadable = std::make_shared<Mesh>(*Assets::load<Mesh>("prim:cube"));
    unreadable->uploadMeshData(true);
    cubes[1]->gameObject().getComponent<MeshFilter>()->sharedMesh = unreadable;
    // Emptied so that the text searched below can only come from the second call.
    error.clear();
    EXPECT_FALSE(StaticBatchingUtility::combine(objs, root, error));
    EXPECT_NE(error.find("not readable"), std::string::npos) << error;
    // One unreadable member refuses the whole call; the three good ones are not batched without
    // it.
    for (auto* c : cubes) EXPECT_FALSE(c->isPartOfStaticBatch());
    step();
    // Each visible cube draws itself, the unreadable one included; the far one is culled.
    EXPECT_EQ(record(cam).drawCount, 3);
}

TEST(SystemInfoFlags, InstancingCanBeTurnedOffForTests) {
    EXPECT_TRUE(SystemInfo::supportsInstancing());
    SystemInfo::setInstancingSupported(false);
    EXPECT_FALSE(SystemInfo::supportsInstancing());
    // The switch is static and would stay off for later tests in the same process. The checks
    // above are EXPECTs, so this line is reached even when one of them fails.
    SystemInfo::setInstancingSupported(true);
}

struct TerrainSwitches : RenderFixture {};

TEST_F(TerrainSwitches, SwitchesChangedForOneCameraHoldOnlyForIt) {
    Camera* a = makeCamera("A", {0, 5, -10});
    Camera* b = makeCamera("B", {0, 5, -10});
    // A has to finish first: its post-render callback must turn the heightmap back on before B is
    // culled, or B would draw nothing either.
    b->depth = 1;
    GameObject* o = engine.createObject("Terrain");
    auto* t = o->addComponent<Terrain>();
    t->terrainData = std::make_shared<TerrainData>();
    Camera::onPreCull.subscribe([&](Camera& c) {
        if (&c == a) t->drawHeightmap = false;
    });
    Camera::onPostRender.subscribe([&](Camera& c) {
        if (&c == a) t->drawHeightmap = true;
    });
    step();
    EXPECT_EQ(record(a).drawCount, 0);
    EXPECT_EQ(record(b).drawCount, 1);
    EXPECT_TRUE(t->drawHeightmap);
}

}  // namespace
