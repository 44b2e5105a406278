/*
 * Drives whole frames through the render module and inspects what comes out: a draw record per
 * camera and the frame with its passes, items, lights and released ids. A test sets up cameras,
 * cubes and lights, calls step(), and then reads record() and module().frame(), which each step
 * rebuilds. Cameras render in depth order; a camera's begin callback runs before its culling and
 * its end callback after its draws, so what a callback hides is missing from that camera's results
 * alone. The quality level is global, so tests that change it put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_resources.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_loader.h"
#include "render_test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

// Turns a record's references into raw pointers, so contents and order compare against a plain
// list in one check.
std::vector<const Renderer*> drawn(const CameraDrawRecord& r) {
    std::vector<const Renderer*> out;
    for (const auto& x : r.renderers) out.push_back(x.get());
    return out;
}

// ------------------------------------------------------------------ culling and the draw record

struct Culling : RenderFixture {
    Camera* cam = nullptr;
    // All but visible break one condition each, so a cube that shows up wrongly points to the test
    // that failed to stop it.
    MeshRenderer *visible, *behind, *aside, *beyondFar, *masked, *forcedOff, *disabled, *inactive;
    GameObject* inactiveParent = nullptr;

    void SetUp() override {
        cam = makeCamera("Cam", {0, 0, -10});
        // Every layer except 5, the one masked is put on.
        cam->cullingMask = ~(1 << 5);
        visible = makeCube("Visible", {0, 0, 0});
        behind = makeCube("Behind", {0, 0, -20});
        aside = makeCube("Aside", {100, 0, 0});
        // 1510 units from the camera, beyond the default far plane but straight ahead, so the side
        // planes do not remove it.
        beyondFar = makeCube("BeyondFar", {0, 0, 1500});
        masked = makeCube("Masked", {1, 0, 0});
        masked->gameObject().setLayer(5);
        forcedOff = makeCube("ForcedOff", {-1, 0, 0});
        forcedOff->forceRenderingOff = true;
        disabled = makeCube("Disabled", {0, 1, 0});
        disabled->setEnabled(false);
        inactiveParent = engine.createObject("Parent");
        // The cube stays active itself; what hides it is the inactive parent.
        inactive = makeCube("Inactive", {0, -1, 0}, "mat:#ffffff", &inactiveParent->transform());
        inactiveParent->setActive(false);
    }
};

TEST_F(Culling, RecordHoldsOnlyWhatPassesEveryTest) {
    step();
    step();  // the frame is rebuilt, not appended to
    const CameraDrawRecord& r = record(cam);
    EXPECT_EQ(drawn(r), (std::vector<const Renderer*>{visible}));
    EXPECT_EQ(r.drawCount, 1);
    EXPECT_EQ(r.triangleCount, 12);
    ASSERT_EQ(module().frame().passes.size(), 1u);
    const CameraPass& pass = module().frame().passes[0];
    ASSERT_EQ(pass.items.size(), 1u);
    // The item holds a pointer to the mesh's own data, not a copy, so it is valid just while the
    // mesh lives.
    EXPECT_EQ(pass.items[0].mesh, &visible->getComponent<MeshFilter>()->sharedMesh->data());
    EXPECT_EQ(module().frame().screenWidth, 800);
    EXPECT_TRUE(visible->isVisible());
    EXPECT_FALSE(behind->isVisible());

    // Undo each reason: exactly those renderers come back, in creation order; the frustum still culls.
    masked->gameObject().setLayer(0);
    forcedOff->forceRenderingOff = false;
    disabled->setEnabled(true);
    inactiveParent->setActive(true);
    step();
    EXPECT_EQ(drawn(record(cam)),
              (std::vector<const Renderer*>{visible, masked, forcedOff, disabled, inactive}));
    EXPECT_EQ(module().frame().passes[0].items.size(), 5u);
}

// World bounds are kept between frames: moving the object, its parent, or changing the mesh (or its box)
// must still move what the culling tests.
TEST_F(Culling, KeptBoundsFollowTransformParentAndMesh) {
    // Lets the module work out aside's bounds at x = 100 first; without this step the move below
    // would not test a kept value.
    step();
    EXPECT_FALSE(record(cam).drew(aside));
    aside->transform().setPosition({0, 2, 0});
    step();
    EXPECT_TRUE(record(cam).drew(aside)) << "moved into view";
    GameObject* holder = engine.createObject("Holder");
    // Holder sits at the origin, so the cube remains at (0, 2, 0) and stays in view.
    aside->transform().setParent(&holder->transform(), false);
    step();
    EXPECT_TRUE(record(cam).drew(aside));
    holder->transform().setPosition({100, 0, 0});
    step();
    EXPECT_FALSE(record(cam).drew(aside)) << "moved out with its parent";
    auto big = std::make_shared<Mesh>(*Assets::load<Mesh>("prim:cube"));
    // With the cube at (100, 2, 0), this box spans -5 to 5 in x and -3 to 7 in y in the world.
    big->setBounds({{-100, 0, 0}, {5, 5, 5}});  // reaches back into view from x = 100
    aside->getComponent<MeshFilter>()->sharedMesh = big;
    step();
    EXPECT_TRUE(record(cam).drew(aside)) << "another mesh";
    // The same Mesh object is edited in place, so comparing mesh pointers alone would miss it.
    big->setBounds({{0, 0, 0}, {0.5f, 0.5f, 0.5f}});
    step();
    EXPECT_FALSE(record(cam).drew(aside)) << "the mesh's box changed";
}

TEST_F(Culling, DestroyedRendererLeavesTheRecordAndTheList) {
    size_t before = module().rendererCount();
    engine.destroyImmediate(&visible->gameObject());
    EXPECT_EQ(module().rendererCount(), before - 1);
    step();
    EXPECT_TRUE(record(cam).renderers.empty());
}

// ------------------------------------------------------------------ per-camera callbacks

enum class Hide { ForceOff, DisableComponent, DeactivateObject };

struct CallbackCase {
    bool pipeline;
    Hide hide;
};

// GoogleTest needs unique suffixes of letters, digits or underscores; the case {true,
// Hide::ForceOff} becomes PipelineForceOff.
std::string callbackCaseName(const ::testing::TestParamInfo<CallbackCase>& info) {
    // Indexed by the enum's value, so the order must match Hide.
    static const char* const hide[] = {"ForceOff", "DisableComponent", "DeactivateObject"};
    return std::string(info.param.pipeline ? "Pipeline" : "BuiltIn") +
           hide[static_cast<int>(info.param.hide)];
}

// RenderFixture is already a test class, so the parameter comes through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
struct Callbacks : RenderFixture, ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Callbacks, WhatOneCameraHidesIsDrawnByTheOthers) {
    const CallbackCase c = GetParam();
    // A pipeline name switches the module to the RenderPipelineManager pair; the test expects the
    // Camera pair to stay silent then, and the reverse without one.
    if (c.pipeline) GraphicsSettings::currentRenderPipeline = "Universal";
    Camera* a = makeCamera("A", {0, 0, -10});
    Camera* b = makeCamera("B", {0, 0, -12});
    // B renders after A, so its result shows whether A's end callback restored the cube in time.
    b->depth = 1;
    MeshRenderer* hidden = makeCube("Hidden", {0, 0, 0});
    MeshRenderer* other = makeCube("Other", {1, 0, 0});

    std::vector<std::string> log;
    // Hides or shows the cube by the means under test. forceRenderingOff is the one with inverted
    // sense.
    auto set = [&](bool on) {
        switch (c.hide) {
            case Hide::ForceOff:
                hidden->forceRenderingOff = !on;
                break;
            case Hide::DisableComponent:
                hidden->setEnabled(on);
                break;
            case Hide::DeactivateObject:
                hidden->gameObject().setActive(on);
                break;
        }
    };
    // Runs before the camera's culling, so hiding the cube here takes effect in the same camera's
    // pass. The record exists already and is still empty.
    auto begin = [&](Camera& cam) {
        log.push_back("begin " + cam.name());
        EXPECT_EQ(Camera::current(), &cam);
        EXPECT_TRUE(module().drawRecord(cam)->renderers.empty()) << "culling ran before the begin callback";
        if (&cam == a) set(false);
    };
    // The draw count is final by this point, and showing the cube again here gives it back before
    // B culls.
    auto end = [&](Camera& cam) {
        log.push_back("end " + cam.name() + " " + std::to_string(module().drawRecord(cam)->drawCount));
        if (&cam == a) set(true);
    };
    // Anything from the pair that should stay silent adds a line, which breaks the exact log
    // comparison below.
    auto idle = [&](Camera& cam) { log.push_back("wrong pair " + cam.name()); };
    if (c.pipeline) {
        RenderPipelineManager::beginCameraRendering.subscribe(begin);
        RenderPipelineManager::endCameraRendering.subscribe(end);
        Camera::onPreCull.subscribe(idle);
        Camera::onPostRender.subscribe(idle);
    } else {
        Camera::onPreCull.subscribe(begin);
        Camera::onPostRender.subscribe(end);
        RenderPipelineManager::beginCameraRendering.subscribe(idle);
        RenderPipelineManager::endCameraRendering.subscribe(idle);
    }

    // The second frame proves that hiding and restoring left no trace in kept state.
    for (int frame = 0; frame < 2; ++frame) {
        log.clear();
        step();
        EXPECT_EQ(log, (std::vector<std::string>{"begin A", "end A 1", "begin B", "end B 2"}));
        EXPECT_EQ(drawn(record(a)), (std::vector<const Renderer*>{other}));
        EXPECT_EQ(drawn(record(b)), (std::vector<const Renderer*>{hidden, other}));
        EXPECT_FALSE(hidden->forceRenderingOff);
        EXPECT_TRUE(hidden->isActiveAndEnabled());
        ASSERT_EQ(module().frame().passes.size(), 2u);
        EXPECT_EQ(module().frame().passes[0].items.size(), 1u);
        EXPECT_EQ(module().frame().passes[1].items.size(), 2u);
    }
    EXPECT_EQ(Camera::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BothPairs, Callbacks,
    ::testing::Values(CallbackCase{false, Hide::ForceOff}, CallbackCase{false, Hide::DisableComponent},
                      CallbackCase{false, Hide::DeactivateObject}, CallbackCase{true, Hide::ForceOff},
                      CallbackCase{true, Hide::DisableComponent}, CallbackCase{true, Hide::DeactivateObject}),
    callbackCaseName);

using CameraOrder = RenderFixture;

TEST_F(CameraOrder, ByDepthThenCreationSkippingWhatIsOff) {
    Camera* c1 = makeCamera("C1");
    c1->depth = 1;
    Camera* c2 = makeCamera("C2");
    c2->depth = -1;
    Camera* c3 = makeCamera("C3");
    c3->depth = 1;
    Camera* off = makeCamera("Off");
    off->setEnabled(false);
    makeCube("Cube");
    std::vector<std::string> order;
    Camera::onPreCull.subscribe([&](Camera& c) { order.push_back(c.name()); });
    step();
    // C2 has the lowest depth; C1 and C3 share depth 1 and fall back to creation order. Off is
    // skipped.
    EXPECT_EQ(order, (std::vector<std::string>{"C2", "C1", "C3"}));
    ASSERT_EQ(module().drawRecords().size(), 3u);
    EXPECT_EQ(module().drawRecords()[0].camera.get(), c2);
    EXPECT_EQ(module().drawRecords()[2].camera.get(), c3);
    // Null, not an empty record, for a camera that did not render.
    EXPECT_EQ(module().drawRecord(*off), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{c2, c1, c3}));

    // A camera switched off by an earlier camera's callback does not render that frame; one that switches
    // itself off still gets its end callback (so what it changed is put back) but draws nothing.
    Camera::onPreCull.clear();
    order.clear();
    Camera::onPreCull.subscribe([&](Camera& c) {
        order.push_back("pre " + c.name());
        // C2 runs first, so C1 is off before its turn comes and gets neither callback.
        if (&c == c2) c1->setEnabled(false);
        if (&c == c3) c3->setEnabled(false);
    });
    Camera::onPostRender.subscribe([&](Camera& c) { order.push_back("post " + c.name()); });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"pre C2", "post C2", "pre C3", "post C3"}));
    // Just C2: C3 switched itself off after its turn began, so it leaves neither a record nor a
    // pass.
    ASSERT_EQ(module().drawRecords().size(), 1u);
    EXPECT_EQ(module().frame().passes.size(), 1u);
}

// ------------------------------------------------------------------ passes: settings, targets, lights

using Passes = RenderFixture;

TEST_F(Passes, CarryCameraAndSceneSettings) {
    Camera* cam = makeCamera("Cam", {1, 2, -5});
    // Half the screen's width and its full height: 400 by 600 pixels of 800 by 600, the source of
    // the aspect checked at the end.
    cam->rect = {0.25f, 0, 0.5f, 1};
    cam->clearFlags = CameraClearFlags::Depth;
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    RenderSettings::setAmbientLight({0.05f, 0.05f, 0.1f, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogDensity(0.2f);
    auto rt = Assets::load<RenderTexture>("rt:256x128:mirror");
    ASSERT_TRUE(rt);
    Camera* mirror = makeCamera("Mirror");
    mirror->targetTexture = rt;
    // Depth -1 puts the mirror first, so passes[0] is the texture and passes[1] the screen.
    mirror->depth = -1;
    step();
    const auto& passes = module().frame().passes;
    ASSERT_EQ(passes.size(), 2u);
    const CameraPass& m = passes[0];
    EXPECT_EQ(m.targetTextureId, rt->data().id);
    EXPECT_EQ(m.targetWidth, 256);
    // 256 / 128, taken from the target texture and not from the window.
    EXPECT_FLOAT_EQ(mirror->aspect(), 2.0f);
    const CameraPass& p = passes[1];
    // An id of 0 stands for the screen.
    EXPECT_EQ(p.targetTextureId, 0u);
    EXPECT_EQ(p.viewport, (Rect{0.25f, 0, 0.5f, 1}));
    EXPECT_EQ(p.clear, ClearMode::DepthOnly);
    EXPECT_EQ(p.background, cam->backgroundColor);
    EXPECT_EQ(p.cameraPosition, (Vec3{1, 2, -5}));
    EXPECT_TRUE(p.fog);
    EXPECT_FLOAT_EQ(p.fogDensity, 0.2f);
    EXPECT_EQ(p.ambient, (Color{0.05f, 0.05f, 0.1f, 1}));
    Mat4 expect = cam->projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(p.projection.m[c][r], expect.m[c][r]);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
}

TEST_F(Passes, KeepTheEightLightsThatMatterMost) {
    Camera* cam = makeCamera("Cam", {0, 0, -10});
    // Returns the light so that a caller can adjust it further, as the Off line does. The range of
    // 5 makes position decide whether a point light reaches the view.
    auto light = [&](const std::string& name, LightType type, Vec3 at, float intensity) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        Light* l = o->addComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = 5;
        return l;
    };
    light("Sun", LightType::Directional, {0, 50, 0}, 0.1f);
    // Intensities 1 to 9. With the sun that makes ten candidates in view for eight places, so two
    // point lights must go.
    for (int i = 0; i < 9; ++i)
        light("P" + std::to_string(i), LightType::Point, {0, 0, static_cast<float>(i)}, 1.0f + i);
    light("BehindCamera", LightType::Point, {0, 0, -30}, 100);  // its range does not reach the view
    // At intensity 100 this one and the one behind the camera would win places if lights were
    // ranked before being filtered.
    light("Off", LightType::Point, {0, 0, 0}, 100)->setEnabled(false);
    step();
    const CameraPass& p = module().frame().passes[0];
    ASSERT_EQ(p.lights.size(), 8u);
    EXPECT_EQ(record(cam).lightCount, 8);
    // The sun leads although it is the weakest at 0.1, so intensity alone does not decide the
    // order.
    EXPECT_EQ(p.lights[0].type, LightType::Directional);
    // Direction comes from rotation, which was left alone, so it is +z whatever the position.
    EXPECT_DOUBLE_EQ(p.lights[0].direction.z, 1.0);
    for (const LightItem& l : p.lights) {
        EXPECT_GT(l.position.z, -1) << "a light outside the view was kept";
        EXPECT_NE(l.intensity, 1.0f) << "the weakest point light should have been dropped";
    }
}

TEST_F(Passes, TheQualityLevelDecidesLightsResolutionAndFiltering) {
    makeCamera("Cam", {0, 0, -10});
    for (int i = 0; i < 10; ++i) {
        GameObject* o = engine.createObject("P" + std::to_string(i));
        o->transform().setPosition({0, 0, static_cast<float>(i)});
        Light* l = o->addComponent<Light>();
        l->type = LightType::Point;
        l->intensity = 1.0f + i;
        l->range = 5;
    }
    struct Case {
        int level;
        size_t lights;
        float scale;
        bool mipmaps;
    };
    const int start = QualitySettings::getQualityLevel();
    for (const Case& c : {Case{0, 3, 0.6f, false}, Case{1, 4, 0.8f, true}, Case{2, 6, 1, true},
                          Case{3, 8, 1, true}, Case{5, 8, 1, true}}) {
        SCOPED_TRACE(c.level);
        QualitySettings::setQualityLevel(c.level);
        step();
        const RenderFrame& f = module().frame();
        ASSERT_EQ(f.passes[0].lights.size(), c.lights);
        EXPECT_FLOAT_EQ(f.resolutionScale, c.scale);
        EXPECT_EQ(f.textureMipmaps, c.mipmaps);
        // Intensities run from 1 to 10 and the list ends with the weakest one kept, so n lights
        // end at 11 - n: with 3 kept, 10, 9 and 8.
        EXPECT_FLOAT_EQ(f.passes[0].lights.back().intensity, 11.0f - static_cast<float>(c.lights))
            << "the strongest lights stay";
    }
    QualitySettings::setQualityLevel(start);
}

// ------------------------------------------------------------------ materials and submeshes

struct SlotCase {
    int materials;
    std::vector<uint32_t> firstIndices;  // one per item
};

struct Slots : RenderFixture, ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, OneItemPerMaterialSlot) {
    auto mesh = std::make_shared<Mesh>(Primitives::cube());
    mesh->setSubMeshCount(2);
    // A copy, not a reference: setTriangles rewrites the mesh's index array while these iterators
    // still read the old one.
    std::vector<uint32_t> all = mesh->data().indices;
    // One face, 6 indices, goes to submesh 0 and the other 30 to submesh 1, so firstIndex tells
    // the two apart: 0 or 6.
    ASSERT_TRUE(mesh->setTriangles({all.begin(), all.begin() + 6}, 0));
    ASSERT_TRUE(mesh->setTriangles({all.begin() + 6, all.end()}, 1));
    makeCamera("Cam");
    // An empty material name leaves the list empty, so the loop below decides the count alone.
    MeshRenderer* r = makeCube("Two", {}, "");
    r->getComponent<MeshFilter>()->sharedMesh = mesh;
    for (int i = 0; i < GetParam().materials; ++i)
        r->sharedMaterials.push_back(std::make_shared<MaterialAsset>());
    step();
    const auto& items = module().frame().passes[0].items;
    ASSERT_EQ(items.size(), GetParam().firstIndices.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].firstIndex, GetParam().firstIndices[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, Slots,
                         ::testing::Values(SlotCase{0, {0, 6}},      // no materials: every submesh, plain
                                           SlotCase{1, {0}},         // submesh 1 has no material: not drawn
                                           SlotCase{2, {0, 6}},      // one each
                                           SlotCase{3, {0, 6, 6}}),  // the extra slot redraws the last
                         [](const auto& info) { return std::to_string(info.param.materials) + "Materials"; });

// ------------------------------------------------------------------ immediate draws

TEST_F(Passes, ImmediateDrawsLandInTheRightOnes) {
    Camera* a = makeCamera("A");
    Camera* b = makeCamera("B");
    b->depth = 1;
    b->cullingMask = ~(1 << 3);
    auto mesh = Assets::load<Mesh>("prim:cube");
    auto mat = Assets::load<MaterialAsset>("mat:#ff0000");

    Graphics::drawMesh(mesh, Mat4::identity(), mat);                         // both cameras
    Graphics::drawMesh(mesh, Mat4::identity(), mat, 3);                      // B does not draw layer 3
    Graphics::drawMesh(mesh, Vec3{0, 0, 0}, Quat{}, mat, 0, b);              // only B
    Graphics::drawMesh(mesh, Mat4::trs({0, 0, -50}, {}, Vec3::one()), mat);  // behind both: culled
    Mat4 three[] = {Mat4::identity(), Mat4::identity(), Mat4::identity()};
    Camera::onPreCull.subscribe([&](Camera& c) {
        // By this callback A's pass is being built, so the draw goes into it alone and B's count
        // is unaffected.
        if (&c == a) Graphics::drawMeshInstanced(mesh, 0, mat, three);  // straight into A's pass
    });
    step();
    // The plain draw and the layer 3 draw, plus one count per instance. For B it is the plain draw
    // and the one addressed to it.
    EXPECT_EQ(record(a).drawCount, 2 + 3);
    EXPECT_EQ(record(b).drawCount, 2);
    EXPECT_EQ(module().frame().passes[0].items[0].material.baseColor, (Color{1, 0, 0, 1}));
    // Immediate draws have no Renderer behind them, so they raise the count and leave this list
    // empty.
    EXPECT_TRUE(record(a).renderers.empty());

    Camera::onPreCull.clear();
    step();  // queued draws last one frame
    EXPECT_EQ(record(a).drawCount, 0);
    EXPECT_EQ(record(b).drawCount, 0);
}

TEST_F(Passes, FreedMeshesAndTexturesReachTheBackend) {
    makeCamera("Cam");
    step();
    uint32_t meshId, texId;
    {
        Mesh m(Primitives::quad());
        Texture t(2, 2);
        // The ids are copied out because the mesh and texture are destroyed at the end of this
        // scope, which is what queues them for release.
        meshId = m.data().id;
        texId = t.data().id;
    }
    step();
    const auto& released = module().frame().releasedIds;
    EXPECT_NE(std::find(released.begin(), released.end(), meshId), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), texId), released.end());
    // Each id is handed over once; the next frame's list starts empty.
    step();
    EXPECT_TRUE(module().frame().releasedIds.empty());
}

// ------------------------------------------------------------------ scene data

using SceneData = RenderFixture;

TEST_F(SceneData, ConfiguresTheRenderModel) {
    auto dir = std::filesystem::temp_directory_path() / ("hn_render_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Uses generated assets alone (prim:, mat:, rt:), so the folder can go as soon as the scene is
    // loaded.
    std::ofstream(dir / "s.json") << R"({"objects": [
      {"id": "cam", "name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
       "components": [{"type": "Camera", "depth": 2, "fieldOfView": 45, "nearClipPlane": 0.1,
         "farClipPlane": 50, "clearFlags": "SolidColor", "backgroundColor": "#102030", "cullingMask": 3,
         "rect": [0, 0, 1, 0.5], "cameraType": "Game", "orthographic": false, "aspect": 0,
         "targetTexture": "rt:64x32:feed", "stereoEnabled": false, "usePhysicalProperties": false}]},
      {"id": "box", "name": "Box", "layer": 1,
       "components": [{"type": "MeshFilter", "mesh": "prim:sphere"},
                      {"type": "MeshRenderer", "sharedMaterials": ["mat:#00ff00"], "receiveShadows": false,
                       "shadowCastingMode": "Off", "lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5],
                       "lightProbeUsage": "Off", "reflectionProbeUsage": "Simple", "isStaticBatched": true}]},
      {"id": "lamp", "name": "Lamp", "components": [{"type": "Light", "lightType": "Spot", "range": 30}]},
      {"id": "settings", "name": "Settings",
       "components": [{"type": "RenderSettings", "ambientLight": [0.1, 0, 0], "fog": true,
                       "fogColor": "#000000", "fogDensity": 0.05}]}
    ]})";
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow((dir / "s.json").string(), 0, &reports));
    std::filesystem::remove_all(dir);
    for (auto& r : reports) ADD_FAILURE() << r.toString();

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 64);
    auto* box = engine.find("Box")->getComponent<MeshRenderer>();
    EXPECT_EQ(box->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_EQ(box->reflectionProbeUsage, ReflectionProbeUsage::Simple);
    EXPECT_TRUE(box->isStaticBatched);
    EXPECT_FLOAT_EQ(box->lightmapScaleOffset.w, 0.5f);
    EXPECT_FLOAT_EQ(box->bounds().extents.x, 0.5f);
    step();
    const CameraDrawRecord& r = record(cam);
    // cullingMask 3 has bits 0 and 1 set, which lets through the box on layer 1.
    EXPECT_EQ(drawn(r), (std::vector<const Renderer*>{box}));
    const CameraPass& p = module().frame().passes[0];
    EXPECT_EQ(p.items[0].material.baseColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(p.clear, ClearMode::Color);
    EXPECT_TRUE(p.fog);
    EXPECT_FLOAT_EQ(p.fogDensity, 0.05f);
    // The file gives three numbers; alpha is filled in as 1.
    EXPECT_EQ(p.ambient, (Color{0.1f, 0, 0, 1}));
    EXPECT_EQ(p.lights.size(), 1u);
}

TEST(QualityLevels, NamedLevelsClampAndNotifyRealChanges) {
    auto names = QualitySettings::names();
    EXPECT_EQ(names, (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    int start = QualitySettings::getQualityLevel();
    // A known start, set before subscribing so that it is not recorded.
    QualitySettings::setQualityLevel(0);
    std::vector<std::pair<int, int>> changes;
    int id = QualitySettings::activeQualityLevelChanged.subscribe([&](int a, int b) {
        changes.push_back({a, b});
    });
    LogCapture log;
    QualitySettings::setQualityLevel(1);
    QualitySettings::setQualityLevel(1);
    // Clamped to 5, the last of six levels, with a log entry; listeners see the clamped value, so
    // the change reads 1 to 5.
    QualitySettings::setQualityLevel(99);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::current().name, "Ultra");
    EXPECT_TRUE(log.contains("out of range"));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 5}}));
    // Unsubscribed first: the callback holds a reference to the local changes, and restoring the
    // level could call it again.
    QualitySettings::activeQualityLevelChanged.unsubscribe(id);
    QualitySettings::setQualityLevel(start);
}

}  // namespace
