#include "engine/audio/ogg_codec.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

// Every block the decoder takes goes through these, so whatever a failure path of the decoder forgets to free
// is freed when the decode ends (its own allocator, whose arena mode mishandles sizes that wrap, is not used).
namespace {
thread_local std::unordered_set<void*>* g_vorbisBlocks = nullptr;
// A size past any real stream's needs is a damaged count (often a negative int made unsigned): refused as out of
// memory, which every caller in the decoder handles.
constexpr std::size_t kMaxBlock = std::size_t(1) << 30;
// Blocks come zeroed, and a pointer the decoder never got from us is not freed: on a failed open it frees
// every entry of a comment table it filled only in part.
void* vorbisMalloc(std::size_t n) {
    if (n > kMaxBlock) return nullptr;
    void* p = std::calloc(1, n);
    if (p && g_vorbisBlocks) g_vorbisBlocks->insert(p);
    return p;
}
void vorbisFree(void* p) {
    if (!p || (g_vorbisBlocks && g_vorbisBlocks->erase(p) == 0)) return;
    std::free(p);
}
// The decoder floors powers of a codebook's dimensions into an int; a damaged dimension overflows that cast.
// Its only calls of floor are there, and a value in range floors as before.
double clampedFloor(double x) {
    const double f = std::floor(x);
    if (!(f >= double(INT_MIN))) return double(INT_MIN);
    return f > double(INT_MAX) ? double(INT_MAX) : f;
}
void* vorbisRealloc(void* p, std::size_t n) {
    if (n > kMaxBlock) return nullptr;
    void* q = std::realloc(p, n);
    if (q && g_vorbisBlocks) {
        g_vorbisBlocks->erase(p);
        g_vorbisBlocks->insert(q);
    }
    return q;
}
}  // namespace

// The Debian stb package ships the whole decoder in this one header; this is its only translation unit.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <malloc.h>
#include <math.h>
#include <memory.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The decoder's asserts are internal consistency checks that a damaged stream can reach; a bad file must
// fail to decode, not abort the game.
#ifndef NDEBUG
#define NDEBUG
#define HN_UNDEF_NDEBUG
#endif
#define malloc(n) vorbisMalloc(n)
#define free(p) vorbisFree(p)
#define realloc(p, n) vorbisRealloc(p, n)
#define floor(x) clampedFloor(x)
#include "stb/stb_vorbis.h"
#undef floor
#undef malloc
#undef free
#undef realloc
#ifdef HN_UNDEF_NDEBUG
#undef NDEBUG
#undef HN_UNDEF_NDEBUG
#endif
#pragma GCC diagnostic pop

namespace hn {

namespace {

// The decoder trusts the comment header's counts: a count it cannot allocate leaves it walking a null
// table on the failed open's cleanup. The header (the second packet) is read here first, from the pages in
// file order whatever their serial numbers, as the decoder reads them, and every count must fit in the
// bytes the packet holds.
bool commentHeaderFits(std::span<const std::uint8_t> b) {
    std::vector<std::uint8_t> packet;
    int packetIndex = 0;
    std::size_t at = 0;
    bool complete = false;
    while (!complete && at + 27 <= b.size()) {
        if (b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S') return true;  // decoder says
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        std::size_t body = at + 27 + segments;
        for (std::size_t s = 0; s < segments && !complete; ++s) {
            const std::size_t len = b[at + 27 + s];
            if (packetIndex == 1) {
                const std::size_t end = std::min(body + len, b.size());
                packet.insert(packet.end(), b.begin() + long(std::min(body, end)), b.begin() + long(end));
            }
            body += len;
            if (len < 255 && ++packetIndex == 2) complete = true;
        }
        at = body;
    }
    if (packet.size() < 7 || packet[0] != 3) return true;  // not reached or not a comment header: decoder says
    std::size_t pos = 7;
    auto read32 = [&](std::uint64_t& v) {
        if (pos + 4 > packet.size()) return false;
        v = std::uint64_t(packet[pos]) | std::uint64_t(packet[pos + 1]) << 8 | std::uint64_t(packet[pos + 2]) << 16 |
            std::uint64_t(packet[pos + 3]) << 24;
        pos += 4;
        return true;
    };
    std::uint64_t vendor = 0, count = 0;
    if (!read32(vendor) || vendor > packet.size() - pos) return false;
    pos += std::size_t(vendor);
    if (!read32(count) || count > (packet.size() - pos) / 4) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t len = 0;
        if (!read32(len) || len > packet.size() - pos) return false;
        pos += std::size_t(len);
    }
    return true;
}

}  // namespace

std::shared_ptr<const AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() > std::size_t(INT_MAX)) return fail("file too large");
    if (!commentHeaderFits(bytes)) return fail("damaged comment header");
    std::unordered_set<void*> blocks;
    struct Release {
        std::unordered_set<void*>& blocks;
        ~Release() {
            for (void* p : blocks) std::free(p);
            g_vorbisBlocks = nullptr;
        }
    } release{blocks};
    g_vorbisBlocks = &blocks;
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
    if (!v) return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(err) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        return fail("unsupported channel count " + std::to_string(info.channels));
    }
    if (info.sample_rate == 0 || info.sample_rate > 768000) {
        stb_vorbis_close(v);
        return fail("bad sample rate " + std::to_string(info.sample_rate));
    }
    // The stated length (from the last page) is never trusted for an allocation: the clip grows as it
    // decodes, and stops being a clip past AudioClip::kMaxFrames.
    std::vector<float> samples;
    float chunk[4096];
    std::size_t frames = 0;
    for (;;) {
        const int n = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk, 4096);
        if (n <= 0) break;
        frames += std::size_t(n);
        if (frames > AudioClip::kMaxFrames) {
            stb_vorbis_close(v);
            return fail("Ogg Vorbis stream is longer than " + std::to_string(AudioClip::kMaxFrames) + " frames");
        }
        samples.insert(samples.end(), chunk, chunk + n * info.channels);
    }
    stb_vorbis_close(v);
    if (samples.empty()) return fail("Ogg Vorbis stream holds no audio");
    return std::make_shared<const AudioClip>(std::move(name), int(info.sample_rate), info.channels,
                                             std::move(samples));
}

}  // namespace hn
