// School visibility: the camera gate, the status ladder, refinements and their per-frame assessment.
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/lod_group.h"
#include "game/food/false_object_time.h"
#include "game/menu/fps_cap.h"
#include "game/render/room_school_visibility.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

using Data = RoomSchoolVisibilityData;

// Sets up the smallest data that can hide something, then lets each test break or extend it. The
// component holds the same shared data object as the fixture, so a change made through data is
// seen at the next frame without assigning it again.
struct SchoolVisibility : RenderRig {
    Camera* cam = nullptr;
    std::vector<MeshRenderer*> t;
    MeshRenderer* wall = nullptr;
    RoomSchoolVisibility* vis = nullptr;
    std::shared_ptr<Data> data = std::make_shared<Data>();

    // One coarse cell (0..6 x 0..6, layer 0 at 6.25..7.75) hiding targets 0 and 1 of 3; the camera in it.
    void SetUp() override {
        RenderRig::SetUp();
        cam = camera("Cam", {3, 7, 1});
        cam->setAspect(16.0f / 9.0f);
        // The index in t is the target's number everywhere: the same order is used for the baked
        // matrices, the component's list and the bits of a cell.
        for (int i = 0; i < 3; ++i) t.push_back(cube("T" + std::to_string(i), {static_cast<float>(i), 7, 20}));
        wall = cube("Wall", {3, 7, 5});
        data->countX = 1;
        data->countZ = 1;
        // Ten slots, each of which may be empty. Only slot 0 gets a record, so any other slot
        // stands for a place with no data.
        data->cells.emplace(10);
        // Bit i hides target i: 0b011 sets bits 0 and 1, so t[0] and t[1] are hidden and t[2] is
        // drawn. One byte is enough for three targets.
        data->cells->at(0) = Data::Cell{std::vector<uint8_t>{0b011}};
        data->targetTransforms.emplace();
        // Records the poses as they are now. A target that later differs from its matrix is drawn,
        // and a blocker that differs stops all hiding, so nothing may move between here and the
        // first frame.
        for (auto* r : t) data->targetTransforms->push_back(r->transform().localToWorldMatrix());
        data->blockerTransforms.emplace(1, wall->transform().localToWorldMatrix());
        vis = engine.createObject("Vis")->addComponent<RoomSchoolVisibility>();
        vis->data = data;
        for (auto* r : t) vis->targets.push_back(Ref<MeshRenderer>(r));
        vis->blockers = {Ref<MeshRenderer>(wall)};
    }
    // Renders one frame and counts the targets that cam did not draw. It asks the draw record and
    // not the renderer's flag, because the flag is already restored by the time the frame returns.
    // If cam has no record, all three count as hidden.
    int hiddenNow() {
        frame();
        int n = 0;
        for (auto* r : t) n += !drew(cam, r);
        for (auto* r : t) EXPECT_FALSE(r->forceRenderingOff);  // every camera leaves the scene as it found it
        return n;
    }
};

// The first case sits exactly on all three limits, which shows that they are inclusive; the
// numeric cases after it step just over one limit at a time. A refused camera hides nothing.
TEST_F(SchoolVisibility, CameraGate) {
    struct Case {
        const char* what;
        std::function<void(Camera&)> set;
        VisibilityStatus expect;
    } cases[] = {
        {"limits", [](Camera& c) { c.nearClipPlane = 0.3f, c.fieldOfView = 90, c.setAspect(2.5f); }, VisibilityStatus::Applied},
        {"fov 90.5", [](Camera& c) { c.fieldOfView = 90.5f; }, VisibilityStatus::UnsupportedCamera},
        {"aspect 2.6", [](Camera& c) { c.setAspect(2.6f); }, VisibilityStatus::UnsupportedCamera},
        {"near 0.31", [](Camera& c) { c.nearClipPlane = 0.31f; }, VisibilityStatus::UnsupportedCamera},
        {"orthographic", [](Camera& c) { c.orthographic = true; }, VisibilityStatus::UnsupportedCamera},
        {"stereo", [](Camera& c) { c.stereoEnabled = true; }, VisibilityStatus::UnsupportedCamera},
        {"physical", [](Camera& c) { c.usePhysicalProperties = true; }, VisibilityStatus::UnsupportedCamera},
    };
    for (const Case& c : cases) {
        // Each case gets a new camera in the same cell, with the fixture's own switched off, so
        // the statistics can only come from the camera under test.
        Camera* k = camera(std::string("Cam ") + c.what, {3, 7, 1});
        cam->setEnabled(false);
        // Set before the case runs, so that a case about the aspect can override it.
        k->setAspect(16.0f / 9.0f);
        c.set(*k);
        frame();
        EXPECT_EQ(vis->LastStatus, c.expect) << c.what;
        EXPECT_EQ(vis->LastHiddenCount, c.expect == VisibilityStatus::Applied ? 2 : 0) << c.what;
        EXPECT_EQ(vis->LastGameCamera.get(), k);
        // Removed at once, or the next case would render with two cameras and the statistics could
        // belong to either.
        destroyImmediate(&k->gameObject());
    }
}

// Each step breaks one thing, checks the status and the count, and then repairs it before the
// next. The order matters for the moved target near the end, which is left moved.
TEST_F(SchoolVisibility, StatusLadder) {
    EXPECT_EQ(hiddenNow(), 2);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::Applied);
    // A scene view rendering after the game camera leaves the statistics alone and hides nothing.
    Camera* view = camera("SceneView", {3, 7, 1});
    view->cameraType = CameraType::SceneView;
    // The higher depth makes this camera render last, so its statistics would overwrite the game
    // camera's if it were counted.
    view->depth = 5;
    frame();
    EXPECT_TRUE(drew(view, t[0]));
    EXPECT_EQ(vis->LastGameCamera.get(), cam);
    EXPECT_EQ(vis->LastHiddenCount, 2);
    destroyImmediate(&view->gameObject());

    // Two matrices for three targets: the lists no longer match, so the data is refused as a whole
    // and not used for the first two.
    data->targetTransforms->pop_back();
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::InvalidData);
    data->targetTransforms->push_back(t[2]->transform().localToWorldMatrix());
    // NaN fails every ordered comparison, so a test for "not above zero" written as <= 0 would let
    // it through. It has to be refused explicitly.
    data->cellSize = std::nanf("");
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::InvalidData);
    data->cellSize = 6;

    for (Vec3 p : {Vec3{3, 5.25f, 1}, Vec3{7, 7, 1}}) {  // 1 m below the lowest layer; past the edge
        cam->transform().setPosition(p);
        EXPECT_EQ(hiddenNow(), 0);
        EXPECT_EQ(vis->LastStatus, VisibilityStatus::OutsideVolume);
    }
    cam->transform().setPosition({3, 7, 1});
    data->cells->at(0)->hidden = std::vector<uint8_t>{};  // does not cover 3 targets
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::OutsideVolume);
    data->cells->at(0)->hidden = std::vector<uint8_t>{0b011};

    // One millimetre is enough. The baked result relies on the blocker standing where it was, so
    // every target is drawn again and the blocker at fault is reported.
    wall->transform().setPosition({3, 7.001f, 5});
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::ChangedBlocker);
    EXPECT_EQ(vis->LastInvalidBlocker.get(), wall);
    wall->transform().setPosition({3, 7, 5});
    // A blocker in its place but switched off covers nothing, so it counts as changed too.
    wall->setEnabled(false);
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::ChangedBlocker);
    wall->setEnabled(true);

    t[0]->transform().setPosition({0, 7.5f, 20});  // bit set but moved: drawn; the other is hidden
    EXPECT_EQ(hiddenNow(), 1);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::Applied);
    EXPECT_EQ(vis->LastHiddenCount, 1);
    // The status changes as soon as the component is switched off, without waiting for a frame.
    vis->setEnabled(false);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::Disabled);
    EXPECT_EQ(hiddenNow(), 0);
}

// The refinement hides all three targets and the coarse cell only two, so the hidden count tells
// which of them was used for t[2].
TEST_F(SchoolVisibility, RefinementsServeOnlyAssessedEligibleTargetsAndNarrowCameras) {
    Data::Refinement r;
    r.origin = {0, 6, 0};
    r.step = {1, 1, 1};
    // 6 x 2 x 6 makes the 72 records below. The camera is at (3, 1, 1) from the origin, inside the
    // grid. All records are alike, so the test does not depend on which one is picked.
    r.dimensions = {6, 2, 6};
    r.cells.emplace(72, Data::Cell{std::vector<uint8_t>{0b111}});
    data->refinements.emplace(1, r);
    // Before the first frame step nothing is assessed: the coarse set (2 targets) applies to all.
    vis->Apply(cam);
    EXPECT_TRUE(vis->UsedRefinement);
    EXPECT_EQ(vis->LastHiddenCount, 2);
    // Apply was called directly, outside a camera's rendering, so its hiding has to be undone by
    // hand before a frame applies it again.
    vis->Restore();
    EXPECT_EQ(hiddenNow(), 3);  // the frame step assessed all three
    EXPECT_TRUE(vis->UsedRefinement);
    // An unsafe target keeps the coarse set; with no coarse record it is not hidden.
    t[2]->gameObject().addComponent<FPSCap>();
    // The third target had already passed its assessment before the script was added. Switching
    // the component off and on makes the assessment run again and notice it.
    vis->setEnabled(false);
    vis->setEnabled(true);
    EXPECT_EQ(hiddenNow(), 2);
    data->cells->at(0)->hidden.reset();
    // With the coarse record gone, whatever is still hidden can only come from the refinement.
    data->cells->at(0) = std::nullopt;
    EXPECT_EQ(hiddenNow(), 2);  // targets 0 and 1 take the refinement; 2 falls back to a missing cell
    // 75 is still within the 90 that the camera gate allows, so the camera is not refused as
    // unsupported; the status names the missing coarse cell instead.
    cam->fieldOfView = 75;  // wider than the refinement allows: the coarse cell, which is missing
    EXPECT_EQ(hiddenNow(), 0);
    EXPECT_EQ(vis->LastStatus, VisibilityStatus::OutsideVolume);
    // The view is narrowed again, so that the switch and not the wide view is what keeps the
    // refinement out.
    vis->useLocalRefinements = false;
    cam->fieldOfView = 60;
    EXPECT_EQ(hiddenNow(), 0);
}

TEST_F(SchoolVisibility, AssessmentRunsAt64TargetsAFrame) {
    // The same renderer 200 times will do, because progress is counted by list entry and not by
    // distinct renderer.
    std::vector<Ref<MeshRenderer>> many(200, Ref<MeshRenderer>(t[0]));
    vis->targets = many;
    // Three full frames reach 192, the fourth takes the remaining 8, and after that the count
    // stays at 200.
    int expect[] = {64, 128, 192, 200, 200};
    for (int e : expect) {
        frame();
        EXPECT_EQ(vis->refinementPrepared(), e);
    }
    // With 199 entries the earlier verdicts may no longer belong to the same indices, so progress
    // goes back to 0 and one frame brings it to 64.
    vis->targets.pop_back();  // a new count starts over
    frame();
    EXPECT_EQ(vis->refinementPrepared(), 64);
}

// A target may use the finer data only if nothing on it or above it could change how it looks or
// moves. Unknown shaders and scripts count against it, while the self-hiding warning is accepted
// by name.
TEST_F(SchoolVisibility, SafeToRefine) {
    struct Case {
        const char* what;
        std::function<void(MeshRenderer&)> set;
        bool safe;
    } cases[] = {
        {"plain", [](MeshRenderer&) {}, true},
        {"no material slots", [](MeshRenderer& r) { r.sharedMaterials.clear(); }, true},
        {"extra streams", [](MeshRenderer& r) { r.additionalVertexStreams = std::make_shared<Mesh>(); }, false},
        {"property block",
         [](MeshRenderer& r) {
             // Overrides set through a block are not visible in the shared material, so checking
             // the materials alone would miss them.
             MaterialPropertyBlock b;
             b.setFloat("_X", 1);
             r.setPropertyBlock(b);
         },
         false},
        {"animator above", [](MeshRenderer& r) { r.transform().parent()->gameObject().addComponent<Animator>(); }, false},
        {"rigid body", [](MeshRenderer& r) { r.gameObject().addComponent<Rigidbody>(); }, false},
        {"LOD group above", [](MeshRenderer& r) { r.transform().parent()->gameObject().addComponent<LODGroup>(); }, false},
        {"self-hiding warning above",
         [](MeshRenderer& r) { r.transform().parent()->gameObject().addComponent<falseObjectTime>(); }, true},
        {"another script above", [](MeshRenderer& r) { r.transform().parent()->gameObject().addComponent<FPSCap>(); }, false},
        {"empty slot", [](MeshRenderer& r) { r.sharedMaterials.push_back(nullptr); }, false},
        {"custom shader",
         [](MeshRenderer& r) { r.sharedMaterials = {std::make_shared<MaterialAsset>("Custom/Water")}; }, false},
        {"mobile diffuse",
         [](MeshRenderer& r) { r.sharedMaterials = {std::make_shared<MaterialAsset>("Mobile/Diffuse")}; }, true},
        {"ZTest always",
         [](MeshRenderer& r) {
             auto m = std::make_shared<MaterialAsset>("Standard");
             // 8 is the depth test that always passes: such a surface shows through whatever
             // stands in front of it, so being behind a wall does not hide it.
             m->setFloat("_ZTest", 8);
             r.sharedMaterials = {m};
         },
         false},
        {"ZTest less equal",
         [](MeshRenderer& r) {
             auto m = std::make_shared<MaterialAsset>("Standard");
             // 4 is the ordinary less-or-equal test. Setting it explicitly must not disqualify the
             // target; the value counts, not the presence of the property.
             m->setFloat("_ZTest", 4);
             r.sharedMaterials = {m};
         },
         true},
    };
    EXPECT_FALSE(RoomSchoolVisibility::SafeToRefine(nullptr));
    for (const Case& c : cases) {
        // A new parent and cube for each case, so components added by one do not affect the next.
        // The cases named "above" dereference the parent, so the cube must have one.
        GameObject* parent = engine.createObject(std::string("P ") + c.what);
        MeshRenderer* r = cube(std::string("R ") + c.what, {}, "mat:#ffffff", &parent->transform());
        c.set(*r);
        EXPECT_EQ(RoomSchoolVisibility::SafeToRefine(r), c.safe) << c.what;
    }
}

}  // namespace
}  // namespace hn::test
