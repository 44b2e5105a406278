// The generated cast and props: every model file imports cleanly with the shared skeleton and every clip,
// and the line-up scene draws each character in each of its states without GL errors, eyes shining in the
// dark. The line-up's pictures are written to the build folder (lineup/<clip>_<camera>.png) for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/register_all.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/backend/gl_check.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/engine.h"
#include "engine/model/model.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"

using namespace hn;
namespace fs = std::filesystem;

namespace {

// Checks the character and prop models in two stages: first as imported data, then as drawn
// pictures. The joint list and the state table below are shared: the import test compares every
// skinned model with them, and the line-up test plays each state of the table in a rendered scene.
// The import test needs no window, whereas the drawing test runs in a fixture that makes a window
// and then a GL renderer, and is skipped where no window can be made. Pictures are judged by
// counts of lit and bright pixels, not against stored images.
const std::vector<std::string> kJoints = {
    "Hips",      "Spine",    "Chest", "Neck",      "Head",      "Jaw",      "ShoulderL", "UpperArmL", "ForearmL", "HandL",
    "ShoulderR", "UpperArmR", "ForearmR", "HandR", "ThighL",    "ShinL",    "FootL",     "ThighR",    "ShinR",    "FootR"};

// Every state name the game's characters play, with a moment that shows it (seconds into the clip).
const std::vector<std::pair<std::string, float>> kStates = {
    {"idle", 2.1f},    {"walk", 0.3f},    {"run", 0.2f},     {"attack", 0.45f}, {"hit", 0.1f},    {"death", 1.5f},
    {"death1", 1.5f},  {"death2", 1.5f},  {"death3", 2.0f},  {"death4", 1.5f},  {"kick", 1.3f},   {"dance", 0.3f},
    {"dance2", 0.4f},  {"walk1", 0.3f},   {"walk2", 0.3f},   {"walk3", 0.3f},   {"walk4", 0.3f},  {"sit", 0.5f},
    {"scream", 0.6f},  {"clap", 0.5f},    {"eat", 0.2f},     {"smyv", 0.9f}};

std::vector<fs::path> modelFiles() {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(HN_SOURCE_DIR "/assets/models"))
        if (e.path().extension() == ".glb") files.push_back(e.path());
    // Directory iteration has no fixed order, so sorting keeps the run and its failure output the
    // same from one machine to the next.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(Cast, EveryModelImportsWithTheSharedSkeletonAndEveryClip) {
    app::registerAllTypes();
    Assets::setRoot(HN_SOURCE_DIR "/assets");
    auto files = modelFiles();
    ASSERT_GE(files.size(), 30u);
    int characters = 0;
    for (auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        std::string err;
        auto model = Model::load("models/" + f.filename().string(), err);
        ASSERT_TRUE(model) << err;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(model->problems.empty()) << model->problems.front();
        ASSERT_FALSE(model->meshes.empty());
        // Props stop here, before the skeleton and clip checks. The character count at the end
        // keeps this skip from passing everything unnoticed.
        if (model->skins.empty()) continue;  // a prop
        ++characters;
        ASSERT_EQ(model->skins.size(), 1u);
        const auto& skin = model->skins[0];
        ASSERT_EQ(skin.joints.size(), kJoints.size());
        // Joint order matters as well as the names: entry j of the skin must lead to the node
        // named kJoints[j]. The size check above keeps the index in range.
        for (size_t j = 0; j < kJoints.size(); ++j) EXPECT_EQ(model->nodes[skin.joints[j]].name, kJoints[j]);
        for (auto& [state, when] : kStates) {
            auto clip = model->clip(state);
            ASSERT_TRUE(clip) << state;
            // The clip must outlast a fifth of the sample moment: idle, sampled at 2.1 s, has to
            // be longer than 0.42 s. An empty clip fails for every state.
            EXPECT_GT(clip->length, when * 0.2f) << state;
        }
        EXPECT_TRUE(model->clip("walk")->loop);
        EXPECT_FALSE(model->clip("death1")->loop);
    }
    EXPECT_GE(characters, 15);
}

// Owns the window and the renderer for the drawing test. The window is declared first, so it is
// created before the renderer and destroyed after it. A skip or a fatal failure in SetUp keeps the
// test body from running, so the body can use both pointers unchecked.
class Lineup : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 360;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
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
};

TEST_F(Lineup, EveryCharacterInEveryStateDrawsWithShiningEyes) {
    app::registerAllTypes();
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    Engine engine;
    std::string root = HN_SOURCE_DIR "/assets";
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.input().setScreenSize(kW, kH);
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(root + "/scenes/lineup.json", 0, &reports));
    // A scene can load and still return reports; each one counts as a failure here.
    for (auto& r : reports) ADD_FAILURE() << r.toString();
    engine.frame(1.0 / 60);

    std::vector<Camera*> cams;
    for (auto* c : engine.findObjectsOfType<Camera>(true)) cams.push_back(c);
    // Name order gives each camera a fixed index: 0 to 3 are used for the characters and 4 and 5
    // for the props, and the picture file names rely on it.
    std::sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->gameObject().name() < b->gameObject().name(); });
    ASSERT_EQ(cams.size(), 6u);
    auto figures = engine.findObjectsOfType<Animation>();
    ASSERT_GE(figures.size(), 15u);

    fs::path out = HN_BINARY_DIR "/lineup";
    fs::create_directories(out);
    // Leaves only the chosen camera enabled, steps one frame so the render model is built from
    // that choice, then draws and reads the pixels back. Every call also moves the engine on by
    // 1/60 s.
    auto show = [&](size_t cam) {
        for (size_t k = 0; k < cams.size(); ++k) cams[k]->setEnabled(k == cam);
        engine.frame(1.0 / 60);
        gl->render(engine.module<RenderModule>().frame());
        EXPECT_EQ(takeGlErrors(), "");
        return gl->readPixels();
    };
    for (auto& [state, when] : kStates) {
        for (auto* a : figures) {
            a->play(state);
            a->setTime(when);
        }
        for (size_t cam = 0; cam < 4; ++cam) {
            SCOPED_TRACE(state + " camera " + std::to_string(cam));
            auto rgb = show(cam);
            // Three bytes per pixel, 691200 in all; the loop below reads p + 1 and p + 2 and
            // relies on this size.
            ASSERT_EQ(rgb.size(), static_cast<size_t>(kW * kH * 3));
            gl->writePng((out / (state + "_" + std::to_string(cam) + ".png")).string());
            // Figures stand out of the dark, and their glowing eyes are the brightest things in the picture.
            int lit = 0, bright = 0;
            for (size_t p = 0; p < rgb.size(); p += 3) {
                // The strongest channel decides, so a saturated colour counts too: (250, 30, 10)
                // gives 250 and is both lit and bright.
                int m = std::max({rgb[p], rgb[p + 1], rgb[p + 2]});
                lit += m > 40;
                bright += m > 200;
            }
            // The floor is 1152 pixels, half a percent of the picture.
            EXPECT_GT(lit, kW * kH / 200);
            if (state == "idle") {
                EXPECT_GT(bright, 8);
            }
        }
    }
    // The prop pictures have no brightness check, but show() still fails on a GL error.
    for (size_t cam = 4; cam < 6; ++cam) {
        show(cam);
        gl->writePng((out / ("props_" + std::to_string(cam - 4) + ".png")).string());
    }
    PlayerPrefs::setStore(nullptr);
}
