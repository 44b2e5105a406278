// Scene-start batching: groups two a frame, waiting for their renderers, a failing call warned once; far LOD
// props lit like their near renderers and batched together; the menu backdrop's lightmap values.
#include "engine/core/log.h"
#include "game/render/room_scene_start_batching.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

// Scenes of small cubes are stepped frame by frame here, and the tests read back what the batching
// and lighting components did: their counters, the static-batch flag on each renderer, and the
// draws counted for one camera. Most tests fill a component's public lists first and then call
// frame() or run(), since the work happens while frames advance. Group tests use plain cubes under
// a root; prop tests pair a near and a far renderer, and their batching depends on the lighting
// step having accepted the far one. The menu tests instead rely on activating an object that was
// prepared while inactive.
struct StartBatching : RenderRig {
    Camera* cam = nullptr;
    void SetUp() override {
        RenderRig::SetUp();
        cam = camera("Cam", {0, 0, -20});
    }
    // Each group forms its own column of cubes under a common root: group 4's third cube sits at x
    // = 4 * 2 - 4 = 4 and y = 2 * 1.5 - 2 = 1. All cubes use the same material, which lets a
    // finished group collapse into a single draw.
    RoomDeferredStaticBatching::Group group(int index, int renderers) {
        RoomDeferredStaticBatching::Group g;
        GameObject* root = engine.createObject("Group" + std::to_string(index));
        g.root = Ref<GameObject>(root);
        for (int i = 0; i < renderers; ++i)
            g.renderers.emplace_back(cube("G" + std::to_string(index) + "_" + std::to_string(i),
                                          {index * 2.0f - 4, i * 1.5f - 2, 0}, "mat:#ffffff", &root->transform()));
        return g;
    }
};

TEST_F(StartBatching, TwoGroupsAFrameThenOffAndWaitingGroupsHoldItOn) {
    auto* b = engine.createObject("Batching")->addComponent<RoomDeferredStaticBatching>();
    for (int i = 0; i < 5; ++i) b->groups.push_back(group(i, 3));
    frame();
    // Groups 0 and 1 cost one draw each after the first frame; the other three still cost 3 * 3 =
    // 9.
    EXPECT_EQ(draws(cam), 2 + 9) << "two groups batched, three drawing their own";
    // Two groups a frame leave one for the third frame. The component stays enabled in that frame
    // and switches off in the next, hence four entries for three frames of work.
    const int expected[] = {2, 4, 5, 5};
    for (int f = 0; f < 4; ++f) {
        // The first frame has already run above, so pass 0 only checks it.
        if (f > 0) frame();
        EXPECT_EQ(b->CompletedGroups, expected[f]) << "frame " << f + 1;
        EXPECT_EQ(b->enabled(), f < 3) << "frame " << f + 1;
    }
    EXPECT_EQ(b->BatchedRenderers, 15);
    EXPECT_EQ(draws(cam), 5) << "one draw per group";
    EXPECT_GE(b->PreparationMilliseconds, 0);
    b->setEnabled(true);  // complete groups are never batched again
    frame();
    EXPECT_EQ(b->CompletedGroups, 5);
}

TEST_F(StartBatching, SmallOrBatchedGroupsCompleteWithoutACallAndAnInactiveRendererWaits) {
    auto* b = engine.createObject("Batching")->addComponent<RoomDeferredStaticBatching>();
    // One group for each path: a lone renderer with nothing to combine, a trio that will be held
    // back, and a pair that is ready at once.
    b->groups = {group(0, 1), group(1, 3), group(2, 2)};
    b->groups[1].renderers[2].get()->gameObject().setActive(false);
    frame();
    EXPECT_EQ(b->CompletedGroups, 2) << "the single renderer and the ready pair";
    // Only the pair adds to this count; the lone renderer completes its group without being
    // counted.
    EXPECT_EQ(b->BatchedRenderers, 2);
    EXPECT_FALSE(b->groups[0].renderers[0].get()->isPartOfStaticBatch());
    run(0.2);
    EXPECT_TRUE(b->enabled()) << "the waiting group holds it on";
    EXPECT_FALSE(b->groups[1].complete);
    // The trio goes in as a whole once its last renderer is active, so the count rises from 2 to 2
    // + 3 = 5.
    b->groups[1].renderers[2].get()->gameObject().setActive(true);
    frame();
    EXPECT_TRUE(b->groups[1].complete);
    EXPECT_EQ(b->BatchedRenderers, 5);
    // Switching off takes one more frame after the last group completes.
    frame();
    EXPECT_FALSE(b->enabled());

    // A group whose renderers are all batched already: complete, no call.
    auto* again = engine.createObject("Again")->addComponent<RoomDeferredStaticBatching>();
    again->groups = {b->groups[2]};
    // The copied group refers to the same renderers and brings its finished flag along, so the
    // flag is cleared to make the new component examine it again.
    again->groups[0].complete = false;
    frame();
    EXPECT_EQ(again->CompletedGroups, 1);
    EXPECT_EQ(again->BatchedRenderers, 0);
}

TEST_F(StartBatching, AFailingCallIsWarnedOnceAndTheRenderersKeepDrawing) {
    auto* b = engine.createObject("Batching")->addComponent<RoomDeferredStaticBatching>();
    b->groups = {group(0, 2)};
    auto* f = b->groups[0].renderers[1].get()->gameObject().getComponent<MeshFilter>();
    // The mesh is copied first so that making it unreadable affects this one filter and not other
    // holders of the shared mesh.
    f->sharedMesh = std::make_shared<Mesh>(*f->sharedMesh);
    f->sharedMesh->uploadMeshData(true);  // unreadable: the batching call fails
    LogCapture log;
    run(0.2);
    int warnings = 0;
    // rfind with position 0 matches only at the start of the text, so this counts the lines that
    // begin with the prefix.
    for (const auto& l : log.lines()) warnings += l.text.rfind("School batch kept original renderers: ", 0) == 0;
    EXPECT_EQ(warnings, 1);
    // A failed group still counts as complete, which stops it from being retried each frame and
    // lets the component switch off, while the batched count stays at 0.
    EXPECT_EQ(b->CompletedGroups, 1);
    EXPECT_EQ(b->BatchedRenderers, 0);
    EXPECT_EQ(draws(cam), 2);
    EXPECT_FALSE(b->enabled());
}

struct Props : StartBatching {
    // Near and far cubes share x = 2 * i and lie half a unit apart in z. The near one gets
    // different values in each lightmap field, so a copy into the wrong field would show.
    // Configure() comes last because the references are still unset when addComponent returns.
    RoomPropLODLighting* prop(int i, bool farEnabled = true) {
        MeshRenderer* nearR = cube("Near" + std::to_string(i), {i * 2.0f, 0, 0});
        MeshRenderer* farR = cube("Far" + std::to_string(i), {i * 2.0f, 0, 0.5f});
        nearR->lightmapIndex = 3;
        nearR->realtimeLightmapIndex = 1;
        nearR->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
        nearR->realtimeLightmapScaleOffset = {0.25f, 0.25f, 0, 0.5f};
        farR->setEnabled(farEnabled);
        auto* p = engine.createObject("Prop" + std::to_string(i))->addComponent<RoomPropLODLighting>();
        p->nearRenderer = Ref<MeshRenderer>(nearR);
        p->farRenderer = Ref<MeshRenderer>(farR);
        p->Configure();
        return p;
    }
};

TEST_F(Props, FarRenderersLitLikeTheirNearOnesAndBatchedTogetherThenOff) {
    auto* a = prop(0);
    auto* c = prop(1);
    auto* batching = engine.createObject("PropBatch")->addComponent<RoomPropLODBatching>();
    batching->props = {Ref<RoomPropLODLighting>(a), Ref<RoomPropLODLighting>(c)};
    // One frame is enough for both steps: the far renderers take the near values and are then
    // found in a batch.
    frame();
    for (auto* p : {a, c}) {
        const MeshRenderer* f = p->farRenderer.get();
        EXPECT_EQ(f->lightmapIndex, 3);
        EXPECT_EQ(f->realtimeLightmapIndex, 1);
        EXPECT_EQ(f->lightmapScaleOffset, (Vec4{0.5f, 0.5f, 0.25f, 0}));
        EXPECT_EQ(f->realtimeLightmapScaleOffset, (Vec4{0.25f, 0.25f, 0, 0.5f}));
        EXPECT_TRUE(f->isPartOfStaticBatch());
    }
    // Both far renderers must share one batch rooted at the batching component's own object; two
    // separate batches would fail here.
    ASSERT_EQ(module().staticBatches().size(), 1u);
    EXPECT_EQ(module().staticBatches()[0].root.get(), &batching->gameObject());
    EXPECT_TRUE(batching->enabled());
    frame();
    EXPECT_FALSE(batching->enabled());
}

TEST_F(Props, ADisabledFarRendererWaitsWithoutLightingAndHoldsTheBatchingOn) {
    auto* a = prop(0);
    auto* c = prop(1, false);
    auto* batching = engine.createObject("PropBatch")->addComponent<RoomPropLODBatching>();
    batching->props = {Ref<RoomPropLODLighting>(a), Ref<RoomPropLODLighting>(c)};
    // A known starting value: if it is still -1 after the run, nothing was copied while the
    // renderer was disabled.
    c->farRenderer.get()->lightmapIndex = -1;
    run(0.2);
    EXPECT_EQ(c->farRenderer.get()->lightmapIndex, -1);
    EXPECT_TRUE(batching->enabled());
    EXPECT_FALSE(a->farRenderer.get()->isPartOfStaticBatch()) << "one ready far renderer is not a batch";
    // Enabling the second far renderer releases both props: the next frame copies its lighting and
    // joins it with the one that had been waiting.
    c->farRenderer.get()->setEnabled(true);
    frame();
    EXPECT_EQ(c->farRenderer.get()->lightmapIndex, 3);
    EXPECT_TRUE(c->farRenderer.get()->isPartOfStaticBatch());
    frame();
    EXPECT_FALSE(batching->enabled());
}

TEST_F(Props, MenuBackdropSkipsDeletedRenderersAndSetsTheRest) {
    MeshRenderer* a = cube("A", {0, 0, 0});
    MeshRenderer* gone = cube("Gone", {1, 0, 0});
    MeshRenderer* c = cube("C", {2, 0, 0});
    auto* o = engine.createObject("Backdrop");
    // The object is inactive while the bindings are filled, so activation below finds the complete
    // list.
    o->setActive(false);
    auto* m = o->addComponent<MenuBackdropLighting>();
    m->bindings = {{Ref<MeshRenderer>(a), 0, {0.5f, 0.5f, 0, 0}},
                   {Ref<MeshRenderer>(gone), 1, {1, 1, 0, 0}},
                   {Ref<MeshRenderer>(c), 2, {0.5f, 0.5f, 0.5f, 0.5f}}};
    // The middle binding now refers to a destroyed renderer. The walk has to pass over it and
    // still reach the third.
    destroyImmediate(&gone->gameObject());
    o->setActive(true);
    // Checked before any frame runs, so activation alone must have written the values.
    EXPECT_EQ(a->lightmapIndex, 0);
    EXPECT_EQ(c->lightmapIndex, 2);
    EXPECT_EQ(c->lightmapScaleOffset, (Vec4{0.5f, 0.5f, 0.5f, 0.5f}));
    c->lightmapIndex = -1;
    frame();  // and again at its start
    EXPECT_EQ(c->lightmapIndex, 2);
}

struct MenuStage : GameTest {};

TEST_F(MenuStage, TheShopStagesBackdropTakesItsLightmapWhenTheStageComesOn) {
    loadScene(0);
    run(0.1);
    // The argument includes inactive objects; the stage is still off at this point, so the search
    // needs it.
    auto* lighting = engine.findObjectOfType<MenuBackdropLighting>(true);
    ASSERT_TRUE(lighting);
    GameObject* stage = lighting->transform().parent() ? &lighting->transform().parent()->gameObject() : nullptr;
    ASSERT_TRUE(stage && !stage->activeSelf());
    auto* wall = lighting->bindings.at(0).renderer.get();
    ASSERT_TRUE(wall);
    // Clearing the index first means that the 0 expected below can only come from switching the
    // stage on.
    wall->lightmapIndex = -1;
    stage->setActive(true);
    EXPECT_EQ(wall->lightmapIndex, 0);
    EXPECT_EQ(engine.find("ShopStage/Floor")->getComponent<MeshRenderer>()->lightmapScaleOffset,
              (Vec4{1, 0.1f, 0, 0.9f}));
}

}  // namespace
}  // namespace hn::test
