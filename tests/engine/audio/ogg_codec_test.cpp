#include "engine/audio/ogg_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace hn {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fixture() {
    std::ifstream in(std::string(HN_SOURCE_DIR) + "/tests/engine/audio/data/tone_440_880.ogg", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ogg page checksum: CRC-32, polynomial 0x04c11db7, no reflection, computed with the field zeroed.
void fixCrc(Bytes& b, std::size_t page, std::size_t length) {
    for (int i = 0; i < 4; ++i) b[page + 22 + i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < page + length; ++i) {
        crc ^= std::uint32_t(b[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[page + 22 + i] = std::uint8_t(crc >> (8 * i));
}

TEST(OggCodec, AStatedLengthIsNeverTrustedForMemory) {
    Bytes ogg = fixture();
    ASSERT_GT(ogg.size(), 1000u);
    std::string error;
    auto good = decodeOgg(ogg, "good", &error);
    ASSERT_TRUE(good) << error;

    // The last page claims about four billion samples; the stream itself holds a fraction of a second.
    std::size_t last = 0;
    for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') last = i;
    std::size_t length = 27 + ogg[last + 26];
    for (int s = 0; s < ogg[last + 26]; ++s) length += ogg[last + 27 + s];
    ASSERT_EQ(last + length, ogg.size());
    const std::uint8_t granule[8] = {0xF0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};  // 0xFFFFFFF0, little-endian
    std::copy(granule, granule + 8, ogg.begin() + long(last + 6));
    fixCrc(ogg, last, length);

    std::shared_ptr<const AudioClip> clip;
    ASSERT_NO_THROW(clip = decodeOgg(ogg, "lying", &error));
    if (clip) {
        EXPECT_LE(clip->frames(), good->frames() + 4096) << "decoded only what the pages hold";
    }
}

// Counts in the comment header that no packet can hold: the decoder would try to allocate them and, failing,
// walk a null table while it cleans up.
TEST(OggCodec, ADamagedCommentHeaderFailsToOpen) {
    const Bytes good = fixture();
    const std::uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto it = std::search(good.begin(), good.end(), std::begin(tag), std::end(tag));
    ASSERT_NE(it, good.end());
    const std::size_t vendorAt = std::size_t(it - good.begin()) + 7;
    const std::uint32_t vendor = good[vendorAt] | good[vendorAt + 1] << 8 | good[vendorAt + 2] << 16;
    const std::size_t countAt = vendorAt + 4 + vendor;
    auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    for (const Case& c : {Case{"vendor length", vendorAt, 0x7fffffffu}, Case{"comment count", countAt, 0x10000000u},
                          Case{"comment count", countAt, 0x7fffffffu}, Case{"first comment's length", countAt, 1u}}) {
        Bytes bad = good;
        put32(bad, c.at, c.value);
        if (c.value == 1u) put32(bad, countAt + 4, 0xfffffff0u);  // one comment, longer than the file
        std::string error;
        std::shared_ptr<const AudioClip> clip;
        ASSERT_NO_THROW(clip = decodeOgg(bad, "bad", &error)) << c.what;
        EXPECT_EQ(clip, nullptr) << c.what;
        EXPECT_EQ(error, "damaged comment header") << c.what;
    }
}

}  // namespace
}  // namespace hn
