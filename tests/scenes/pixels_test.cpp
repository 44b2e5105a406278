// What a player sees: a small scene through the render model, the UI and the GL renderer.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "app/register_all.h"
#include "engine/backend/gl_check.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"

using namespace hn;

namespace {

constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
};

class Pixels : public ::testing::Test {
protected:
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    std::vector<uint8_t> rgb;
    void SetUp() override {
        std::string err;
        WindowConfig c;
        c.width = kW;
        c.height = kH;
        c.vsync = false;
        c.frameRateCap = 0;
        window = Window::create(c, err);
        if (!window) GTEST_SKIP() << err;
        gl = GlRenderer::create(err);
        ASSERT_TRUE(gl) << err;
    }
    Rgb at(int x, int y) const {  // top-left origin
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
        return {p[0], p[1], p[2]};
    }
    int countWhite(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y).r > 200 && at(x, y).g > 200 && at(x, y).b > 200;
        return n;
    }
    /// A white cube filling the middle of a camera's view over black; its renderer.
    static MeshRenderer* whiteCubeInView(Engine& engine) {
        engine.input().setScreenSize(kW, kH);
        GameObject* camObject = engine.createObject("Camera");
        camObject->transform().setPosition({0, 0, -3});
        auto* cam = camObject->addComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color{0, 0, 0, 1};
        GameObject* cube = engine.createObject("Cube");
        cube->transform().setLocalScale({3, 3, 3});
        cube->addComponent<MeshFilter>()->sharedMesh = Assets::load<Mesh>("prim:cube");
        auto* r = cube->addComponent<MeshRenderer>();
        r->sharedMaterials = {Assets::load<MaterialAsset>("mat:#ffffff")};
        return r;
    }
    /// Steps a frame, draws it and reads the pixel in the middle.
    Rgb drawCentre(Engine& engine) {
        engine.frame(1.0 / 60);
        gl->render(engine.module<RenderModule>().frame());
        EXPECT_EQ(takeGlErrors(), "");
        rgb = gl->readPixels();
        return at(kW / 2, kH / 2);
    }
};

TEST_F(Pixels, SceneCubesImageFillAndCyrillicText) {
    app::registerAllTypes();
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    Engine engine;
    std::string root = HN_SOURCE_DIR "/assets";
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.input().setScreenSize(kW, kH);
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/tests/scenes/data/pixels.json", 0, &reports));
    for (auto& r : reports) ADD_FAILURE() << r.toString();
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    gl->render(engine.module<RenderModule>().frame());
    EXPECT_EQ(takeGlErrors(), "");
    rgb = gl->readPixels();
    ASSERT_EQ(rgb.size(), static_cast<size_t>(kW * kH * 3));

    Rgb centre = at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 120) << "the lit red cube fills the centre";
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    Rgb corner = at(kW / 2, 60);
    EXPECT_EQ(corner.b, 255) << "the background is the camera's colour";
    EXPECT_EQ(corner.r, 0);
    // The force-off cube stands right of the centre (+X is screen right): only background there.
    Rgb hidden = at(kW / 2 + 50, kH / 2);
    EXPECT_EQ(hidden.g, 0);
    EXPECT_EQ(hidden.b, 255);
    // The bar is filled to half: white over its left 50 px, background over the right 50.
    EXPECT_GT(countWhite(12, 12, 58, 28), 46 * 16 * 9 / 10);
    EXPECT_EQ(countWhite(62, 12, 108, 28), 0);
    // Cyrillic text puts ink in its rect (bottom left, 10..130 x 10..50 from the bottom).
    EXPECT_GT(countWhite(10, kH - 50, 130, kH - 10), 60);
    PlayerPrefs::setStore(nullptr);
}

TEST_F(Pixels, ALowerResolutionScaleStillFillsTheScreenAndKeepsTheUiSharp) {
    app::registerAllTypes();
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    Engine engine;
    std::string root = HN_SOURCE_DIR "/assets";
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.input().setScreenSize(kW, kH);
    ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/tests/scenes/data/pixels.json", 0));
    engine.frame(1.0 / 60);
    RenderFrame& frame = engine.module<RenderModule>().frame();
    for (float scale : {0.5f, 1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        frame.resolutionScale = scale;
        frame.textureMipmaps = scale >= 1;
        gl->render(frame);
        EXPECT_EQ(takeGlErrors(), "");
        rgb = gl->readPixels();
        ASSERT_EQ(rgb.size(), static_cast<size_t>(kW * kH * 3));
        EXPECT_GT(at(kW / 2, kH / 2).r, 120) << "the cube is still in the middle, scaled up";
        EXPECT_EQ(at(kW / 2, 60).b, 255);
        EXPECT_EQ(at(kW - 2, kH - 2).b, 255) << "the scaled image reaches the far corner";
        // The UI draws at full size over it: the half bar keeps its sharp edge.
        EXPECT_GT(countWhite(12, 12, 58, 28), 46 * 16 * 9 / 10);
        EXPECT_EQ(countWhite(62, 12, 108, 28), 0);
    }
    PlayerPrefs::setStore(nullptr);
}

// Every shipped scene renders a second in the window with no GL error (the app exits non-zero on one).
TEST(ShippedScenesInTheWindow, RenderWithoutGlErrors) {
    for (int i = 0; i < 9; ++i) {
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(HN_BINARY) + " --scene " + std::to_string(i) +
                          " --seconds 0.5 --size 640x360 --screenshot /tmp/hn_scene_" + std::to_string(i) +
                          "_" + std::to_string(::getpid()) + ".png > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 3) GTEST_SKIP() << "no window can be made here";
        EXPECT_EQ(code, 0) << "scene " << i;
        std::remove(("/tmp/hn_scene_" + std::to_string(i) + "_" + std::to_string(::getpid()) + ".png").c_str());
    }
}

}  // namespace

namespace {

// A lightmapped cube takes its static light from the lightmap in place of the ambient term.
TEST_F(Pixels, ALightmapTakesThePlaceOfTheAmbientLight) {
    app::registerAllTypes();
    Engine engine;
    MeshRenderer* r = whiteCubeInView(engine);
    engine.module<RenderModule>().settings().ambientLight = Color{0.5f, 0.5f, 0.5f, 1};
    Rgb ambient = drawCentre(engine);
    EXPECT_NEAR(ambient.r, 128, 12);
    EXPECT_NEAR(ambient.b, 128, 12);
    // A 2x1 lightmap: green on the left half, red on the right; the scale-offset picks the right texel.
    auto lightmap = std::make_shared<Texture>(2, 1, Color{0, 1, 0, 1});
    lightmap->data().pixels[4] = 255;
    lightmap->data().pixels[5] = 0;
    lightmap->data().filter = TextureFilter::Nearest;
    lightmap->data().touch();
    engine.module<RenderModule>().settings().lightmaps = {lightmap};
    r->lightmapIndex = 0;
    r->lightmapScaleOffset = {0, 0, 0.75f, 0.5f};  // every vertex at u 0.75: the red texel
    Rgb lit = drawCentre(engine);
    EXPECT_GT(lit.r, 200);
    EXPECT_LT(lit.g, 30);
    EXPECT_LT(lit.b, 30);
}

// A light already baked into the lightmaps does not light a lightmapped draw again; a Mixed one still lights
// what has no lightmap, a Baked one nothing; a real-time light lights both.
TEST_F(Pixels, BakedLightsLeaveLightmappedDrawsToTheirLightmap) {
    app::registerAllTypes();
    struct Case {
        LightmapBakeType type;
        bool lightmapped, lit;
    } cases[] = {
        {LightmapBakeType::Realtime, false, true}, {LightmapBakeType::Realtime, true, true},
        {LightmapBakeType::Mixed, false, true},    {LightmapBakeType::Mixed, true, false},
        {LightmapBakeType::Baked, false, false},   {LightmapBakeType::Baked, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.lightmapped ? " lightmapped" : ""));
        Engine engine;
        MeshRenderer* r = whiteCubeInView(engine);
        engine.module<RenderModule>().settings().ambientLight = Color{0, 0, 0, 1};
        // A dark lightmap, so only a light can brighten the face.
        engine.module<RenderModule>().settings().lightmaps = {std::make_shared<Texture>(1, 1, Color{0.1f, 0.1f, 0.1f, 1})};
        r->lightmapIndex = c.lightmapped ? 0 : -1;
        GameObject* sun = engine.createObject("Sun");  // shines along +Z, onto the face the camera sees
        auto* light = sun->addComponent<Light>();
        light->type = LightType::Directional;
        light->lightmapBakeType = c.type;
        const Rgb p = drawCentre(engine);
        if (c.lit) EXPECT_GT(p.r, 200);
        else EXPECT_LT(p.r, 40);
    }
}

}  // namespace
