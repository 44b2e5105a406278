#include "engine/audio/ogg_codec.h"

#include <climits>
#include <vector>

// The Debian stb package ships the whole decoder in this one header; this is its only translation unit.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The decoder's asserts are internal consistency checks that a damaged stream can reach; a bad file must
// fail to decode, not abort the game.
#ifndef NDEBUG
#define NDEBUG
#define HN_UNDEF_NDEBUG
#endif
#include "stb/stb_vorbis.h"
#ifdef HN_UNDEF_NDEBUG
#undef NDEBUG
#undef HN_UNDEF_NDEBUG
#endif
#pragma GCC diagnostic pop

namespace hn {

std::shared_ptr<const AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() > std::size_t(INT_MAX)) return fail("file too large");
    // Every allocation of the decoder (setup and per-packet scratch) comes from one arena of ours, so
    // nothing leaks on any of its failure paths and no scratch lands on the stack. Grown until the stream's
    // tables fit, up to a bound.
    constexpr std::size_t kFirstArena = std::size_t(256) << 10, kMaxArena = std::size_t(64) << 20;
    std::vector<char> arena;
    stb_vorbis* v = nullptr;
    int err = 0;
    for (std::size_t size = kFirstArena; size <= kMaxArena; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
        v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, &alloc);
        if (v || err != VORBIS_outofmem) break;
    }
    if (!v) {
        if (err == VORBIS_outofmem) return fail("Ogg Vorbis stream needs more than 64 MB of decoder tables");
        return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(err) + ")");
    }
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
