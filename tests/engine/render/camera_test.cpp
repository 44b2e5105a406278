/*
 * Checks which camera counts as the main one, how world and screen points map onto each other, how
 * aspect and pixel size are derived, and which boxes and spheres the view volume keeps. The tests
 * query cameras directly after changing them and never step a frame, so the answers must follow
 * the current state at once. The conversion test runs once for each view in a table, while the
 * others set up their own cases. Expected pixel values rest on the fixture's 800 by 600 screen.
 */
#include <gtest/gtest.h>

#include "engine/render/geometry_utility.h"
#include "engine/render/render_texture.h"
#include "render_test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

using Cameras = RenderFixture;

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = makeCamera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = makeCamera("First");
    Camera* second = makeCamera("Second");
    first->gameObject().setTag("MainCamera");
    second->gameObject().setTag("MainCamera");
    // With two candidates the one created first wins.
    EXPECT_EQ(Camera::main(), first);

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    // An enabled camera on an inactive object does not qualify.
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), second);
    first->gameObject().setActive(true);
    EXPECT_EQ(Camera::main(), first);

    first->gameObject().setTag("Untagged");  // tags change at run time
    untagged->gameObject().setTag("MainCamera");
    // The order of creation decides, not the order of tagging: this camera was tagged last and
    // still comes before "Second".
    EXPECT_EQ(Camera::main(), untagged);  // created before "Second"

    engine.destroyImmediate(&untagged->gameObject());
    EXPECT_EQ(Camera::main(), second);
    engine.destroyImmediate(&second->gameObject());
    // "First" still exists but lost its tag above, so no candidate is left and the result is null.
    EXPECT_EQ(Camera::main(), nullptr);
}

struct ViewCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    Vec3 position;
    Vec3 euler;
    bool orthographic;
    Rect rect;
};

struct Conversions : RenderFixture, ::testing::WithParamInterface<ViewCase> {};

TEST_P(Conversions, ScreenPointsAndRaysRoundTrip) {
    const ViewCase& v = GetParam();
    Camera* cam = makeCamera("Cam", v.position, Quat::euler(v.euler));
    cam->orthographic = v.orthographic;
    cam->rect = v.rect;
    const Vec3 fwd = cam->transform().forward(), up = cam->transform().up(), right = cam->transform().right();
    // The viewport in pixels. For the "viewport" case, {0.5, 0.25, 0.5, 0.5} of 800 by 600 gives
    // {400, 150, 400, 300}, whose middle is (600, 300).
    Rect px = cam->pixelRect();

    // Straight ahead lands in the middle of the viewport, at its distance.
    Vec3 centre = cam->worldToScreenPoint(v.position + fwd * 10);
    EXPECT_NEAR(centre.x, px.x + px.width / 2, 1e-2);
    EXPECT_NEAR(centre.y, px.y + px.height / 2, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-3);
    // Up is up on screen (origin bottom-left).
    EXPECT_GT(cam->worldToScreenPoint(v.position + fwd * 10 + up).y, centre.y);

    // Offsets run along the camera's own axes, so z is the depth in every view, however the camera
    // is turned.
    for (Vec3 offset : {Vec3{0, 0, 5}, Vec3{1.5f, -0.7f, 12}, Vec3{-3, 2, 40}, Vec3{0.2f, 0.1f, 0.5f}}) {
        Vec3 world = v.position + right * offset.x + up * offset.y + fwd * offset.z;
        Vec3 s = cam->worldToScreenPoint(world);
        // The z of a screen point is depth along the view direction, not distance to the camera.
        // For {-3, 2, 40} the distance is about 40.16, which the tolerance of 0.04 would reject.
        EXPECT_NEAR(s.z, offset.z, 1e-3 * offset.z);
        Ray ray = cam->screenPointToRay(Vec2{s.x, s.y});
        EXPECT_NEAR(ray.direction.length(), 1, 1e-5);
        EXPECT_NEAR(dot(ray.origin - v.position, fwd), cam->nearClipPlane, 1e-3)
            << "ray starts on the near plane";
        Vec3 toPoint = world - ray.origin;
        // With a unit direction this is the distance along the ray to the spot nearest the point,
        // and what remains after subtracting it is the miss. It must be positive, since a point
        // behind the origin could also lie on the ray's line.
        float along = dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR((toPoint - ray.direction * along).length(), 0, 2e-3 * offset.z) << "ray misses the point";
        Vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(distance(back, world), 0, 2e-3 * offset.z);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, Conversions,
    ::testing::Values(ViewCase{"identity", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
                      ViewCase{"turned", {3, 1.7f, -4}, {20, 135, 5}, false, {0, 0, 1, 1}},
                      ViewCase{"viewport", {-2, 0, 1}, {-10, 30, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
                      ViewCase{"ortho", {1, 5, 0}, {60, -45, 0}, true, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Cameras, AspectAndPixelRectFollowViewportAndTarget) {
    Camera* cam = makeCamera("Cam");
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    cam->rect = {0.5f, 0.5f, 1, 1};  // clamped to the screen
    EXPECT_EQ(cam->pixelRect(), (Rect{400, 300, 400, 300}));
    cam->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->resetAspect();
    // The viewport still covers the left half, so the 300 pixel wide target gives 150 by 100. The
    // size comes from the target as soon as it is set.
    cam->targetTexture = std::make_shared<RenderTexture>(300, 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 150.0f / 100.0f);
    EXPECT_EQ(cam->pixelWidth(), 150);
    engine.input().setScreenSize(1000, 1000);  // a target texture ignores the screen
    EXPECT_EQ(cam->pixelHeight(), 100);
}

TEST_F(Cameras, FrustumPlanesKeepWhatTheCameraSees) {
    Camera* cam = makeCamera("Cam", {0, 0, 0});
    cam->farClipPlane = 100;
    auto planes = GeometryUtility::calculateFrustumPlanes(*cam);
    for (const Plane& p : planes) {
        EXPECT_NEAR(p.normal.length(), 1, 1e-5);
        // The normals point inwards, so a positive distance means the inner side of a plane.
        EXPECT_GT(p.getDistanceToPoint({0, 0, 50}), 0) << "a point straight ahead is inside every plane";
    }
    struct BoxCase {
        Bounds box;
        bool seen;
    };
    // The last box has no corner inside the view, so a test of corners alone would miss it. A box
    // is rejected only when it lies wholly outside some plane.
    const BoxCase cases[] = {
        {{{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},        // ahead
        {{{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, false},      // behind
        {{{0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}}, false},  // before the near plane
        {{{0, 0, 150}, {1, 1, 1}}, false},               // past the far plane
        {{{0, 0, 100}, {1, 1, 1}}, true},                // straddling the far plane
        {{{30, 0, 10}, {1, 1, 1}}, false},               // off to the side
        {{{7, 0, 10}, {2, 2, 2}}, true},                 // straddling a side plane
        {{{0, 0, 0}, {500, 500, 500}}, true},            // around the camera
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(GeometryUtility::testPlanesAABB(planes, c.box), c.seen)
            << c.box.center.x << "," << c.box.center.y << "," << c.box.center.z;
    // The centre is behind the camera, but a radius of 5 reaches from z = -3 to z = 2, inside the
    // view. From z = -10 it ends at -5 and stays behind.
    EXPECT_TRUE(GeometryUtility::testPlanesSphere(planes, {0, 0, -3}, 5));
    EXPECT_FALSE(GeometryUtility::testPlanesSphere(planes, {0, 0, -10}, 5));

    // The plane passes through the given point, 2 below the origin, so the ray straight down meets
    // it at distance 2. The sideways ray runs parallel to it and reports no hit.
    Plane ground({0, 1, 0}, Vec3{0, -2, 0});
    float enter = 0;
    ASSERT_TRUE(ground.raycast({{0, 0, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 2);
    EXPECT_FALSE(ground.raycast({{0, 0, 0}, {1, 0, 0}}, enter));
}

}  // namespace
