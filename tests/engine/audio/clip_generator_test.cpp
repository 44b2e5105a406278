/*
 * Checks generated clips by measuring their samples: upward zero crossings stand for frequency,
 * the extremes and the root mean square for level, and single samples for the shape of an
 * envelope. The make functions are tested first, directly. generateClip, which builds the same
 * kinds of clip from a text recipe, is then compared with expected measurements and with
 * makeNoise, and finally given malformed recipes.
 */
#include "engine/audio/clip_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/audio/audio_test_util.h"

namespace hn {
namespace {

TEST(ClipGenerator, ToneHasItsFrequencyAndLengthForEveryWaveform) {
    struct Case {
        float hz, seconds;
        Waveform wave;
        int rate;
    };
    for (const Case& c : {Case{440, 1, Waveform::Sine, 44100}, Case{1000, 0.5f, Waveform::Square, 48000},
                          Case{55, 2, Waveform::Saw, 22050}, Case{3000, 0.25f, Waveform::Sine, 8000}}) {
        const auto clip = makeTone(c.hz, c.seconds, c.wave, {.sampleRate = c.rate});
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.rate);
        // A tone crosses zero upwards once per cycle, so 55 Hz over 2 s should give 110. The
        // margin of 1 is for the cycle cut off at an edge: a crossing needs a sample before it, so
        // one at the very first sample isn't counted.
        EXPECT_NEAR(test::risingCrossings(clip->samples()), c.hz * c.seconds, 1);
        const auto [lo, hi] = std::minmax_element(clip->samples().begin(), clip->samples().end());
        EXPECT_NEAR(*hi, 1.0f, 0.05f);
        EXPECT_NEAR(*lo, -1.0f, 0.05f);
    }
}

TEST(ClipGenerator, NoiseIsSeededAndFillsTheRange) {
    // The second argument is the seed: the same seed must repeat the samples exactly, and another
    // seed must not.
    const auto a = makeNoise(0.5f, 7), b = makeNoise(0.5f, 7), c = makeNoise(0.5f, 8);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    const auto [lo, hi] = std::minmax_element(a->samples().begin(), a->samples().end());
    EXPECT_GE(*lo, -1.0f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_LT(*lo, -0.99f);
    EXPECT_GT(*hi, 0.99f);
    EXPECT_NEAR(test::rms(a->samples()), 1.0 / std::sqrt(3.0), 0.01);  // uniform on [-1, 1]
}

TEST(ClipGenerator, SweepRisesFromStartToEndFrequency) {
    // The pitch climbs 600 Hz in one second, so the first tenth runs from 200 to 260 Hz, on
    // average 230 Hz for 0.1 s or 23 cycles. The last tenth runs from 740 to 800 Hz and gives 77.
    const auto clip = makeSweep(200, 800, 1);
    const std::size_t n = clip->frames();
    // Over the first and last tenth the frequency is about 230 and 770 Hz.
    EXPECT_NEAR(test::risingCrossings(clip->samples(), 1, 0, 0, n / 10), 23, 2);
    EXPECT_NEAR(test::risingCrossings(clip->samples(), 1, 0, n - n / 10, n), 77, 2);
    EXPECT_NEAR(test::risingCrossings(clip->samples()), 500, 2);  // the mean frequency over a second
}

TEST(ClipGenerator, EnvelopeRampsInAndOut) {
    GenOptions o;
    o.envelope = {0.1f, 0.2f};
    // At 1000 samples a second the 0.1 s attack covers samples 0 to 99 and the 0.2 s release the
    // last 200. Samples 50 and 900 are therefore halfway up and down, and 799 is the last one
    // checked at full level.
    o.sampleRate = 1000;
    const auto clip = makeTone(0, 1, Waveform::Square, o);  // 0 Hz square: constant 1 before the envelope
    const auto& s = clip->samples();
    ASSERT_EQ(s.size(), 1000u);
    EXPECT_FLOAT_EQ(s[0], 0);
    EXPECT_NEAR(s[50], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(s[100], 1);
    EXPECT_FLOAT_EQ(s[799], 1);
    EXPECT_NEAR(s[900], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(s[999], 0);
    // Applying one to an existing stereo clip fades both channels.
    const AudioClip stereo("st", 100, 2, std::vector<float>(200, 1.0f));
    // The 200 values are 100 stereo frames, one second at this rate. The attack takes 50 frames,
    // so values 50 and 51, both channels of frame 25, are at half level. A release of 0 leaves the
    // end untouched.
    const auto faded = applyEnvelope(stereo, {0.5f, 0});
    EXPECT_FLOAT_EQ(faded->samples()[0], 0);
    EXPECT_FLOAT_EQ(faded->samples()[1], 0);
    EXPECT_NEAR(faded->samples()[50], 0.5f, 0.01f);
    EXPECT_NEAR(faded->samples()[51], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(faded->samples()[199], 1);
}

TEST(ClipGenerator, RecipesBuildNamedClips) {
    struct Case {
        const char* recipe;
        double seconds;
        int crossings;  // -1: not checked
    };
    // Expected crossings are frequency times seconds, such as 440 * 0.5 = 220, and for the sweep
    // its mean of 500 Hz. Noise has no fixed count, and silence has 0 because it never goes below
    // zero.
    for (const Case& c : {Case{"gen:tone:440:0.5", 0.5, 220}, Case{"gen:tone:100:1:square", 1, 100},
                          Case{"gen:tone:100:1:saw:a=0.1:r=0.1", 1, 100}, Case{"gen:noise:2", 2, -1},
                          Case{"gen:noise:0.5:42:amp=0.25", 0.5, -1}, Case{"gen:sweep:200:800:1", 1, 500},
                          Case{"gen:silence:0.3", 0.3, 0}, Case{"gen:tone:440:0.5:rate=8000", 0.5, 220}}) {
        std::string error;
        const auto clip = generateClip(c.recipe, &error);
        ASSERT_TRUE(clip) << c.recipe << ": " << error;
        EXPECT_EQ(clip->name(), c.recipe);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3) << c.recipe;
        if (c.crossings >= 0) {
            EXPECT_NEAR(test::risingCrossings(clip->samples()), c.crossings, 1) << c.recipe;
        }
    }
    EXPECT_EQ(generateClip("gen:tone:440:0.5:rate=8000")->sampleRate(), 8000);
    EXPECT_EQ(generateClip("gen:noise:1:5")->samples(), makeNoise(1, 5)->samples());
    // The seed is left out here, so amp=0.25 directly follows the length and must still be read as
    // an option.
    const auto quiet = generateClip("gen:noise:1:amp=0.25");
    EXPECT_LE(*std::max_element(quiet->samples().begin(), quiet->samples().end()), 0.25f);
}

TEST(ClipGenerator, MalformedRecipesAreRejectedWithAReason) {
    // The list covers a wrong prefix, missing or surplus parts, unknown kinds and keys, and values
    // out of range. "nan" is worth its own entry: common number parsers accept it, and since every
    // ordered comparison with it is false, a simple range check can let it through.
    for (const char* recipe : {"tone:440:1",
                               "gen:",
                               "gen:tone",
                               "gen:tone:440",
                               "gen:tone:abc:1",
                               "gen:tone:440:0",
                               "gen:tone:440:-1",
                               "gen:tone:440:1:triangle",
                               "gen:tone:440:1:sine:extra",
                               "gen:noise",
                               "gen:noise:1:x",
                               "gen:sweep:200:800",
                               "gen:silence",
                               "gen:silence:1e9",
                               "gen:tone:440:1:amp=2",
                               "gen:tone:440:1:q=1",
                               "gen:tone:440:1:a=",
                               "gen:chirp:1",
                               "gen:tone:440:1:rate=10",
                               "gen:tone:nan:1"}) {
        std::string error;
        EXPECT_FALSE(generateClip(recipe, &error)) << recipe;
        // The reason has to quote the whole recipe, so that a message seen on its own tells which
        // name was at fault.
        EXPECT_NE(error.find(recipe), std::string::npos) << recipe << ": " << error;
    }
}

}  // namespace
}  // namespace hn
