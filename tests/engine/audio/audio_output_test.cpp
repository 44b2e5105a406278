#include "engine/backend/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/clip_generator.h"
#include "engine/audio/mixer.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hn {
namespace {

AudioOutput::Options quiet(std::vector<std::string>& warnings) {
    AudioOutput::Options o;
    o.warn = [&warnings](const std::string& w) { warnings.push_back(w); };
    return o;
}

TEST(AudioOutput, SwitchedOffByEnvironmentItStaysSilentAndKeepsTime) {
    const char* old = std::getenv("HN_AUDIO");
    const std::string saved = old ? old : "";
    setenv("HN_AUDIO", "off", 1);
    std::vector<std::string> warnings;
    Mixer mixer;
    const VoiceId v = mixer.play(makeTone(440, 1), {.loop = true});
    {
        AudioOutput out(mixer, quiet(warnings));
        EXPECT_FALSE(out.active());
        for (int i = 0; i < 30; ++i) out.pump(1.0 / 60);
        float buf[64];
        EXPECT_EQ(out.render(buf, 32), 0);
    }
    if (old)
        setenv("HN_AUDIO", saved.c_str(), 1);
    else
        unsetenv("HN_AUDIO");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("HN_AUDIO=off"), std::string::npos);
    EXPECT_NEAR(mixer.time(v), 0.5, 1e-9);  // the frames' time moved the silent mixer
}

TEST(AudioOutput, SystemDeviceOpensOrFallsBackToSilenceWithOneWarning) {
    std::vector<std::string> warnings;
    Mixer mixer;  // nothing plays: whichever way this goes, nobody hears it
    {
        AudioOutput out(mixer, quiet(warnings));
        for (int i = 0; i < 10; ++i) out.pump(1.0 / 60);
        EXPECT_EQ(warnings.size(), out.active() ? 0u : 1u);
    }
    // Either the stream pulled buffers or the silent fallback kept the clock with the frames.
    EXPECT_GT(mixer.clock(), 0.05);
}

class LoopbackOutput : public ::testing::Test {
protected:
    void SetUp() override {
        AudioOutput::Options o = quiet(warnings_);
        o.sampleRate = 48000;
        o.bufferFrames = 960;
        o.bufferCount = 3;
        out_ = std::make_unique<AudioOutput>(mixer_, o, AudioOutput::Device::Loopback);
        if (!out_->active())
            GTEST_SKIP() << "no OpenAL loopback device: " << (warnings_.empty() ? "" : warnings_[0]);
    }

    // Renders `buffers` queue buffers' worth through OpenAL, pumping like the frame loop does.
    std::vector<float> play(int buffers) {
        std::vector<float> all;
        std::vector<float> chunk(960 * 2);
        for (int i = 0; i < buffers; ++i) {
            out_->pump(0.02);
            EXPECT_EQ(out_->render(chunk.data(), 960), 960);
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }

    std::vector<std::string> warnings_;
    Mixer mixer_;
    std::unique_ptr<AudioOutput> out_;
};

TEST_F(LoopbackOutput, StreamsTheMixerThroughOpenAL) {
    mixer_.play(makeTone(500, 1, Waveform::Sine, {.sampleRate = 48000}),
                {.volume = 0.5f, .spatialBlend = 1, .position = {2, 0, 0}, .maxDistance = 100});
    // The buffers queued when the output opened were silent; look at the 0.4 s after them.
    const auto all = play(25);
    const std::vector<float> out(all.begin() + 5 * 960 * 2, all.end());
    EXPECT_NEAR(test::risingCrossings(out, 2, 1), 200, 2);
    EXPECT_NEAR(test::rms(out, 2, 1), 0.5 * (1 - 1.0 / 99) / std::sqrt(2.0), 0.01);
    EXPECT_LT(test::rms(out, 2, 0), 0.01);  // panned hard right by the mixer, passed through untouched
    // The mixer runs ahead of what was heard by the queued buffers, never behind.
    EXPECT_NEAR(mixer_.clock(), 0.5 + 3 * 0.02, 0.021);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(LoopbackOutput, SilenceWhenNothingPlaysAndAfterUnderrun) {
    for (float s : play(10)) ASSERT_EQ(s, 0);
    // Starve the source (render without pumping), then start a sound: pumping must restart playback.
    std::vector<float> chunk(960 * 2);
    for (int i = 0; i < 5; ++i) out_->render(chunk.data(), 960);
    mixer_.play(makeTone(500, 1, Waveform::Sine, {.sampleRate = 48000}), {.loop = true});
    const auto out = play(10);
    EXPECT_GT(test::rms(std::vector<float>(out.end() - 960 * 2, out.end()), 2, 0), 0.5);
}

}  // namespace
}  // namespace hn
