// The visibility baker on small fixtures: a wall between the camera and some props, re-baked and read back
// through the components that use the data.
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_visibility.h"
#include "tests/game/render/render_rig.h"
#include "tools/bake/visibility_baker.h"

namespace hn::test {
namespace {

// Two rooms side by side along X (0..6 and 6..12, z 0..6), a wall at x = 6 with a doorway at z 4..5 m, and
// a prop in each room's corners, under one ceiling.
struct BakeFixture : RenderRig {
    std::vector<MeshRenderer*> walls, props;
    MeshRenderer* wallBox(const std::string& name, Vec3 centre, Vec3 size) {
        MeshRenderer* r = cube(name, centre);
        r->transform().setLocalScale(size);
        return r;
    }
    void SetUp() override {
        RenderRig::SetUp();
        walls = {wallBox("WallMidA", {6, 1.5f, 2}, {0.2f, 3, 4}),   // z 0..4
                 wallBox("WallMidB", {6, 1.5f, 5.5f}, {0.2f, 3, 1}),  // z 5..6: the doorway is z 4..5
                 wallBox("WallN", {6, 1.5f, 6.1f}, {12.4f, 3, 0.2f}), wallBox("WallS", {6, 1.5f, -0.1f}, {12.4f, 3, 0.2f}),
                 wallBox("WallW", {-0.1f, 1.5f, 3}, {0.2f, 3, 6.4f}), wallBox("WallE", {12.1f, 1.5f, 3}, {0.2f, 3, 6.4f}),
                 wallBox("Ceiling", {6, 3.1f, 3}, {12.4f, 0.2f, 6.4f})};
        props = {cube("WestProp", {1, 0.5f, 1}), cube("EastCorner", {11, 0.5f, 1}), cube("EastByDoor", {9, 0.5f, 4.5f})};
        for (auto* p : props) p->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    }
};

TEST_F(BakeFixture, FixedViewsHideWhatTheWallCovers) {
    Camera* cam = camera("Cam", {2, 1.5f, 1.5f}, Quat::euler({0, 90, 0}));  // looking east
    auto* c = engine.createObject("Vis")->addComponent<RoomFixedCameraVisibility>();
    for (auto* p : props) c->visuals.push_back({Ref<Renderer>(p), Mat4{}});
    for (auto* w : walls) c->blockers.push_back({Ref<Renderer>(w), Mat4{}});
    c->views = {{Ref<Camera>(cam), {2, 1.5f, 1.5f}, {}}, {Ref<Camera>(cam), {5.8f, 1.5f, 4.5f}, {}}};
    bake::bakeFixedViews(*c);
    EXPECT_EQ(c->views[0].hiddenIndices, (std::vector<int>{1, 2}));  // the east room from the west corner
    EXPECT_EQ(c->views[1].hiddenIndices, (std::vector<int>{}));       // at the doorway the east room shows
    EXPECT_TRUE(render_util::sameMatrix(c->visuals[1].bakedTransform, props[1]->transform().localToWorldMatrix()));
    frame();
    EXPECT_FALSE(drew(cam, props[1]) || drew(cam, props[2]));
    EXPECT_TRUE(drew(cam, walls[0]));
    c->setEnabled(false);
    frame();
    EXPECT_TRUE(drew(cam, props[1]) && drew(cam, props[2]));
}

TEST_F(BakeFixture, SchoolTableRebakesAndApplies) {
    auto* vis = engine.createObject("Vis")->addComponent<RoomSchoolVisibility>();
    for (auto* p : props) vis->targets.push_back(Ref<MeshRenderer>(p));
    for (auto* w : walls) vis->blockers.push_back(Ref<MeshRenderer>(w));
    bake::SchoolGrid g;
    g.minY = {0.75f};
    g.height = 1.5f;
    auto data = bake::bakeSchool(*vis, g);
    // Through the file and back, as the game reads it.
    std::string error;
    auto read = std::make_shared<RoomSchoolVisibilityData>();
    ASSERT_TRUE(RoomSchoolVisibilityData::decode(data->encode(), *read, error)) << error;
    vis->data = read;
    ASSERT_EQ(read->refinements->size(), 1u);
    EXPECT_EQ(read->targetTransforms->size(), 3u);
    // 1 hidden, 0 seen, -1 either: a cell also counts what is seen from a metre past its edge, so from the
    // west corner the prop by the doorway may show.
    struct Case {
        Vec3 eye;
        std::vector<int> hidden;
    } cases[] = {
        {{1.5f, 1.5f, 1.5f}, {0, 1, -1}},  // west corner: the east room is behind the wall
        {{11, 1.5f, 1.5f}, {1, 0, 0}},     // east corner
        {{5.5f, 1.5f, 4.5f}, {0, 0, 0}},   // at the doorway
    };
    Camera* cam = camera("Cam");
    cam->setAspect(16.0f / 9.0f);
    for (const Case& c : cases) {
        const auto& ref = read->refinements->at(0);
        int64_t j = ref->cellIndex(c.eye);
        ASSERT_GE(j, 0);
        int expect = 0;
        for (size_t k = 0; k < props.size(); ++k) {
            const bool hidden = (*ref->cells)[static_cast<size_t>(j)]->has(k);
            if (c.hidden[k] >= 0) EXPECT_EQ(hidden, c.hidden[k] == 1) << c.eye.x << " target " << k;
            expect += hidden;
        }
        cam->transform().setPosition(c.eye);
        frame();
        EXPECT_EQ(vis->LastStatus, VisibilityStatus::Applied);
        EXPECT_EQ(vis->LastHiddenCount, expect);
        EXPECT_TRUE(vis->UsedRefinement);
    }
    // The coarse cell over both rooms' west part hides only what all its refinement cells hide.
    int64_t coarse = read->coarseIndex({1.5f, 1.5f, 1.5f});
    ASSERT_GE(coarse, 0);
    EXPECT_TRUE((*read->cells)[static_cast<size_t>(coarse)]->covers(3));
}

}  // namespace
}  // namespace hn::test
