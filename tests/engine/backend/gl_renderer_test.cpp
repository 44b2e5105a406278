/*
 * Renders small scenes into a 160 by 120 offscreen GL context and checks the pixels read back,
 * along with the renderer's statistics and warnings. A test fills the fixture's frame with camera
 * passes, draw items, lights and UI batches, then draw() renders it and refreshes the pixels that
 * at() and count() look at. draw() leaves the frame as it is, so calling it again repeats the same
 * scene, and a test that wants another scene calls frame.clear() and adds its passes anew. Items
 * point to their meshes and textures, which must therefore outlive the draws. Without a GL context
 * the tests are skipped, and after each test that had one the GL error state must be empty.
 */
#include "engine/backend/gl_renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/gl_check.h"
#include "test_scene.h"

namespace hn {
namespace {

using testing::addUiQuad;
using testing::addUiText;
using testing::makeCube;
using testing::makeQuad;
using testing::setupPass;

// Channels run from 0 to 255 and are held as int, so sums and differences don't wrap and failures
// print as numbers.
struct Rgb {
    int r, g, b;
};

constexpr int kW = 160, kH = 120;

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = testing::OffscreenGl::open(kW, kH);
        // The skip leaves SetUp at once and the body doesn't run, but gtest still calls TearDown,
        // which is why that tests gl again.
        if (!gl) GTEST_SKIP() << "no GL context: " << gl.error;
        // Drops errors left over from opening the context, so that TearDown reports only what came
        // later.
        takeGlErrors();
        frame.screenWidth = kW;
        frame.screenHeight = kH;
    }
    void TearDown() override {
        if (gl) {
            EXPECT_EQ(takeGlErrors(), "") << "GL error left by the test's frames";
        }
    }
    void draw() {
        gl.renderer->render(frame);
        pixels = gl.renderer->readPixels();
        // Three tightly packed bytes per pixel, 57600 in all; the index arithmetic in at() relies
        // on this size.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH * 3));
    }
    /// Pixel at x, y (top-left origin).
    Rgb at(int x, int y) const {
        // Rows are stored from the top: at(10, 2) reads the three bytes from offset (2 * 160 + 10)
        // * 3 = 990.
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kW + x) * 3;
        return {p[0], p[1], p[2]};
    }
    /// Pixels in the rect (x, y, w, h) whose channels pass `pred`.
    template <class Pred>
    int count(int x0, int y0, int w, int h, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
    /// A pass looking at the origin from 3 m down -Z, background blue.
    CameraPass& addPass() {
        // The pass lives in frame and later settings go through this reference, so take a new one
        // after frame.clear().
        CameraPass& p = frame.addPass();
        setupPass(p, {0, 0, -3}, {}, static_cast<float>(kW) / kH, {0, 0, 1});
        return p;
    }
    // Every item made here points to the one fixture cube, so they share a single cached mesh.
    // With the default transform the cube sits at the origin and its near face is 2.5 m from the
    // camera.
    DrawItem cubeItem(Color color) {
        DrawItem d;
        d.mesh = &cube;
        d.material.baseColor = color;
        return d;
    }

    testing::OffscreenGl gl;
    RenderFrame frame;
    std::vector<uint8_t> pixels;
    // Kept in the fixture because draw items hold only pointers to them.
    MeshData cube = makeCube();
    MeshData quad = makeQuad();
};

TEST_F(GlRendererTest, LitRedCubeOnTheCamerasBackground) {
    CameraPass& p = addPass();
    p.items.push_back(cubeItem({1, 0, 0}));
    LightItem sun;
    sun.type = LightType::Directional;
    sun.direction = {0, 0, 1};  // from the camera towards the cube's near face
    p.lights.push_back(sun);
    draw();
    // The light meets the near face head on, so the red shows at nearly full strength.
    Rgb centre = at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    // The corners show the clear colour untouched by lighting, so they can be compared exactly.
    for (Rgb corner : {at(0, 0), at(kW - 1, 0), at(0, kH - 1), at(kW - 1, kH - 1)}) {
        EXPECT_EQ(corner.r, 0);
        EXPECT_EQ(corner.g, 0);
        EXPECT_EQ(corner.b, 255);
    }
    // The cube fills about the frustum's share of the screen: 1 m wide at 2.5 m with a 60 degree view.
    int red = count(0, 0, kW, kH, [](Rgb c) { return c.r > 128 && c.b < 64; });
    // The view is 2 * 2.5 * tan(30°) = 2.89 m high at the near face, so 1 m takes about 41.6 of
    // the 120 rows. That makes roughly 1728 red pixels, with 10% allowed for edges.
    float side = kH / (2 * 2.5f * std::tan(30 * kDeg2Rad));
    EXPECT_NEAR(red, side * side, side * side * 0.1f);
}

TEST_F(GlRendererTest, OutlineHullsRimTheirObjectAndMasksDrawNothing) {
    CameraPass& p = addPass();
    DrawItem body = cubeItem({1, 0, 0});
    // Unlit, so the expected colours need no light in the pass.
    body.material.unlit = true;
    p.items.push_back(body);
    MeshData hull = makeCube();
    // The cube is centred on the origin, so a corner's normalised position points outwards.
    // Vertices that share a corner get the same direction, which keeps the faces of the widened
    // hull joined.
    for (const Vec3& v : hull.positions) hull.uv3.push_back(v.normalized());  // a cube's smoothed normals
    // Green, so that a mask which wrote colour would show up in the green check at the centre.
    DrawItem mask = cubeItem({0, 1, 0});
    mask.mesh = &hull;
    mask.material.outline = OutlinePass::Mask;
    DrawItem fill = cubeItem({1, 1, 0});
    fill.mesh = &hull;
    fill.material.outline = OutlinePass::Fill;
    fill.material.outlineWidth = 0.15f;
    p.items.push_back(mask);
    p.items.push_back(fill);
    draw();
    Rgb centre = at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g, 10);  // neither the mask nor the hull covers the object
    // The cube's half side is about 21 pixels; the hull adds about 7 around it.
    Rgb rim = at(kW / 2 + 24, kH / 2);
    EXPECT_GT(rim.r, 240);
    EXPECT_GT(rim.g, 240);
    EXPECT_LT(rim.b, 10);
    Rgb outside = at(kW / 2 + 40, kH / 2);
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0);
}

TEST_F(GlRendererTest, LightsReachWhereTheyShould) {
    struct Case {
        const char* name;
        LightItem light;
        bool lit;
    };
    // Intensity is fixed at 2, so a light that loses strength with distance still clears the
    // threshold of 60 in the lit cases.
    auto make = [](LightType type, Vec3 pos, Vec3 dir, float range, float angle) {
        LightItem l;
        l.type = type;
        l.position = pos;
        l.direction = dir;
        l.range = range;
        l.spotAngle = angle;
        l.intensity = 2;
        return l;
    };
    // The near face is at z -0.5. The first point light is 1 m from it with a range of 5, the
    // second 7.5 m away and so out of range. The spots stand 2 m in front and differ only in where
    // they aim.
    const Case cases[] = {
        {"directional onto the face", make(LightType::Directional, {}, {0, 0, 1}, 0, 0), true},
        {"directional from behind", make(LightType::Directional, {}, {0, 0, -1}, 0, 0), false},
        {"point in range", make(LightType::Point, {0, 0, -1.5f}, {}, 5, 0), true},
        {"point out of range", make(LightType::Point, {0, 0, -8}, {}, 5, 0), false},
        {"spot aimed at the face", make(LightType::Spot, {0, 0, -2.5f}, {0, 0, 1}, 10, 30), true},
        {"spot aimed away", make(LightType::Spot, {0, 0, -2.5f}, {0, 1, 0}, 10, 30), false},
    };
    for (const Case& c : cases) {
        // Without this the passes and lights of earlier cases would stay in the frame.
        frame.clear();
        CameraPass& p = addPass();
        p.items.push_back(cubeItem({1, 1, 1}));
        p.lights.push_back(c.light);
        draw();
        Rgb centre = at(kW / 2, kH / 2);
        if (c.lit) {
            EXPECT_GT(centre.r, 60) << c.name;
        } else {
            // Exactly 0: nothing but the case's light may brighten the cube, and the blue
            // background has no red either.
            EXPECT_EQ(centre.r, 0) << c.name;
        }
    }
}

TEST_F(GlRendererTest, BeyondEightLightsTheDirectionalOnesStay) {
    CameraPass& p = addPass();
    p.items.push_back(cubeItem({1, 1, 1}));
    // Nine weak lamps behind the camera that never reach the cube, listed before the one that lights it.
    for (int i = 0; i < 9; ++i) {
        LightItem lamp;
        // About 19.5 m from the cube's face with a range of 2, so none of these can light it.
        lamp.position = {static_cast<float>(i), 0, -20};
        lamp.range = 2;
        lamp.intensity = 0.1f;
        p.lights.push_back(lamp);
    }
    LightItem sun;
    sun.type = LightType::Directional;
    sun.direction = {0, 0, 1};
    // Tenth in the list: keeping just the first eight lights would drop it and leave the cube
    // black.
    p.lights.push_back(sun);
    draw();
    EXPECT_GT(at(kW / 2, kH / 2).r, 240);
}

TEST_F(GlRendererTest, AmbientEmissionUnlitAndFog) {
    struct Case {
        const char* name;
        Color ambient;
        DrawMaterial material;
        bool fog;
        Rgb expect;
    };
    DrawMaterial plain;
    plain.baseColor = {1, 0.5f, 0};
    DrawMaterial glowing = plain;
    glowing.baseColor = Color::black();
    glowing.emission = {0, 1, 0};
    DrawMaterial unlit = plain;
    unlit.unlit = true;
    // The pass has no lights, so each result comes from one term. Ambient multiplies the base
    // colour: 0.5 * 1 gives 128 and 0.5 * 0.5 gives 64. Emission is tested on a black base, so
    // that the green can come only from it.
    const Case cases[] = {
        {"no light is black", Color::black(), plain, false, {0, 0, 0}},
        {"ambient tints", {0.5f, 0.5f, 0.5f}, plain, false, {128, 64, 0}},
        {"emission glows in the dark", Color::black(), glowing, false, {0, 255, 0}},
        {"unlit shows its colour", Color::black(), unlit, false, {255, 128, 0}},
        {"dense fog hides it", Color::black(), unlit, true, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        frame.clear();
        CameraPass& p = addPass();
        p.ambient = c.ambient;
        p.fog = c.fog;
        p.fogColor = Color::white();
        // Set for every case but in effect only where fog is on; it is dense enough to hide a face
        // 2.5 m away completely.
        p.fogDensity = 20;
        DrawItem d = cubeItem({});
        // Replaces the whole material, including the colour given to cubeItem.
        d.material = c.material;
        p.items.push_back(d);
        draw();
        Rgb px = at(kW / 2, kH / 2);
        EXPECT_NEAR(px.r, c.expect.r, 2) << c.name;
        EXPECT_NEAR(px.g, c.expect.g, 2) << c.name;
        EXPECT_NEAR(px.b, c.expect.b, 2) << c.name;
    }
}

TEST_F(GlRendererTest, OnlySubmittedItemsAreDrawn) {
    CameraPass& p = addPass();
    p.ambient = Color::white();
    p.items.push_back(cubeItem({1, 0, 0}));
    draw();
    ASSERT_GT(at(kW / 2, kH / 2).r, 200);
    // Next frame the cube is not submitted (its GPU copy is still cached): only the background remains.
    frame.clear();
    addPass().ambient = Color::white();
    draw();
    // Counts every pixel that is not exactly the background blue, so a leftover anywhere on the
    // screen fails.
    EXPECT_EQ(count(0, 0, kW, kH, [](Rgb c) { return c.r != 0 || c.g != 0 || c.b != 255; }), 0);
}

TEST_F(GlRendererTest, MeshEditsReuploadAndReleasedMeshesLeaveTheCache) {
    MeshData tri;
    // Covers the half of its square below the diagonal. It has no normals, so the item below is
    // unlit.
    tri.positions = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    tri.indices = {0, 1, 2};
    CameraPass& p = addPass();
    p.ambient = Color::white();
    DrawItem d;
    d.mesh = &tri;
    d.material.unlit = true;
    p.items.push_back(d);
    draw();
    // meshUploads counts a single frame's uploads, which is why the next draw expects 0 and not 1
    // again.
    EXPECT_EQ(gl.renderer->stats().meshUploads, 1);
    EXPECT_GT(at(kW / 2 + 10, kH / 2 + 10).r, 200) << "the triangle covers the lower right of the centre";

    // Moving the corners without touch() keeps the old copy; touch() uploads the new one.
    for (Vec3& v : tri.positions) v.x += 10;
    draw();
    EXPECT_EQ(gl.renderer->stats().meshUploads, 0);
    EXPECT_GT(at(kW / 2 + 10, kH / 2 + 10).r, 200);
    tri.touch();
    draw();
    EXPECT_EQ(gl.renderer->stats().meshUploads, 1);
    EXPECT_EQ(at(kW / 2 + 10, kH / 2 + 10).r, 0);
    // The new upload replaces the old copy under the same mesh id and adds no second entry.
    EXPECT_EQ(gl.renderer->stats().cachedMeshes, 1u);

    // The item goes too, so nothing in the frame still uses the mesh whose id is being released.
    frame.passes[0].items.clear();
    frame.releasedIds.push_back(tri.id);
    draw();
    EXPECT_EQ(gl.renderer->stats().cachedMeshes, 0u);
}

TEST_F(GlRendererTest, UnusedResourcesAgeOut) {
    gl.renderer->setCacheLifetime(5);
    TextureData tex;
    tex.width = tex.height = 1;
    tex.pixels = {255, 0, 0, 255};
    addUiQuad(frame, {0, 0, 10, 10}, Color::white(), &tex);
    CameraPass& p = addPass();
    p.items.push_back(cubeItem({}));
    draw();
    EXPECT_EQ(gl.renderer->stats().cachedMeshes, 1u);
    EXPECT_EQ(gl.renderer->stats().cachedTextures, 1u);
    frame.clear();
    // Empty frames name neither resource, and 60 of them are well past the lifetime of 5. render()
    // is called directly since the pixels don't matter here.
    for (int i = 0; i < 60; ++i) gl.renderer->render(frame);
    EXPECT_EQ(gl.renderer->stats().cachedMeshes, 0u);
    EXPECT_EQ(gl.renderer->stats().cachedTextures, 0u);
}

TEST_F(GlRendererTest, TransparentItemsBlendBackToFront) {
    CameraPass& p = addPass();
    p.background = Color::black();
    DrawItem near, far;
    // One mesh serves both items; only the model matrices set them apart in depth.
    near.mesh = far.mesh = &quad;
    near.model = Mat4::trs({0, 0, 0}, {}, {3, 3, 1});
    far.model = Mat4::trs({0, 0, 1}, {}, {3, 3, 1});
    near.material.baseColor = {1, 0, 0, 0.5f};
    far.material.baseColor = {0, 0, 1, 0.5f};
    near.material.transparent = far.material.transparent = true;
    near.material.unlit = far.material.unlit = true;
    // Submitted near first: the renderer must still draw the far one first.
    p.items.push_back(near);
    p.items.push_back(far);
    draw();
    Rgb c = at(kW / 2, kH / 2);
    // Blue over black at half alpha gives 128, then red over that leaves blue at 64 and red at
    // 128. Drawn in the order submitted, the two values would be swapped.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 64, 3);
}

TEST_F(GlRendererTest, BackFacesAreCulledUnlessDoubleSided) {
    for (bool doubleSided : {false, true}) {
        frame.clear();
        CameraPass& p = addPass();
        DrawItem d;
        d.mesh = &quad;
        d.model = Mat4::trs({}, Quat::euler({0, 180, 0}), {2, 2, 1});  // turned away from the camera
        d.material.doubleSided = doubleSided;
        p.items.push_back(d);
        // Lit from the camera's side: a double-sided back face takes light on the side it shows.
        LightItem sun;
        sun.type = LightType::Directional;
        sun.direction = {0, 0, 1};
        p.lights.push_back(sun);
        draw();
        // Red tells the cases apart: 0 is the blue background showing through a culled quad, 255 a
        // fully lit white one.
        EXPECT_EQ(at(kW / 2, kH / 2).r, doubleSided ? 255 : 0) << "double-sided " << doubleSided;
    }
    // A mirroring scale flips the winding but must not flip what counts as the front.
    frame.clear();
    DrawItem mirrored;
    mirrored.mesh = &quad;
    // One negative axis makes the determinant -2 * 2 * 1 = -4, which reverses the order of the
    // corners on screen.
    mirrored.model = Mat4::trs({}, {}, {-2, 2, 1});
    mirrored.material.unlit = true;
    addPass().items.push_back(mirrored);
    draw();
    EXPECT_EQ(at(kW / 2, kH / 2).r, 255);
}

// An instanced item draws a copy at every matrix with one GL call; mirroring instances take a second call with
// the winding turned, so their faces still show; a range past the pass's instances is skipped with a warning.
TEST_F(GlRendererTest, InstancedItemsDrawEveryInstanceInOneCall) {
    struct Case {
        const char* what;
        std::vector<Mat4> models;
        int calls;
    };
    // A negative sx mirrors the instance without changing its size, so the pixel checks are the
    // same for both cases.
    auto placed = [](float x, float sx = 0.5f) { return Mat4::trs({x, 0, 0}, {}, {sx, 0.5f, 0.5f}); };
    const Case cases[] = {
        {"three upright", {placed(-1.2f), placed(0), placed(1.2f)}, 1},
        {"one of them mirrored", {placed(-1.2f), placed(0, -0.5f), placed(1.2f)}, 2},
    };
    for (const Case& c : cases) {
        frame.clear();
        CameraPass& p = addPass();
        DrawItem d = cubeItem({1, 0, 0});
        d.material.unlit = true;
        // firstInstance and instanceCount select a run of p.instances; here it is the whole list.
        d.firstInstance = 0;
        d.instanceCount = static_cast<uint32_t>(c.models.size());
        p.instances = c.models;
        p.items.push_back(d);
        draw();
        // Upright copies share one call however many there are, and the mirrored one adds a second
        // for the other winding.
        EXPECT_EQ(gl.renderer->stats().drawCalls, c.calls) << c.what;
        const int y = kH / 2;
        for (float x : {-1.2f, 0.0f, 1.2f}) {
            // Screen column of world x at the cubes' front faces, 2.75 m from the camera.
            const float half = 2.75f * std::tan(30 * kDeg2Rad) * kW / kH;
            // The half width of the view here is 2.75 * tan(30°) * 160 / 120 = 2.12 m, so x 1.2
            // falls on column 80 + 45 = 125.
            const int px = static_cast<int>(kW / 2 + x / half * kW / 2);
            EXPECT_GT(at(px, y).r, 240) << c.what << ", the cube at x " << x;
            EXPECT_LT(at(px, y).b, 10) << c.what << ", the cube at x " << x;
        }
        // Between the cubes the background shows.
        EXPECT_EQ(at(kW / 2 + kW / 8, y).b, 255) << c.what;
    }
    frame.clear();
    CameraPass& p = addPass();
    DrawItem d = cubeItem({1, 0, 0});
    // The run asks for index 1, but the pass holds one matrix, at index 0.
    d.firstInstance = 1;
    d.instanceCount = 1;
    p.instances = {Mat4::identity()};
    p.items.push_back(d);
    draw();
    // The whole item is dropped: no call is made and the background stays at the centre.
    EXPECT_EQ(gl.renderer->stats().drawCalls, 0);
    EXPECT_EQ(at(kW / 2, kH / 2).b, 255);
    ASSERT_FALSE(gl.renderer->warnings().empty());
    EXPECT_NE(gl.renderer->warnings().back().find("instances"), std::string::npos);
}

TEST_F(GlRendererTest, ViewportsAndClearModesCompose) {
    // A red full-screen camera; a camera on the right half clearing to black and drawing a green cube;
    // then a depth-only camera on the same half drawing a small blue cube behind the green one.
    addPass().background = {1, 0, 0};
    // Each call adds one more camera on the right half of the screen. Inside the lambda, at is the
    // cube's position and hides the fixture's pixel reader.
    auto rightHalf = [&](ClearMode clear, Vec3 at, float size, Color color) {
        CameraPass& p = addPass();
        p.viewport = {0.5f, 0, 0.5f, 1};
        p.clear = clear;
        p.background = Color::black();
        // The viewport is 80 by 120, so the projection needs its own aspect, or the cubes would be
        // squeezed.
        p.projection = Mat4::perspective(60, (kW / 2.0f) / kH, 0.1f, 100);
        DrawItem d = cubeItem(color);
        d.model = Mat4::trs(at, {}, {size, size, size});
        d.material.unlit = true;
        p.items.push_back(d);
    };
    rightHalf(ClearMode::Color, {}, 1, {0, 1, 0});
    rightHalf(ClearMode::DepthOnly, {0, 0, 3}, 0.5f, {0, 0, 1});
    draw();
    // The corner lies in the right half away from both cubes: black there means that the second
    // camera cleared the first one's red.
    Rgb left = at(kW / 4, kH / 2), corner = at(kW - 2, 2);
    EXPECT_EQ(left.r, 255) << "a viewport's clear stays inside it";
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 0);
    // The right half is centred on column 120. The green cube reaches about 21 pixels from there
    // and the distant blue one about 5, so 15 pixels out must still be green.
    EXPECT_EQ(at(3 * kW / 4 + 15, kH / 2).g, 255) << "depth-only keeps the colour beneath";
    // The blue cube stands behind the green one, so it can show here only if the green cube's
    // depth was cleared first.
    EXPECT_EQ(at(3 * kW / 4, kH / 2).b, 255) << "depth-only clears depth";
}

TEST_F(GlRendererTest, RenderTargetsAreSampledUprightByLaterDraws) {
    TextureData target;  // no pixels: a render texture
    const int tw = 64, th = 64;
    CameraPass& into = addPass();
    // The pass is tied to the texture by id, and the UI quad below samples that same texture.
    into.targetTextureId = target.id;
    into.targetWidth = tw;
    into.targetHeight = th;
    // The target is square, so it takes an aspect of 1 instead of the screen's.
    into.projection = Mat4::perspective(60, 1, 0.1f, 100);
    into.background = {0, 1, 0};
    // A quad covering the top half of the target's view.
    DrawItem top;
    top.mesh = &quad;
    // Centred at y 1.5 and 3 high, the quad runs from the middle of the view up past its top edge,
    // which is about 1.7 m up.
    top.model = Mat4::trs({0, 1.5f, 0}, {}, {10, 3, 1});
    top.material.unlit = true;
    top.material.baseColor = {1, 0, 0};
    into.items.push_back(top);
    // The screen shows the target through a full-screen UI quad.
    addUiQuad(frame, {0, 0, kW, kH}, Color::white(), &target);
    draw();
    EXPECT_EQ(gl.renderer->stats().renderTargets, 1u);
    // Sampling upside down would swap these two, giving green above and red below.
    Rgb up = at(kW / 2, kH / 4), down = at(kW / 2, 3 * kH / 4);
    EXPECT_GT(up.r, 250);
    EXPECT_LT(up.g, 5);
    EXPECT_LT(down.r, 5);
    EXPECT_GT(down.g, 250);
}

TEST_F(GlRendererTest, UiQuadsCoverTheirRects) {
    struct Case {
        const char* name;
        Rect rect;
        bool scissor;
        Rect clip;
        Rect expectCovered;
    };
    // Rects are in pixels from the top left. The last case draws over the whole screen and leaves
    // the cutting to the scissor.
    const Case cases[] = {
        {"left half", {0, 0, kW / 2, kH}, false, {}, {0, 0, kW / 2, kH}},
        {"top half, y down", {0, 0, kW, kH / 2}, false, {}, {0, 0, kW, kH / 2}},
        {"scissored to the bottom-right quarter",
         {0, 0, kW, kH},
         true,
         {kW / 2, kH / 2, kW / 2, kH / 2},
         {kW / 2, kH / 2, kW / 2, kH / 2}},
    };
    for (const Case& c : cases) {
        frame.clear();
        addUiQuad(frame, c.rect, Color::white());
        frame.uiBatches.back().scissor = c.scissor;
        frame.uiBatches.back().scissorRect = c.clip;
        draw();
        auto white = [](Rgb p) { return p.r == 255 && p.g == 255 && p.b == 255; };
        int covered = count(0, 0, kW, kH, white);
        const Rect& e = c.expectCovered;
        int inside = count(static_cast<int>(e.x), static_cast<int>(e.y), static_cast<int>(e.width),
                           static_cast<int>(e.height), white);
        // An equal area alone could be in the wrong place. Together with the next check, that no
        // white pixel lies outside the expected rect, it fixes the rectangle exactly: 80 * 60 =
        // 4800 pixels for the scissored quarter.
        EXPECT_EQ(covered, static_cast<int>(e.width * e.height)) << c.name;
        EXPECT_EQ(inside, covered) << c.name;
    }
}

TEST_F(GlRendererTest, UiTexturesBlendWithTopLeftOrigin) {
    // Top row red, bottom row half-transparent green, sampled nearest over a black screen.
    TextureData tex;
    tex.width = 1;
    tex.height = 2;
    // Linear filtering would mix the two rows across the stretched quad and blur the values
    // sampled below.
    tex.filter = TextureFilter::Nearest;
    // Rows are stored top first, four bytes per pixel; the second row's alpha of 128 turns green
    // 255 into 128 over black.
    tex.pixels = {255, 0, 0, 255, 0, 255, 0, 128};
    addUiQuad(frame, {0, 0, kW, kH}, Color::white(), &tex);
    draw();
    Rgb top = at(kW / 2, kH / 4), bottom = at(kW / 2, 3 * kH / 4);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.g, 0);
    EXPECT_EQ(bottom.r, 0);
    EXPECT_NEAR(bottom.g, 128, 1);
    // Editing pixels shows only after touch().
    tex.pixels[0] = 0;
    draw();
    EXPECT_EQ(at(kW / 2, kH / 4).r, 255);
    tex.touch();
    draw();
    EXPECT_EQ(at(kW / 2, kH / 4).r, 0);
}

TEST_F(GlRendererTest, CyrillicTextPutsInkInItsRect) {
    std::string error;
    auto font = Font::load(testing::assetPath("assets/fonts/DejaVuSans.ttf"), 24, &error);
    ASSERT_TRUE(font) << error;
    const Rect rect{20, 30, 120, 40};
    TextLayout text = font->layout("Ночь 1", 24, rect);
    addUiText(frame, text, Color::white());
    draw();
    // The threshold ignores the faintest antialiased edges and counts only clearly drawn pixels.
    auto inked = [](Rgb p) { return p.r > 64; };
    int inside = count(20, 30, 120, 40, inked);
    int all = count(0, 0, kW, kH, inked);
    EXPECT_GT(inside, 150);
    // Holds as long as the rect passed to both count calls and the layout rect above stay the
    // same.
    EXPECT_EQ(all, inside) << "no ink outside the text's rect";
    // Ink spreads over the glyphs' width, not a single blob: both ends of the line have some.
    EXPECT_GT(count(20, 30, 20, 40, inked), 10);
    // The measured width tells where the line ends, so the check follows the font and not a fixed
    // column.
    int right = static_cast<int>(20 + font->measure("Ночь 1", 24).x);
    EXPECT_GT(count(right - 15, 30, 15, 40, inked), 10);
}

TEST_F(GlRendererTest, BadDataIsSkippedAndReportedOnce) {
    MeshData broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three vertices.
    broken.indices = {0, 1, 7};
    MeshData mismatched = makeCube();
    // One normal fewer than there are positions.
    mismatched.normals.pop_back();
    TextureData shortTex;
    shortTex.width = shortTex.height = 4;
    // A 4 by 4 texture needs 64 bytes and gets 8.
    shortTex.pixels.assign(8, 255);
    CameraPass& p = addPass();
    p.ambient = Color::white();
    for (const MeshData* m : {&broken, &mismatched}) {
        DrawItem d;
        d.mesh = m;
        p.items.push_back(d);
    }
    DrawItem textured = cubeItem({1, 0, 0});
    textured.material.texture = &shortTex;  // samples as white instead
    p.items.push_back(textured);
    addUiQuad(frame, {0, 0, 10, 10}, Color::white());
    frame.uiBatches.back().indexCount = 600;  // past the indices
    draw();
    // Drawn twice on purpose: two meshes, one texture and one UI batch make four warnings, and the
    // second frame must not add to them.
    draw();
    EXPECT_EQ(gl.renderer->warnings().size(), 4u);
    EXPECT_GT(at(kW / 2, kH / 2).r, 200) << "the valid cube still draws";
    // The batch would have painted this pixel white, while the blue background has no green.
    EXPECT_EQ(at(2, 2).g, 0) << "the broken UI batch is skipped";
}

TEST_F(GlRendererTest, ScreenshotIsAnRgbPng) {
    testing::DemoScene scene;
    std::string error;
    ASSERT_TRUE(scene.init(error)) << error;
    scene.build(frame, kW, kH, 60);
    gl.renderer->render(frame);
    // With HN_DEMO_PNG set, the picture is written to that path and kept; otherwise it goes to the
    // temporary directory and is removed at the end.
    const char* env = std::getenv("HN_DEMO_PNG");
    std::string path = env ? env : (std::filesystem::temp_directory_path() / "hn-backend-demo.png").string();
    ASSERT_TRUE(gl.renderer->writePng(path)) << path;
    int w = 0, h = 0, channels = 0;
    // Asking for 0 channels makes stb_image keep the file's own count, so the check for 3 tests
    // what was written.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(channels, 3);
    // Top-down: the file's first rows are the screen's top rows.
    std::vector<uint8_t> screen = gl.renderer->readPixels();
    // PNG is lossless, so the decoded bytes must match the frame read back from the renderer
    // exactly.
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), data));
    stbi_image_free(data);
    if (!env) std::filesystem::remove(path);
}

// A repeated frame may be copied from the last one; any change must still reach the screen.
TEST_F(GlRendererTest, ReusedFramesStillShowEveryChange) {
    // Clears and rebuilds the whole frame each time, so two calls with the same arguments describe
    // the same picture with newly added passes and batches.
    auto build = [&](Color cubeColor, Vec3 cubeAt, Color uiColor, float uiX) {
        frame.clear();
        CameraPass& p = addPass();
        p.ambient = Color::white();
        DrawItem d = cubeItem(cubeColor);
        d.model = Mat4::trs(cubeAt, {}, Vec3::one());
        p.items.push_back(d);
        addUiQuad(frame, {uiX, 10, 20, 20}, uiColor);
    };
    build({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 10);
    draw();
    draw();  // identical: may be reused
    EXPECT_GT(at(kW / 2, kH / 2).r, 200);
    EXPECT_GT(at(20, 20).g, 200);
    // Each step changes one thing from the step before it, so a change that is missed when a frame
    // is reused shows under its own name.
    struct Step {
        const char* what;
        Color cube;
        Vec3 cubeAt;
        Color ui;
        float uiX;
    } steps[] = {
        {"cube colour", {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 10},
        {"cube moved off screen", {0, 0, 1}, {20, 0, 0}, {0, 1, 0}, 10},
        {"UI colour over unchanged passes", {0, 0, 1}, {20, 0, 0}, {1, 0, 0}, 10},
        {"UI moved", {0, 0, 1}, {20, 0, 0}, {1, 0, 0}, 100},
    };
    for (const Step& s : steps) {
        build(s.cube, s.cubeAt, s.ui, s.uiX);
        draw();
        Rgb centre = at(kW / 2, kH / 2);
        // While the cube is at the centre, a stale frame would show the old red instead of blue.
        // Once it has moved away, the background is all that may be there.
        if (s.cubeAt.x == 0)
            EXPECT_GT(centre.b, 200) << s.what;
        else
            EXPECT_EQ(centre.r + centre.g, 0) << s.what;  // only the blue background
        // The quad is 20 pixels square from (uiX, 10), so this is its middle: (110, 20) for the
        // last step.
        Rgb ui = at(static_cast<int>(s.uiX) + 10, 20);
        EXPECT_GT(s.ui.r > 0 ? ui.r : ui.g, 200) << s.what;
        // After the move, the place where the quad used to be must have lost its red.
        if (s.uiX != 10) {
            EXPECT_LT(at(20, 20).r, 50) << s.what << ": the old quad is gone";
        }
    }
}

TEST_F(GlRendererTest, SkinnedItemsMatchTheSameVerticesPosedOnTheCpu) {
    // The quad's right edge follows bone 1, moved half a metre right and a quarter up; the left edge stays.
    MeshData skinned = quad;
    skinned.boneWeights.resize(skinned.positions.size());
    for (size_t i = 0; i < skinned.positions.size(); ++i) {
        bool right = skinned.positions[i].x > 0;
        // Each vertex follows a single bone with weight 1, so skinning reduces to one matrix per
        // vertex and can be repeated exactly on the CPU.
        skinned.boneWeights[i].boneIndex[0] = right ? 1 : 0;
        skinned.boneWeights[i].weight[0] = 1;
    }
    Mat4 moved = Mat4::trs({0.5f, 0.25f, 0}, {}, {1, 1, 1});
    // The comparison mesh applies the same matrix to the same vertices and carries no bone
    // weights.
    MeshData posed = quad;
    for (Vec3& v : posed.positions)
        if (v.x > 0) v = moved.transformPoint(v);

    CameraPass& p = addPass();
    DrawItem d;
    d.mesh = &skinned;
    d.material.baseColor = {1, 0, 0};
    d.material.unlit = true;
    d.boneCount = 2;
    // The moved edge reaches about x 1 and y 0.75, which lies within these extents.
    d.skinExtents = {1, 1, 0.1f};
    // The order matters: boneIndex 0 and 1 pick these matrices by position.
    p.bones = {Mat4::identity(), moved};
    p.items.push_back(d);
    draw();
    // Copied because the next draw() overwrites pixels.
    std::vector<uint8_t> gpu = pixels;
    int red = count(0, 0, kW, kH, [](Rgb c) { return c.r > 128; });

    frame.clear();
    CameraPass& q = addPass();
    DrawItem r = d;
    r.mesh = &posed;
    // With no bones the item takes the ordinary path; the rest of it is copied from d, so only the
    // posing differs.
    r.boneCount = 0;
    q.items.push_back(r);
    draw();
    EXPECT_EQ(count(0, 0, kW, kH, [](Rgb c) { return c.r > 128; }), red);
    // The pictures must match byte for byte, edges included, which is stricter than the equal
    // count above.
    EXPECT_TRUE(gpu == pixels);
    // Two empty pictures would match as well, so something must have been drawn.
    EXPECT_GT(red, 0);
    EXPECT_TRUE(gl.renderer->warnings().empty());
}

}  // namespace
}  // namespace hn
