// Rect layout: anchors, pivots and sizes inside parents, a canvas scaled from its reference resolution.

#include "engine/render/camera.h"
#include "engine/ui/ui_press.h"
#include "tests/engine/ui/ui_test_util.h"

namespace hn::test {
namespace {

// Checks where UI rects land, in root canvas units and in pixels, across screen sizes, scaler
// modes, stretched anchors and turned or scaled transforms. Each test builds its objects with the
// UiTest helpers, changes fields or the screen size, and reads the results back without stepping a
// frame, so they must follow from the current values. Rects are written as x, y, width, height,
// with y growing upwards from the bottom-left corner. expectRect compares those four numbers
// within 0.01 and adds its label to a failure, which tells table rows apart.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenSize) {
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* corner = makeBox("Corner", canvas, {1, 1}, {1, 1}, {-10, -10}, {200, 100});
    // With the pivot on the top-right corner, the position places that corner, so the rect starts
    // at 1280 - 10 - 200 = 1070 and 720 - 10 - 100 = 610.
    corner->getComponent<RectTransform>()->pivot = {1, 1};
    // Stretched anchors add sizeDelta to the parent's size: 1280 - 40 = 1240 wide and 720 - 20 =
    // 700 tall, which leaves margins of 20 and 10.
    GameObject* panel = makeBox("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -20});
    GameObject* centre = makeBox("Centre", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // Measured against Panel, not the canvas: it takes Panel's full 1240 width, and its bottom
    // edge sits 5 above Panel's, at 10 + 5 = 15.
    GameObject* strip = makeBox("Strip", panel, {0, 0}, {1, 0}, {0, 5}, {0, 30});
    strip->getComponent<RectTransform>()->pivot = {0.5f, 0};

    struct Case {
        int width, height;
        GameObject* object;
        Rect canvasRect;  // root canvas units
        Rect screenRect;  // pixels
    };
    const Case cases[] = {
        // 1280x720: one unit per pixel.
        {1280, 720, corner, {1070, 610, 200, 100}, {1070, 610, 200, 100}},
        {1280, 720, panel, {20, 10, 1240, 700}, {20, 10, 1240, 700}},
        {1280, 720, centre, {590, 335, 100, 50}, {590, 335, 100, 50}},
        {1280, 720, strip, {20, 15, 1240, 30}, {20, 15, 1240, 30}},
        // 1920x1080: the same canvas at 1.5 pixels per unit.
        {1920, 1080, corner, {1070, 610, 200, 100}, {1605, 915, 300, 150}},
        {1920, 1080, strip, {20, 15, 1240, 30}, {30, 22.5f, 1860, 45}},
        // 2560x1080 matching width: 2 pixels per unit, a canvas only 540 units tall.
        {2560, 1080, corner, {1070, 430, 200, 100}, {2140, 860, 400, 200}},
        {2560, 1080, panel, {20, 10, 1240, 520}, {40, 20, 2480, 1040}},
        {2560, 1080, centre, {590, 245, 100, 50}, {1180, 490, 200, 100}},
    };
    for (const Case& c : cases) {
        // The objects are built once and only the screen changes. At 2560x1080 the canvas is 1080
        // / 2 = 540 units tall, so Corner's bottom edge drops to 540 - 10 - 100 = 430.
        engine.input().setScreenSize(c.width, c.height);
        auto* rt = c.object->getComponent<RectTransform>();
        std::string what =
            c.object->name() + " at " + std::to_string(c.width) + "x" + std::to_string(c.height);
        expectRect(rt->worldRect(), c.canvasRect, what + " (canvas)");
        expectRect(rt->screenRect(), c.screenRect, what + " (screen)");
    }
}

TEST_F(LayoutTest, ScalerModesAndMatch) {
    GameObject* canvas = makeCanvas("Canvas");
    auto* scaler = canvas->getComponent<CanvasScaler>();
    auto* c = canvas->getComponent<Canvas>();
    struct Case {
        UiScaleMode mode;
        ScreenMatchMode match;
        float matchWeight;
        int width, height;
        float scale;
    };
    // Against the 1280x720 reference the screen is 2 times as wide and 1.5 times as tall. Weight 0
    // takes the width ratio and 1 the height ratio; Expand takes the smaller, Shrink the larger.
    const Case cases[] = {
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 2560, 1080, 2},
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 2560, 1080, 1.5f},
        // Halfway in log space: sqrt(2 * 1.5).
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2560, 1080, 1.7320508f},
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 2560, 1080, 1.5f},
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 2560, 1080, 2},
        {UiScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 2560, 1080, 1},
    };
    for (const Case& k : cases) {
        scaler->uiScaleMode = k.mode;
        scaler->screenMatchMode = k.match;
        scaler->matchWidthOrHeight = k.matchWeight;
        EXPECT_NEAR(c->scaleFactorFor(k.width, k.height), k.scale, 1e-4f);
    }
    scaler->setEnabled(false);
    EXPECT_EQ(c->scaleFactorFor(2560, 1080), 1);
}

TEST_F(LayoutTest, TransformScaleAndRotationTurnTheRectAroundItsPivot) {
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* box = makeBoxAt("Box", canvas, {400, 300}, {100, 50});
    auto* rt = box->getComponent<RectTransform>();
    // The pivot stays at 400, 300 while 100x50 doubles, so the corner moves to 400 - 100 = 300 and
    // 300 - 50 = 250.
    box->transform().setLocalScale({2, 2, 1});
    expectRect(rt->screenRect(), {300, 250, 200, 100}, "scaled");
    box->transform().setLocalScale({1, 1, 1});
    // A quarter turn swaps the sides to 50x100 about the same pivot: 400 - 25 = 375 and 300 - 50 =
    // 250.
    box->transform().setLocalEulerAngles({0, 0, 90});
    expectRect(rt->screenRect(), {375, 250, 50, 100}, "rotated");
    // Local points survive the round trip through the screen.
    Vec2 local;
    ASSERT_TRUE(rt->screenPointToLocalPoint(rt->localPointToScreen({30, -10}), local));
    EXPECT_NEAR(local.x, 30, 1e-3f);
    EXPECT_NEAR(local.y, -10, 1e-3f);
}

TEST_F(LayoutTest, SizeHelpersKeepTheAnchors) {
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* panel = makeBox("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* rt = panel->getComponent<RectTransform>();
    // The anchors span the canvas's 1280 units, so a width of 600 needs a sizeDelta of 600 - 1280
    // = -680.
    rt->setSizeWithCurrentAnchors(RectAxis::Horizontal, 600);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -680);
    rt->setSize({300, 200});
    EXPECT_NEAR(rt->size().x, 300, 1e-3f);
    EXPECT_NEAR(rt->size().y, 200, 1e-3f);
    EXPECT_EQ(rt->anchorMax, (Vec2{1, 1}));
    // Not under a canvas: laid out against the screen at one unit per pixel.
    GameObject* loose = createObject("Loose");
    auto* lr = loose->addComponent<RectTransform>();
    // No size is set here, so the 100x100 expected below is the default, centred on 50, 50.
    lr->anchorMin = lr->anchorMax = {0, 0};
    lr->anchoredPosition = {50, 50};
    Vec2 local;
    // The point lies inside the rect, yet without a canvas the conversion must report failure.
    EXPECT_FALSE(lr->screenPointToLocalPoint({50, 50}, local));
    expectRect(lr->screenRect(), {0, 0, 100, 100}, "loose");
}

TEST_F(LayoutTest, WorldPointsMapIntoRectsThroughTheMainCamera) {
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* box = makeBoxAt("Marker", canvas, {640, 360}, {100, 100});
    auto* rt = box->getComponent<RectTransform>();
    Vec2 local;
    EXPECT_FALSE(ui::worldToLocalPointInRectangle(*rt, {0, 0, 10}, local));  // no camera yet
    GameObject* cam = createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    ASSERT_TRUE(ui::worldToLocalPointInRectangle(*rt, {0, 0, 10}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);  // straight ahead: the screen centre, the marker's pivot
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // The z of a screen point is the depth in front of the camera, not a pixel value.
    EXPECT_NEAR(ui::worldToScreenPoint({0, 0, 10}).z, 10, 1e-3f);
    EXPECT_FALSE(ui::worldToLocalPointInRectangle(*rt, {0, 0, -10}, local));  // behind the camera
}

}  // namespace
}  // namespace hn::test
