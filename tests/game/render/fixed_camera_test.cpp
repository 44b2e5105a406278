// Fixed-camera visibility: the position match, the blockers, the indices and the undo after each camera.
#include "game/render/room_fixed_camera_visibility.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

struct FixedCamera : RenderRig {
    Camera* seat = nullptr;
    MeshRenderer *a = nullptr, *b = nullptr, *wall = nullptr;
    RoomFixedCameraVisibility* vis = nullptr;

    void SetUp() override {
        RenderRig::SetUp();
        seat = camera("Seat", {0, 1, 0});
        a = cube("A", {0, 1, 10});
        b = cube("B", {2, 1, 10});
        wall = cube("Wall", {0, 1, 5});
        vis = engine.createObject("Vis")->addComponent<RoomFixedCameraVisibility>();
        vis->visuals = {{Ref<Renderer>(a), a->transform().localToWorldMatrix()},
                        {Ref<Renderer>(b), b->transform().localToWorldMatrix()}};
        vis->blockers = {{Ref<Renderer>(wall), wall->transform().localToWorldMatrix()}};
        vis->views = {{Ref<Camera>(seat), {0, 1, 0}, {0, 1}}};
    }
    bool hidesBoth() {
        frame();
        return !drew(seat, a) && !drew(seat, b) && drew(seat, wall);
    }
};

TEST_F(FixedCamera, HidesTheViewsSetWithin2cmOfTheBakedPlaceAndLeavesTheSceneAsItFoundIt) {
    struct Case {
        float offset;
        bool hidden;
    } cases[] = {{0, true}, {0.019f, true}, {0.021f, false}};
    for (const Case& c : cases) {
        seat->transform().setPosition({c.offset, 1, 0});
        EXPECT_EQ(hidesBoth(), c.hidden) << c.offset;
        EXPECT_EQ(draws(seat), c.hidden ? 1 : 3);
        EXPECT_FALSE(a->forceRenderingOff || b->forceRenderingOff) << "undone after the camera";
        EXPECT_TRUE(vis->changed().empty());
    }
}

TEST_F(FixedCamera, AnyBlockerGoneOffOrMovedStopsEveryView) {
    EXPECT_TRUE(hidesBoth());
    wall->transform().setPosition({0.0001f, 1, 5});  // within 0.0001 still counts as unmoved
    EXPECT_TRUE(hidesBoth());
    wall->transform().setPosition({0.0002f, 1, 5});
    EXPECT_FALSE(hidesBoth());
    wall->transform().setPosition({0, 1, 5});
    wall->setEnabled(false);
    frame();
    EXPECT_TRUE(drew(seat, a));
    wall->setEnabled(true);
    wall->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(drew(seat, a));
    destroyImmediate(&wall->gameObject());
    frame();
    EXPECT_TRUE(drew(seat, a) && drew(seat, b));
}

TEST_F(FixedCamera, SkipsBadIndicesMovedVisualsAndRenderersSomeoneElseHid) {
    vis->views[0].hiddenIndices = {-1, 2, 1};
    frame();
    EXPECT_TRUE(drew(seat, a));
    EXPECT_FALSE(drew(seat, b));
    // A visual moved since baking is drawn.
    vis->views[0].hiddenIndices = {0, 1};
    b->transform().setPosition({2, 1.5f, 10});
    frame();
    EXPECT_FALSE(drew(seat, a));
    EXPECT_TRUE(drew(seat, b));
    // Hidden by another component: never recorded, so it stays hidden after the undo.
    a->forceRenderingOff = true;
    frame();
    EXPECT_TRUE(a->forceRenderingOff);
}

TEST_F(FixedCamera, OnlyTheFirstMatchingViewCountsAndOtherCamerasSeeEverything) {
    Camera* other = camera("Other", {0, 1, 0});
    other->depth = 1;
    // First view within 2 cm has no indices: the second (which would hide) is not tried.
    vis->views.insert(vis->views.begin(), {Ref<Camera>(seat), {0.01f, 1, 0}, {}});
    frame();
    EXPECT_TRUE(drew(seat, a));
    vis->views.erase(vis->views.begin());
    frame();  // two cameras in one frame: the listed one hides, the other draws all
    EXPECT_FALSE(drew(seat, a));
    EXPECT_TRUE(drew(other, a) && drew(other, b));
    EXPECT_EQ(draws(other), 3);
}

TEST_F(FixedCamera, DisablingWhileACameraRendersUndoesAtOnceAndThePipelinePairServesWhenNamed) {
    bool sawHidden = false;
    int sub = Camera::onPreCull.subscribe([&](Camera&) {
        sawHidden = a->forceRenderingOff;
        vis->setEnabled(false);
        EXPECT_FALSE(a->forceRenderingOff);
    });
    frame();
    Camera::onPreCull.unsubscribe(sub);
    EXPECT_TRUE(sawHidden);
    vis->setEnabled(true);
    GraphicsSettings::currentRenderPipeline = "Render Pipeline";
    EXPECT_TRUE(hidesBoth());
    GraphicsSettings::currentRenderPipeline.clear();
}

}  // namespace
}  // namespace hn::test

namespace hn::test {
namespace {

TEST_F(FixedCamera, AFrameNobodyReadsIsNotBuiltForTheHidingAloneAndAReadFrameStillHides) {
    module().setBuildEveryFrame(false);
    const uint64_t before = module().buildCount();
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(module().buildCount(), before);
    EXPECT_FALSE(drew(seat, a));  // built on this read, with the view's set hidden
    EXPECT_TRUE(drew(seat, wall));
    EXPECT_EQ(module().buildCount(), before + 1);
    int sub = Camera::onPreCull.subscribe([](Camera&) {});  // any other subscriber builds every frame
    engine.frame(1.0 / 60);
    EXPECT_EQ(module().buildCount(), before + 2);
    Camera::onPreCull.unsubscribe(sub);
}

}  // namespace
}  // namespace hn::test
