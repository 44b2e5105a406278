/*
 * Drives AudioSource components through a real Engine and checks the outcome in the mixer that
 * AudioModule owns. Enabling a source or calling play starts a voice, and each engine frame then
 * carries the source's fields, its world position and the listener's state over to that voice and
 * moves time on. That is why a test that changes a field or a transform runs at least one frame
 * before it looks at the voices. The helpers source() and frames() do most of the set-up and
 * stepping.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/clip_generator.h"
#include "engine/audio/register_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"

namespace hn {
namespace {

// Tests count time in frames of this length: 6 frames are 0.1 s and 15 are 0.25 s.
constexpr double kFrame = 1.0 / 60;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Volume and pause are static and outlive each test's engine, so they are reset on both
        // sides of a test.
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    void TearDown() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }

    /// A source whose fields are set before it is enabled, like the scene loader does it.
    AudioSource* source(std::shared_ptr<const AudioClip> clip, bool loop = false, bool playOnAwake = true,
                        Transform* parent = nullptr) {
        GameObject* o = engine_.createObject("speaker", parent);
        // playOnAwake acts at the moment of enabling, so the object is switched off until clip,
        // loop and playOnAwake are in place. The later setActive(true) is what may start the
        // sound. The returned pointer belongs to the object, not to the caller.
        o->setActive(false);
        auto* s = o->addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        o->setActive(true);
        return s;
    }
    Mixer& mixer() { return engine_.module<AudioModule>().mixer(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.frame(kFrame);
    }

    Engine engine_;
    // Half a second long, so a looping source is back at its start after 30 frames.
    std::shared_ptr<const AudioClip> tone_ = makeTone(440, 0.5f);
};

TEST_F(AudioSourceTest, PlaysOnEnableOnlyWhenAskedAndStopsWhenDisabledOrDestroyed) {
    AudioSource* awake = source(tone_, true);
    AudioSource* quiet = source(tone_, true, false);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    quiet->play();
    EXPECT_TRUE(quiet->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 2);

    awake->setEnabled(false);
    EXPECT_FALSE(awake->isPlaying());
    awake->play();  // a disabled source stays silent
    EXPECT_FALSE(awake->isPlaying());
    awake->setEnabled(true);  // enabled again: plays on enable once more
    EXPECT_TRUE(awake->isPlaying());

    quiet->gameObject().setActive(false);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 1);

    engine_.destroy(&awake->gameObject());
    frames(1);
    EXPECT_EQ(mixer().voiceCount(), 0);
    // The voice of quiet had already ended, so this last Stop event belongs to the destroyed
    // source.
    EXPECT_EQ(mixer().events().back().kind, MixerEventKind::Stop);
    // The object of quiet still exists but is inactive, so an empty list shows that the module
    // drops disabled sources as well as destroyed ones.
    EXPECT_TRUE(engine_.module<AudioModule>().sources().empty());
}

TEST_F(AudioSourceTest, FramesMovePlayheadsOnUnscaledTime) {
    AudioSource* once = source(tone_);
    AudioSource* looped = source(tone_, true);
    engine_.time().timeScale = 0;  // a paused game still hears its menu music
    frames(15);
    EXPECT_NEAR(once->time(), 0.25, 1e-4);
    // That makes 31 frames, about 0.517 s, just past the end of the 0.5 s clip: once has finished,
    // and looped has wrapped to about 0.017 s.
    frames(16);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 31 * kFrame - 0.5, 1e-4);
    // Field changes reach the voice at the audio step: stop looping and it ends with its clip.
    looped->loop = false;
    frames(30);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, PauseAndGlobalPauseFreezeTime) {
    AudioSource* s = source(tone_, true);
    frames(6);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    frames(6);
    EXPECT_NEAR(s->time(), 0.1, 1e-4);
    s->unPause();
    frames(6);
    EXPECT_NEAR(s->time(), 0.2, 1e-4);

    // Unlike pause() on the source, the global pause stops time but leaves isPlaying() true.
    AudioListener::pause = true;
    frames(6);
    EXPECT_NEAR(s->time(), 0.2, 1e-4);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(mixer().listener().paused);
    AudioListener::pause = false;
    AudioListener::volume = 0.25f;
    frames(6);
    EXPECT_NEAR(s->time(), 0.3, 1e-4);
    EXPECT_NEAR(mixer().voices()[0].gain.left, 0.25f, 1e-6);
}

TEST_F(AudioSourceTest, FollowsItsObjectAndIsHeardFromTheListenersSide) {
    GameObject* rig = engine_.createObject("rig");
    AudioSource* s = source(tone_, true, true, &rig->transform());
    s->spatialBlend = 1;
    s->maxDistance = 20;
    // The local offset of 3 cancels the rig's -3 on z, so the expected position comes out only if
    // the parent's transform is applied.
    s->transform().setLocalPosition({0, 0, 3});
    GameObject* head = engine_.createObject("head");
    head->addComponent<AudioListener>();

    rig->transform().setPosition({4, 0, -3});  // the source ends up at (4, 0, 0): right of the listener
    frames(1);
    const VoiceInfo v = mixer().voices()[0];
    EXPECT_NEAR(v.settings.position.x, 4, 1e-5);
    EXPECT_NEAR(v.settings.position.z, 0, 1e-5);
    EXPECT_GT(v.gain.right, 0.5f);
    EXPECT_NEAR(v.gain.left, 0, 1e-5);

    head->transform().setRotation(Quat::euler({0, 180, 0}));  // turn around: now it is on the left
    frames(1);
    EXPECT_GT(mixer().voices()[0].gain.left, 0.5f);
    EXPECT_NEAR(mixer().voices()[0].gain.right, 0, 1e-5);

    // The listener is now 96 units away, well over maxDistance 20, so the gain must be exactly
    // zero.
    head->transform().setPosition({100, 0, 0});  // beyond the maximum distance
    frames(1);
    EXPECT_EQ(mixer().voices()[0].gain.left, 0);
    s->mute = true;
    // The listener now sits right on the source, so distance can't explain the silence; only mute
    // can. A muted source still counts as playing.
    head->transform().setPosition({4, 0, 0});
    frames(1);
    EXPECT_EQ(mixer().voices()[0].gain.left, 0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopWithTheSource) {
    AudioSource* s = source(tone_, true, false);
    s->volume = 0.8f;
    s->playOneShot(makeTone(880, 0.1f), 0.5f);
    EXPECT_TRUE(s->isPlaying());  // a one-shot alone counts as playing
    // 12 frames are 0.2 s, enough for the 0.1 s one-shot to run out.
    frames(12);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    s->playOneShot(tone_, 0.5f);
    s->playOneShot(tone_);
    ASSERT_EQ(mixer().voiceCount(), 3);
    // Voice 0 is the clip and voice 1 the first one-shot. Its volume is the source's times its own
    // scale, 0.8 * 0.5 = 0.4, and it doesn't take over the source's loop flag.
    EXPECT_NEAR(mixer().voices()[1].settings.volume, 0.4f, 1e-6);
    EXPECT_FALSE(mixer().voices()[1].settings.loop);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    for (const VoiceInfo& v : mixer().voices()) EXPECT_TRUE(v.paused);
    s->unPause();
    s->stop();
    EXPECT_EQ(mixer().voiceCount(), 0);
    s->playOneShot(nullptr);
    EXPECT_EQ(mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWherePlayStarts) {
    AudioSource* s = source(tone_, false, false);
    // No voice exists yet, so the source itself has to remember the position until play.
    s->setTime(0.3f);
    EXPECT_FLOAT_EQ(s->time(), 0.3f);
    s->play();
    EXPECT_NEAR(s->time(), 0.3, 1e-6);
    s->setTime(0.1f);
    EXPECT_NEAR(s->time(), 0.1, 1e-6);
    s->play();  // play again restarts from the top
    EXPECT_EQ(s->time(), 0);
    s->stop();
    s->clip = nullptr;
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ModuleHandsItsClockToAnOutputDriver) {
    AudioSource* s = source(tone_, true);
    double driven = 0;
    engine_.module<AudioModule>().setDriver([&](double seconds) { driven += seconds; });
    frames(6);
    // The driver is given the frame time, 6/60 = 0.1 s in total, and the module leaves the mixer's
    // clock alone. Setting an empty function gives the clock back to the module.
    EXPECT_NEAR(driven, 0.1, 1e-6);
    EXPECT_EQ(s->time(), 0);  // the driver owns time now
    engine_.module<AudioModule>().setDriver({});
    frames(6);
    EXPECT_NEAR(s->time(), 0.1, 1e-4);
}

TEST_F(AudioSourceTest, ScenesNameClipsAndListenerLikeAnyComponent) {
    // The scene file refers to component types by name, so they are registered before it is
    // loaded.
    registerAudioTypes();
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "hn_audio_scene_test";
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    {
        std::ofstream f(root / "scenes" / "a.json");
        f << R"({"name": "A", "objects": [
              {"id": "cam", "name": "Camera", "components": [{"type": "AudioListener"}]},
              {"id": "hum", "name": "Hum", "transform": {"position": [1, 2, 3]}, "components": [
                {"type": "AudioSource", "clip": "gen:tone:60:2", "loop": true, "volume": 0.5,
                 "spatialBlend": 1, "maxDistance": 30}]},
              {"id": "bad", "name": "Bad", "components": [{"type": "AudioSource", "clip": "nowhere"}]}]})";
    }
    const std::string oldRoot = Assets::root();
    // The asset root is global state: it is switched just for the load and then put back.
    Assets::setRoot(root.string());
    std::vector<SceneReport> reports;
    LogCapture log;
    ASSERT_TRUE(engine_.loadSceneFileNow((root / "scenes" / "a.json").string(), 0, &reports));
    Assets::setRoot(oldRoot);
    ASSERT_EQ(reports.size(), 1u);
    // A clip that can't be found doesn't fail the load. The name ends up in that scene's report,
    // and the other objects still come up.
    EXPECT_NE(reports[0].toString().find("nowhere"), std::string::npos);

    auto* hum = engine_.find("Hum")->getComponent<AudioSource>();
    ASSERT_TRUE(hum && hum->clip);
    EXPECT_EQ(hum->clip->name(), "gen:tone:60:2");
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_TRUE(engine_.module<AudioModule>().listener());
    frames(1);
    // One voice only: the source of Bad has no clip, so enabling it started nothing.
    ASSERT_EQ(mixer().voiceCount(), 1);
    const VoiceInfo v = mixer().voices()[0];
    EXPECT_TRUE(v.settings.loop);
    EXPECT_NEAR(v.settings.volume, 0.5f, 1e-6);
    EXPECT_EQ(v.settings.position, (Vec3{1, 2, 3}));
    fs::remove_all(root);
}

}  // namespace
}  // namespace hn
