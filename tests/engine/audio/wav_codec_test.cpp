/*
 * Checks the WAV and OGG decoders with clips encoded in memory, byte streams built by hand and
 * fixture files. Good WAV data goes through encodeWav and back through decodeWav; bad data comes
 * from cutting or patching such a file, or from joining pieces made by fmtBody, chunk and riff. A
 * decoder reports failure by a null clip and a message in the caller's string. The patches rely on
 * the layout encodeWav gives 16-bit files: RIFF size at byte 4, fmt size at 16, data chunk at 36
 * and its size at 40.
 */
#include "engine/audio/wav_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/clip_generator.h"
#include "engine/audio/ogg_codec.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hn {
namespace {

std::string fixture(const char* name) {
    return std::string(HN_SOURCE_DIR) + "/tests/engine/audio/data/" + name;
}

// Overwrites four bytes in RIFF's little-endian order: 0x12345678 is stored as 78 56 34 12. The
// vector must already reach at + 4, as nothing here checks or grows it.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A stereo clip whose channels differ, with values reaching both ends of the range.
std::shared_ptr<const AudioClip> stereoRamp() {
    std::vector<float> s;
    // 101 steps include both ends: the left channel runs from -1 through 0 at i = 50 to 1, while
    // the right runs from 0.5 to -0.5. Swapped channels or a lost sign would therefore show.
    for (int i = 0; i < 101; ++i) {
        const float v = -1.0f + 2.0f * float(i) / 100.0f;
        s.push_back(v);
        s.push_back(-v * 0.5f);
    }
    return std::make_shared<const AudioClip>("ramp", 22050, 2, std::move(s));
}

struct EncodingCase {
    WavEncoding encoding;
    float tolerance;  // one quantisation step
    // Used as the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
};

class WavRoundTrip : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(WavRoundTrip, PreservesRateChannelsAndSamples) {
    const auto [encoding, tolerance, label] = GetParam();
    for (const auto& original : {stereoRamp(), makeTone(440, 0.01f, Waveform::Saw, {.sampleRate = 11025})}) {
        const std::vector<std::uint8_t> bytes = encodeWav(*original, encoding);
        std::string error;
        const auto clip = decodeWav(bytes, "copy", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "copy");
        EXPECT_EQ(clip->sampleRate(), original->sampleRate());
        EXPECT_EQ(clip->channels(), original->channels());
        // Has to stop the test on a mismatch, because the loop below indexes the original's
        // samples by the size of the copy.
        ASSERT_EQ(clip->frames(), original->frames());
        EXPECT_DOUBLE_EQ(clip->length(), original->length());
        for (std::size_t i = 0; i < clip->samples().size(); ++i)
            ASSERT_NEAR(clip->samples()[i], original->samples()[i], tolerance) << "sample " << i;
    }
}

// The integer formats may be off by one step. Pcm32 is allowed 1e-7 rather than its own step of
// about 5e-10, because the clip's samples are floats, spaced about 6e-8 apart just below 1. Both
// float formats must return the exact value, since a double holds every float without loss.
INSTANTIATE_TEST_SUITE_P(Encodings, WavRoundTrip,
                         ::testing::Values(EncodingCase{WavEncoding::Pcm8, 1.0f / 127, "Pcm8"},
                                           EncodingCase{WavEncoding::Pcm16, 1.0f / 32767, "Pcm16"},
                                           EncodingCase{WavEncoding::Pcm24, 1.0f / 8388607, "Pcm24"},
                                           EncodingCase{WavEncoding::Pcm32, 1e-7f, "Pcm32"},
                                           EncodingCase{WavEncoding::Float32, 0.0f, "Float32"},
                                           EncodingCase{WavEncoding::Float64, 0.0f, "Float64"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavCodec, ReadsExtensibleFileFromAnotherWriter) {
    // Written by SoX: WAVE_FORMAT_EXTENSIBLE, 24-bit, with a fact chunk before the data.
    std::string error;
    const auto clip = AudioClip::load(fixture("tone_1k_left_24bit.wav"), "sox", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 800u);
    EXPECT_NEAR(test::risingCrossings(clip->samples(), 2, 0), 100, 1);  // 1 kHz for 0.1 s
    // A sine with a peak of 0.5 has an rms of about 0.354, so this checks the scaling of 24-bit
    // samples. The silent right channel checked next shows that the channels were not mixed.
    EXPECT_NEAR(test::rms(clip->samples(), 2, 0), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_LT(test::rms(clip->samples(), 2, 1), 1e-4);
}

using Bytes = std::vector<std::uint8_t>;

void append32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// Only the low 16 bits are kept, low byte first: 0xFFFE becomes FE FF.
void append16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Exactly four characters of the tag are read, so "fmt " needs its trailing space. The size field
// counts the body alone, without the 8 header bytes or the padding.
Bytes chunk(const char* tag, const Bytes& body) {
    Bytes b(tag, tag + 4);
    append32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets: a 3-byte body takes 12 bytes in the file, although its
    // size field says 3.
    if (body.size() & 1) b.push_back(0);
    return b;
}
Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    // The size can be filled in only once all chunks are in place. It leaves out the RIFF tag and
    // the field itself, so a file without chunks says 4.
    put32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}
// Builds the plain 16-byte form and does not check that the values agree, so a case can ask for a
// contradictory header. Without the extension fields, format 0xFFFE makes an extensible header
// that is too short.
Bytes fmtBody(int format, int channels, int rate, int blockAlign, int bits) {
    Bytes b;
    append16(b, std::uint32_t(format));
    append16(b, std::uint32_t(channels));
    append32(b, std::uint32_t(rate));
    append32(b, std::uint32_t(rate * blockAlign));
    append16(b, std::uint32_t(blockAlign));
    append16(b, std::uint32_t(bits));
    return b;
}

TEST(WavCodec, RejectsTruncatedAndLyingFiles) {
    const Bytes good = encodeWav(*makeTone(440, 0.05f), WavEncoding::Pcm16);
    // The uncut file has to decode first, or its damaged copies might be refused for some
    // unrelated reason.
    ASSERT_TRUE(decodeWav(good, "good"));
    const Bytes pcm(64, 0);
    const Bytes fmt16 = fmtBody(1, 1, 8000, 2, 16);
    // The copy keeps the RIFF size of the whole file, so the stated size then reaches beyond the
    // bytes that are left.
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    // Works on a copy, so one case's damage does not reach the next.
    auto patched = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        put32(b, at, v);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;  // part of the expected message
    };
    // The hand-built cases stay consistent apart from the point under test. Three channels come
    // with a block align of 3 * 2 = 6, so only the channel count is wrong, whereas a block align
    // of 3 contradicts one 16-bit channel, which needs 2.
    const Case cases[] = {
        {"cut inside the data", cut(good.size() - 100), "RIFF size"},
        {"cut inside the fmt chunk", cut(30), "RIFF size"},
        {"RIFF size beyond the file", patched(4, std::uint32_t(good.size())), "RIFF size"},
        {"data size beyond the RIFF", patched(40, 0x7FFFFFF0u), "'data' runs past"},
        {"fmt size beyond the RIFF", patched(16, 0xFFFFFFF0u), "'fmt ' runs past"},
        {"header only", riff({}), "no fmt"},
        {"partial chunk header", riff({Bytes{'f', 'm'}}),
         "truncated chunk header"},
        {"no data chunk", riff({chunk("fmt ", fmt16)}), "no data"},
        {"no fmt chunk", riff({chunk("data", pcm)}), "no fmt"},
        {"fmt too small", riff({chunk("fmt ", Bytes(fmt16.begin(), fmt16.begin() + 14)), chunk("data", pcm)}),
         "fmt chunk too small"},
        {"three channels", riff({chunk("fmt ", fmtBody(1, 3, 8000, 6, 16)), chunk("data", pcm)}), "channel"},
        {"block align disagrees", riff({chunk("fmt ", fmtBody(1, 1, 8000, 3, 16)), chunk("data", pcm)}),
         "block align"},
        {"12-bit integers", riff({chunk("fmt ", fmtBody(1, 1, 8000, 2, 12)), chunk("data", pcm)}), "bit depth"},
        {"16-bit float", riff({chunk("fmt ", fmtBody(3, 1, 8000, 2, 16)), chunk("data", pcm)}), "bit depth"},
        {"ADPCM", riff({chunk("fmt ", fmtBody(2, 1, 8000, 2, 16)), chunk("data", pcm)}), "sample format"},
        {"zero sample rate", riff({chunk("fmt ", fmtBody(1, 1, 0, 2, 16)), chunk("data", pcm)}), "sample rate"},
        {"short extensible fmt", riff({chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 2, 16)), chunk("data", pcm)}),
         "extensible"},
        {"not WAVE", [&] { Bytes b = good; std::memcpy(&b[8], "AVI ", 4); return b; }(), "RIFF/WAVE"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeWav(c.bytes, "bad", &error)) << c.what;
        // A null clip alone would not show which check refused the file; the message ties the
        // refusal to the damage named in the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavCodec, DropsPartialLastFrameAndSkipsUnknownChunks) {
    auto bytes = encodeWav(*stereoRamp(), WavEncoding::Pcm16);
    // Insert an odd-sized unknown chunk (with its pad byte) before the data.
    const std::vector<std::uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the data chunk starts: 12 bytes of RIFF header, 8 of fmt header and 16 of
    // fmt body. The 12 inserted bytes move it to 48.
    bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
    // Append three bytes of a frame that never finishes: an odd data size, so a pad byte follows.
    const std::size_t dataAt = 36 + extra.size();
    // A 16-bit stereo frame takes 4 bytes, so 407 bytes hold 101 whole frames and 3 bytes left
    // over.
    const std::uint32_t dataSize = 101 * 4 + 3;
    // The bytes can go at the end of the file because the data chunk is the last one.
    bytes.insert(bytes.end(), {0x11, 0x22, 0x33});
    for (int i = 0; i < 4; ++i) bytes[dataAt + 4 + std::size_t(i)] = std::uint8_t(dataSize >> (8 * i));
    bytes.push_back(0);  // the pad byte
    // Computed after the last insertion, since the RIFF size has to cover the extra chunk, the
    // partial frame and the pad byte.
    const std::uint32_t riff = std::uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + std::size_t(i)] = std::uint8_t(riff >> (8 * i));
    std::string error;
    const auto clip = decodeWav(bytes, "x", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frames(), 101u);
}

TEST(WavCodec, AcceptsAShortRiffSizeWhenTheDataChunkIsWhole) {
    const auto bytes = encodeWav(*stereoRamp(), WavEncoding::Pcm16);
    // The sizes end the RIFF right after the WAVE tag, inside the fmt chunk (at byte 28) and 12
    // bytes before the end of the data. A size that is too small is accepted, unlike one that
    // reaches beyond the file.
    for (std::uint32_t riff : {4u, 20u, std::uint32_t(bytes.size() - 20)}) {
        auto b = bytes;
        for (int i = 0; i < 4; ++i) b[4 + std::size_t(i)] = std::uint8_t(riff >> (8 * i));
        // The trailer claims a size of 0x7FFFFFFF, so a decoder that went on past the data chunk
        // would run into an impossible length.
        b.insert(b.end(), {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0x7F});  // a trailer that is never read
        std::string error;
        const auto clip = decodeWav(b, "short", &error);
        ASSERT_TRUE(clip) << riff << ": " << error;
        EXPECT_EQ(clip->frames(), 101u) << riff;
    }
}

TEST(OggCodec, DecodesStereoVorbis) {
    std::string error;
    const auto clip = AudioClip::load(fixture("tone_440_880.ogg"), "", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), fixture("tone_440_880.ogg"));
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    // Half a second of 440 Hz has 220 rising crossings and of 880 Hz has 440, so swapped channels
    // would fail both checks.
    EXPECT_NEAR(test::risingCrossings(clip->samples(), 2, 0), 220, 2);
    EXPECT_NEAR(test::risingCrossings(clip->samples(), 2, 1), 440, 2);
}

TEST(OggCodec, RejectsDamagedStreams) {
    std::ifstream in(fixture("tone_440_880.ogg"), std::ios::binary);
    const Bytes ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened reads as an empty vector, and the iterator arithmetic below
    // would then leave its bounds.
    ASSERT_GT(ogg.size(), 1000u);
    std::string error;
    EXPECT_FALSE(decodeOgg(Bytes(ogg.begin(), ogg.begin() + 200), "cut", &error));  // inside the headers
    EXPECT_FALSE(error.empty());
    Bytes scrambled = ogg;
    // The first 40 bytes stay as they were, including the OggS mark at the start, so the bytes
    // still look like an Ogg stream and the damage lies further in.
    for (std::size_t i = 40; i < 300; ++i) scrambled[i] ^= 0x5A;
    EXPECT_FALSE(AudioClip::decode(scrambled, "scrambled", &error));
    // These bytes begin like an MP3 file with an ID3 tag, and the message must say that the format
    // is not supported.
    EXPECT_FALSE(AudioClip::decode(Bytes{'I', 'D', '3', 4, 0, 0}, "mp3", &error));
    EXPECT_NE(error.find("not a WAV or OGG"), std::string::npos);
    EXPECT_FALSE(AudioClip::load(fixture("missing.ogg"), "", &error));
    // A file that cannot be read is reported with its path in the message.
    EXPECT_NE(error.find("missing.ogg"), std::string::npos);
}

}  // namespace
}  // namespace hn
