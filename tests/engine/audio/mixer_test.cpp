/*
 * Drives Mixer through its public calls and checks voice times, gains, rendered samples and the
 * event log. The clips from dc hold one constant level at 1 kHz, so a frame lasts a millisecond
 * and expected values can be worked out by hand. Where only time matters the tests call advance;
 * where samples matter, render calls mix, which moves the same clock on by frames / rate seconds.
 * Each test builds its own mixers, so nothing carries over from one test to the next.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include "engine/audio/clip_generator.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hn {
namespace {

// One second of constant level at 1 kHz: easy to reason about in frames and seconds.
std::shared_ptr<const AudioClip> dc(float seconds = 1, float level = 0.5f, const char* name = "dc") {
    // The frame count is cut to a whole number, so a fraction of a millisecond in the length would
    // be lost.
    return std::make_shared<const AudioClip>(name, 1000, 1,
                                             std::vector<float>(std::size_t(seconds * 1000), level));
}

// Returns interleaved stereo: frame i has its left sample at 2 * i and its right at 2 * i + 1. A
// call also moves the playing voices and the clock on, so rendering halfway through a test changes
// the times read after it.
std::vector<float> render(Mixer& m, int frames, int rate) {
    std::vector<float> out(std::size_t(frames) * 2, 123.0f);  // garbage the mixer must overwrite
    m.mix(out.data(), frames, rate);
    return out;
}

TEST(Mixer, LoopingVoicesWrapWhileOthersEndWithTheirClip) {
    Mixer m;
    const VoiceId loop = m.play(dc(), {.loop = true});
    const VoiceId once = m.play(dc());
    const VoiceId shot = m.playOneShot(dc(), 1, {.loop = true});  // a one-shot never loops
    m.advance(0.6);
    EXPECT_TRUE(m.isPlaying(once));
    EXPECT_NEAR(m.time(once), 0.6, 1e-9);
    // The clock goes from 0.6 to 2.5 s in one step: the 1 s loop has wrapped twice and stands at
    // 0.5, while the other two voices ran out inside the step.
    m.advance(1.9);
    EXPECT_TRUE(m.isPlaying(loop));
    EXPECT_NEAR(m.time(loop), 0.5, 1e-9);
    EXPECT_FALSE(m.exists(once));
    EXPECT_FALSE(m.exists(shot));
    // The id of a voice that has ended reads as time 0, not as the clip's length.
    EXPECT_EQ(m.time(once), 0);
    EXPECT_EQ(m.voiceCount(), 1);
    // Both endings are logged at the moment the clip ran out, not at the end of the step.
    int ends = 0;
    for (const MixerEvent& e : m.events()) {
        if (e.kind != MixerEventKind::End) continue;
        ++ends;
        EXPECT_EQ(e.clipName(), "dc");
        // An event stamped with the start or the end of the long step would read 0.6 or 2.5 here.
        EXPECT_NEAR(e.time, 1.0, 1e-9);
    }
    EXPECT_EQ(ends, 2);
}

TEST(Mixer, PitchScalesPlaybackSpeedAndHeardFrequency) {
    const auto tone = makeTone(100, 1, Waveform::Sine, {.sampleRate = 8000});
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        // The 1 s clip takes 2 s of mixer time at pitch 0.5 and half a second at pitch 2.
        const double lasts = 1.0 / pitch;
        Mixer m;
        const VoiceId v = m.play(tone, {.pitch = pitch});
        m.advance(lasts * 0.98);
        EXPECT_TRUE(m.isPlaying(v));
        // Voice time counts seconds of the clip, not of the mixer: at pitch 2 the step is 0.49 s,
        // yet the voice stands at 0.98.
        EXPECT_NEAR(m.time(v), 0.98, 1e-6);
        m.advance(lasts * 0.04);
        EXPECT_FALSE(m.exists(v));
        EXPECT_NEAR(m.events().back().time, lasts, 1e-6);

        // Rendered: the tone is heard at pitch * 100 Hz and stops after 1 / pitch seconds.
        Mixer r;
        r.play(tone, {.pitch = pitch});
        const int rate = 8000, frames = int(rate * lasts);
        const auto out = render(r, frames + 400, rate);
        // The whole clip holds 100 cycles whatever the pitch; only the frames they are spread over
        // change, from 16000 at pitch 0.5 to 4000 at pitch 2.
        EXPECT_NEAR(test::risingCrossings(out, 2, 0, 0, std::size_t(frames)), 100, 2);
        // Only the frames before the clip's end are measured, because the 400 silent ones after it
        // would pull the average down.
        EXPECT_GT(test::rms(std::vector<float>(out.begin(), out.begin() + frames * 2), 2, 0), 0.6);
        // Two frames past the computed end are left unchecked as room for rounding; from there on
        // the output must be exactly zero.
        for (std::size_t i = std::size_t(frames + 2) * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    }
}

TEST(Mixer, PauseFreezesOneVoiceAndGlobalPauseFreezesAll) {
    Mixer m;
    const VoiceId a = m.play(dc(), {.loop = true});
    const VoiceId b = m.play(dc(), {.loop = true});
    m.advance(0.1);
    m.pause(a);
    EXPECT_FALSE(m.isPlaying(a));
    EXPECT_TRUE(m.isPaused(a));
    EXPECT_TRUE(m.exists(a));
    m.advance(0.2);
    EXPECT_NEAR(m.time(a), 0.1, 1e-9);
    EXPECT_NEAR(m.time(b), 0.3, 1e-9);
    // Both voices together would give 1.0. This also moves b and the clock on by 0.01 s, which the
    // later checks allow for by reading only a and by taking the clock afresh.
    const auto onlyB = render(m, 10, 1000);
    EXPECT_FLOAT_EQ(onlyB[0], 0.5f);  // b alone
    m.unpause(a);
    EXPECT_TRUE(m.isPlaying(a));
    m.advance(0.1);
    EXPECT_NEAR(m.time(a), 0.2, 1e-9);

    m.listener().paused = true;
    const double clock = m.clock();
    m.advance(0.5);
    for (float s : render(m, 100, 1000)) ASSERT_EQ(s, 0);
    EXPECT_NEAR(m.time(a), 0.2, 1e-9);
    EXPECT_TRUE(m.isPlaying(a));  // a global pause is not a voice pause
    // The clock runs on under a global pause, by 0.5 s from advance and 100 / 1000 s from render,
    // although no voice moves.
    EXPECT_NEAR(m.clock(), clock + 0.6, 1e-9);
    m.listener().paused = false;
    m.advance(0.1);
    EXPECT_NEAR(m.time(a), 0.3, 1e-9);
}

TEST(Mixer, SpatialVoicesFadeLinearlyBetweenMinAndMaxDistance) {
    struct Case {
        float distance, blend, level;
    };
    // Between 2 m and 12 m the level is 1 - (distance - 2) / 10, so 7 m gives 0.5 and 9.5 m gives
    // 0.25. The blend then mixes this with the undimmed level: 7 m at blend 0.5 gives 0.5 * 1 +
    // 0.5 * 0.5 = 0.75.
    for (const Case& c :
         {Case{0.5f, 1, 1}, Case{2, 1, 1}, Case{7, 1, 0.5f}, Case{9.5f, 1, 0.25f}, Case{12, 1, 0},
          Case{100, 1, 0}, Case{7, 0.5f, 0.75f}, Case{100, 0.5f, 0.5f}, Case{100, 0, 1}}) {
        Mixer m;
        // The listener stands away from the origin, so a distance measured from the world's origin
        // instead of from the listener would fail.
        m.listener().position = {3, 1, -2};
        const VoiceId v = m.play(dc(), {.volume = 0.8f,
                                        .spatialBlend = c.blend,
                                        .position = {3, 1, -2 + c.distance},
                                        .minDistance = 2,
                                        .maxDistance = 12});
        const StereoGain g = m.gain(v);  // straight ahead: no pan
        EXPECT_NEAR(g.left, 0.8f * c.level, 1e-5) << c.distance << " m, blend " << c.blend;
        EXPECT_NEAR(g.right, g.left, 1e-5);
    }
    Mixer m;
    m.listener().volume = 0.5f;
    EXPECT_NEAR(m.gain(m.play(dc(), {.volume = 0.5f})).left, 0.25f, 1e-6);
    EXPECT_EQ(m.gain(kNoVoice).left, 0);
}

TEST(Mixer, PansAlongTheListenersRightAxis) {
    struct Case {
        Vec3 forward, source;
        int side;  // -1 left louder, 0 equal, 1 right louder
    };
    // Facing +z puts the right axis on +x; facing +x turns it to -z, so a source at +z is then on
    // the left. Sources straight ahead and straight behind are both centred.
    for (const Case& c :
         {Case{{0, 0, 1}, {5, 0, 0}, 1}, Case{{0, 0, 1}, {-5, 0, 0}, -1}, Case{{0, 0, 1}, {0, 0, 5}, 0},
          Case{{0, 0, 1}, {0, 0, -5}, 0}, Case{{1, 0, 0}, {5, 0, 0}, 0}, Case{{1, 0, 0}, {0, 0, 5}, -1},
          Case{{1, 0, 0}, {0, 0, -5}, 1}}) {
        Mixer m;
        m.listener().forward = c.forward;
        const VoiceId v = m.play(dc(), {.spatialBlend = 1, .position = c.source, .maxDistance = 100});
        const StereoGain g = m.gain(v);
        const float level = 1 - 4.0f / 99;  // 5 m with min 1, max 100
        SCOPED_TRACE(::testing::Message() << "forward " << c.forward.x << "," << c.forward.z << " source "
                                          << c.source.x << "," << c.source.z);
        // Panning takes level only from the far side: a centred source keeps the full distance
        // level, about 0.96, in both channels, and so does the near channel of a source at the
        // side.
        if (c.side == 0) {
            EXPECT_NEAR(g.left, level, 1e-4);
            EXPECT_NEAR(g.right, level, 1e-4);
        } else {
            const float near = c.side > 0 ? g.right : g.left, far = c.side > 0 ? g.left : g.right;
            EXPECT_NEAR(near, level, 1e-4);
            EXPECT_NEAR(far, 0, 1e-4);  // fully to one side
        }
    }
    // Rendered: a half-blended voice on the right is louder on the right; a 2D voice is not panned.
    Mixer m;
    m.play(makeTone(200, 0.1f), {.spatialBlend = 0.5f, .position = {1, 0, 0}});
    // 2000 frames at 44100 Hz are about 45 ms, well inside the 0.1 s tone, so no silence after its
    // end enters the measurement.
    const auto out = render(m, 2000, 44100);
    // Half the blend pans half as far: the left gain falls to cos(pi/4), about 0.707, instead of
    // to 0, while the right stays at 1.
    EXPECT_NEAR(test::rms(out, 2, 1) / test::rms(out, 2, 0), std::sqrt(2.0), 0.01);  // half way: cos(pi/4)
    // Makes sure that the ratio above was not taken between two nearly silent channels.
    EXPECT_GT(test::rms(out, 2, 0), 0.1);
    Mixer flat;
    flat.play(makeTone(200, 0.1f), {.spatialBlend = 0, .position = {1, 0, 0}});
    const auto out2 = render(flat, 2000, 44100);
    EXPECT_NEAR(test::rms(out2, 2, 0), test::rms(out2, 2, 1), 1e-6);
}

// Silence has to be written, not just left alone, since render hands over a buffer full of 123. It
// is asked for with no voice, with a paused one and with one at zero volume.
TEST(Mixer, MixWritesSilenceWhenNothingPlays) {
    Mixer m;
    for (float s : render(m, 256, 48000)) ASSERT_EQ(s, 0);
    const VoiceId v = m.play(dc());
    m.pause(v);
    for (float s : render(m, 256, 48000)) ASSERT_EQ(s, 0);
    m.stop(v);
    m.play(dc(), {.volume = 0});
    for (float s : render(m, 256, 48000)) ASSERT_EQ(s, 0);
}

TEST(Mixer, MixRendersClipsAtTheirLevelsAndKeepsStereoApart) {
    Mixer m;
    m.listener().volume = 0.5f;
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(float(i) / 100);
    m.play(std::make_shared<const AudioClip>("ramp", 1000, 1, ramp), {.volume = 0.5f});
    m.play(std::make_shared<const AudioClip>("lr", 1000, 2, std::vector<float>{0.4f, -0.4f, 0.4f, -0.4f}),
           {.loop = true});
    // The output rate equals the clips' rate, so each output frame falls on one source frame and
    // the samples can be compared directly.
    const auto out = render(m, 100, 1000);
    for (int i = 0; i < 100; ++i) {
        // Voice and listener volume multiply: the ramp gets 0.5 * 0.5 = 0.25 and the stereo clip
        // 0.4 * 0.5 = 0.2. At i = 50 this gives 0.325 on the left and -0.075 on the right.
        ASSERT_NEAR(out[2 * i], 0.25f * ramp[i] + 0.2f, 1e-6) << i;
        ASSERT_NEAR(out[2 * i + 1], 0.25f * ramp[i] - 0.2f, 1e-6) << i;
    }
    // Loud sums are clamped rather than wrapped.
    Mixer loud;
    // Four voices at 0.9 add up to 3.6, far beyond full scale.
    for (int i = 0; i < 4; ++i) loud.play(dc(1, 0.9f));
    for (float s : render(loud, 10, 1000)) EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(Mixer, MixAdvancesExactlyLikeAdvance) {
    const auto tone = makeTone(300, 0.5f, Waveform::Sine, {.sampleRate = 22050});
    Mixer mixed, stepped;
    const VoiceSettings s{.pitch = 1.3f};
    const VoiceId a = mixed.play(tone, s), b = stepped.play(tone, s);
    std::vector<float> buf(441 * 2);
    for (int i = 0; i < 20; ++i) {
        // 441 frames at 44100 Hz are exactly the 0.01 s that the other mixer is stepped by. Each
        // output frame covers 1.3 * 22050 / 44100 = 0.65 source frames, so position errors from
        // rounding would pile up here.
        mixed.mix(buf.data(), 441, 44100);
        stepped.advance(0.01);
        ASSERT_NEAR(mixed.time(a), stepped.time(b), 1e-9) << i;
    }
    // Carries both from 0.2 to 0.4 s, past the tone's end at about 0.385 s.
    for (int i = 0; i < 20; ++i) mixed.mix(buf.data(), 441, 44100), stepped.advance(0.01);
    EXPECT_FALSE(mixed.exists(a));
    EXPECT_FALSE(stepped.exists(b));
    EXPECT_NEAR(mixed.events().back().time, stepped.events().back().time, 1e-9);
    EXPECT_NEAR(mixed.events().back().time, 0.5 / 1.3, 1e-6);
}

TEST(Mixer, TimeIsSettableAndClampedOrWrapped) {
    Mixer m;
    const VoiceId once = m.play(dc(), {}, 0.25);
    const VoiceId loop = m.play(dc(), {.loop = true});
    EXPECT_NEAR(m.time(once), 0.25, 1e-9);
    // A looping voice wraps the time it is given: 2.75 s into a 1 s clip is 0.75.
    m.setTime(loop, 2.75);
    EXPECT_NEAR(m.time(loop), 0.75, 1e-9);
    m.setTime(once, -1);
    EXPECT_EQ(m.time(once), 0);
    m.setTime(once, 5);
    EXPECT_NEAR(m.time(once), 1.0, 1e-9);
    // A step of zero length is enough to end a voice that stands at its clip's end; setTime alone
    // leaves it in place.
    m.advance(0);
    EXPECT_FALSE(m.exists(once));  // set to its end: done at the next step
}

TEST(Mixer, StaleIdsNeverReachANewerVoice) {
    // With room for a single voice the second play has to take the place of the first, so only the
    // id can tell them apart.
    Mixer m(1);
    const VoiceId first = m.play(dc(), {.loop = true});
    m.stop(first);
    const VoiceId second = m.play(dc(), {.loop = true});
    ASSERT_NE(second, kNoVoice);
    EXPECT_NE(first, second);
    m.stop(first);
    m.pause(first);
    m.setTime(first, 0.5);
    EXPECT_FALSE(m.configure(first, {.volume = 0}));
    EXPECT_TRUE(m.isPlaying(second));
    EXPECT_EQ(m.time(second), 0);
    EXPECT_EQ(m.settings(second)->volume, 1);
    EXPECT_EQ(m.settings(first), nullptr);
}

TEST(Mixer, FullMixerTakesTheOldestOneShotOrRefuses) {
    Mixer m(3);
    const VoiceId ambience = m.play(dc(1, 0.5f, "ambience"), {.loop = true});
    const VoiceId step1 = m.playOneShot(dc(1, 0.5f, "step1"));
    const VoiceId step2 = m.playOneShot(dc(1, 0.5f, "step2"));
    // The mixer is full here. The ambience is the oldest voice but no one-shot, so step1 has to
    // make way.
    const VoiceId step3 = m.playOneShot(dc(1, 0.5f, "step3"));
    ASSERT_NE(step3, kNoVoice);
    EXPECT_TRUE(m.isPlaying(ambience));
    EXPECT_FALSE(m.exists(step1));
    EXPECT_TRUE(m.isPlaying(step2));
    const auto log = m.events();
    ASSERT_GE(log.size(), 2u);
    // The Stop of the voice that made way is logged just before the Play of the one that replaced
    // it, hence the second entry from the end.
    EXPECT_EQ(log[log.size() - 2].kind, MixerEventKind::Stop);
    EXPECT_EQ(log[log.size() - 2].clipName(), "step1");

    Mixer loops(2);
    loops.play(dc(), {.loop = true});
    loops.play(dc(), {.loop = true});
    // Both voices are plain plays, so there is no one-shot to take and the new sound is refused
    // and counted.
    EXPECT_EQ(loops.playOneShot(dc()), kNoVoice);
    EXPECT_EQ(loops.droppedPlays(), 1u);
    EXPECT_EQ(loops.play(nullptr), kNoVoice);
}

TEST(Mixer, EventLogIsBoundedOrderedAndStamped) {
    // Room for 8 voices but only 4 log entries, so the six events below push out the two of "a".
    Mixer m(8, 4);
    for (int i = 0; i < 3; ++i) {
        const VoiceId v = m.play(dc(1, 0.5f, i == 0 ? "a" : i == 1 ? "b" : "c"));
        m.advance(0.25);
        m.stop(v);
    }
    EXPECT_EQ(m.eventTotal(), 6u);
    const auto log = m.events();
    ASSERT_EQ(log.size(), 4u);
    const char* names[] = {"b", "b", "c", "c"};
    const MixerEventKind kinds[] = {MixerEventKind::Play, MixerEventKind::Stop, MixerEventKind::Play,
                                    MixerEventKind::Stop};
    // Each clip plays for 0.25 s and the next starts at the moment it stops, so the Stop of "b"
    // and the Play of "c" share the time 0.5 and only their order separates them.
    const double times[] = {0.25, 0.5, 0.5, 0.75};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].clipName(), names[i]) << i;
        EXPECT_EQ(log[i].kind, kinds[i]) << i;
        EXPECT_NEAR(log[i].time, times[i], 1e-9) << i;
    }
    const auto voices = m.voices();
    EXPECT_TRUE(voices.empty());
    const VoiceId v = m.playOneShot(dc(1, 0.5f, "shot"), 0.5f, {.volume = 0.8f});
    ASSERT_EQ(m.voices().size(), 1u);
    const VoiceInfo info = m.voices()[0];
    EXPECT_EQ(info.id, v);
    EXPECT_EQ(info.clip, "shot");
    EXPECT_TRUE(info.oneShot);
    // The one-shot's scale is folded into the stored volume: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(info.settings.volume, 0.4f, 1e-6);
    EXPECT_NEAR(info.length, 1.0, 1e-9);
    m.clearEvents();
    EXPECT_TRUE(m.events().empty());
    // Clearing empties the log but not the running total: six earlier events plus the Play of
    // "shot".
    EXPECT_EQ(m.eventTotal(), 7u);
}

}  // namespace
}  // namespace hn
