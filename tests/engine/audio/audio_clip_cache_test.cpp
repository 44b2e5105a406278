/*
 * Runs AudioClipCache over a scratch sounds folder that the fixture fills with two good WAV files,
 * one damaged one and an Ogg stream before each test. A get call turns a name into a shared clip,
 * either from a file or from a "gen:" recipe. A failed get puts its reason in the caller's error
 * string, or hands it to the warning sink when no string was passed, so the tests count entries in
 * warnings_ to see which way a failure went.
 */
#include "engine/audio/audio_clip_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/clip_generator.h"
#include "engine/audio/wav_codec.h"

namespace hn {
namespace {

namespace fs = std::filesystem;

class AudioClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder, so tests running side by side don't delete
        // each other's files. Clearing it first drops leftovers from a run that ended before
        // TearDown.
        root_ =
            fs::temp_directory_path() /
            ("hn_clip_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sounds" / "doors");
        write("doors/creak.wav", encodeWav(*makeTone(300, 0.2f)));
        write("hum.wav", encodeWav(*makeTone(60, 0.1f)));
        // Six bytes that begin like a WAV but stop inside the header: the name is found and the
        // decoding fails, which is a different failure from a missing file.
        write("broken.wav", {'R', 'I', 'F', 'F', 1, 2});
        std::ifstream ogg(std::string(HN_SOURCE_DIR) + "/tests/engine/audio/data/tone_440_880.ogg",
                          std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(ogg)),
                                        std::istreambuf_iterator<char>());
        write("music.ogg", bytes);
        cache_.init(root_.string());
        cache_.setWarningSink([this](const std::string& w) { warnings_.push_back(w); });
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(root_ / "sounds" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path root_;
    AudioClipCache cache_;
    std::vector<std::string> warnings_;
};

TEST_F(AudioClipCacheTest, LoadsFilesByNameWithOrWithoutExtensionOnce) {
    const auto creak = cache_.get("doors/creak");
    ASSERT_TRUE(creak);
    EXPECT_EQ(creak->name(), "doors/creak");
    EXPECT_NEAR(creak->length(), 0.2, 1e-3);
    EXPECT_EQ(cache_.get("doors/creak"), creak);  // the same shared clip
    ASSERT_TRUE(cache_.get("hum.wav"));
    const auto music = cache_.get("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AudioClipCacheTest, GeneratorRecipesNeedNoFiles) {
    const auto tone = cache_.get("gen:tone:440:0.5");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name(), "gen:tone:440:0.5");
    EXPECT_EQ(cache_.get("gen:tone:440:0.5"), tone);
    EXPECT_TRUE(cache_.get("gen:sweep:200:800:1"));
    EXPECT_FALSE(cache_.get("gen:tone:loud"));
    EXPECT_EQ(warnings_.size(), 1u);
}

// Ogg streams and recipes are made when first used (a scene names far more sounds than it plays), and
// give exactly what making them at once gives; what is wrong with a name is still reported at load.
TEST_F(AudioClipCacheTest, OggAndRecipesAreMadeOnFirstUseAsIfMadeAtOnce) {
    const auto music = cache_.get("music");
    const auto tone = cache_.get("gen:tone:440:0.5:square:a=0.1");
    ASSERT_TRUE(music && tone);
    // This has to come before anything reads the clips' data, because reading it is what makes
    // them.
    EXPECT_FALSE(music->made());
    EXPECT_FALSE(tone->made());
    std::string why;
    const auto direct = AudioClip::load((root_ / "sounds" / "music.ogg").string(), "music", &why);
    ASSERT_TRUE(direct) << why;
    EXPECT_EQ(music->samples(), direct->samples());
    EXPECT_EQ(music->sampleRate(), direct->sampleRate());
    EXPECT_EQ(music->frames(), direct->frames());
    EXPECT_TRUE(music->made());
    const auto made = generateClip("gen:tone:440:0.5:square:a=0.1");
    EXPECT_EQ(tone->frames(), made->frames());
    EXPECT_EQ(tone->samples(), made->samples());
    // A recipe of zero length and a missing file each warn during get itself, although good clips
    // of these kinds put off their work.
    EXPECT_FALSE(cache_.get("gen:noise:0"));
    EXPECT_FALSE(cache_.get("missing"));
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(AudioClipCacheTest, FailuresAreRememberedAndWarnedOnceWhenNobodyAsks) {
    std::string error;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache_.get("missing", &error));
        EXPECT_NE(error.find("missing"), std::string::npos);
        EXPECT_FALSE(cache_.get("broken", &error));
        EXPECT_NE(error.find("RIFF"), std::string::npos);
    }
    EXPECT_TRUE(warnings_.empty());  // the caller took the reason
    for (int i = 0; i < 3; ++i) {
        // This path would lead back to the existing hum.wav, yet it is refused. Three rounds over
        // two bad names give two warnings, one for each name.
        EXPECT_FALSE(cache_.get("../sounds/hum"));
        EXPECT_FALSE(cache_.get(""));
    }
    EXPECT_EQ(warnings_.size(), 2u);
    // A clip added in code replaces a remembered failure.
    cache_.add("missing", makeSilence(0.1f));
    EXPECT_TRUE(cache_.get("missing"));
}

TEST_F(AudioClipCacheTest, NamesStayInsideTheSoundsFolder) {
    fs::create_directories(root_ / "sounds" / "folder.wav");
    const std::string outside = (root_ / "outside.wav").string();
    std::ofstream(outside, std::ios::binary) << std::string(reinterpret_cast<const char*>(encodeWav(*makeTone(60, 0.1f)).data()), 100);
    // Each name is paired with a piece of the reason expected for it. "./hum" is refused even
    // though it points at a real file.
    struct Case {
        std::string name;
        const char* error;
    } cases[] = {
        {outside, "absolute path"},
        {"doors/../../outside", "leaves the assets folder"},
        {"./hum", "leaves the assets folder"},
        {"doors/", "names a folder"},
        {"folder.wav", "not found"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(cache_.get(c.name, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(AudioClipCacheTest, ReleasesOnlyClipsNobodyHolds) {
    // The returned pointer keeps hum in use, while the result for creak is dropped at once, so
    // exactly one clip can be released.
    auto held = cache_.get("hum");
    cache_.get("doors/creak");
    EXPECT_EQ(cache_.releaseUnused(), 1u);
    EXPECT_TRUE(cache_.contains("hum"));
    EXPECT_FALSE(cache_.contains("doors/creak"));
    cache_.init(root_.string());
    EXPECT_EQ(cache_.size(), 0u);
    // held keeps the old clip alive, so the new one can't land at the same address and the
    // pointers must differ.
    EXPECT_NE(cache_.get("hum"), held);  // reloaded after init
}

}  // namespace
}  // namespace hn
