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
#include "stb/stb_vorbis.h"
#pragma GCC diagnostic pop

namespace hn {

std::shared_ptr<const AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() > std::size_t(INT_MAX)) return fail("file too large");
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
    if (!v) return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(err) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        return fail("unsupported channel count " + std::to_string(info.channels));
    }
    if (info.sample_rate == 0) {
        stb_vorbis_close(v);
        return fail("bad sample rate");
    }
    std::vector<float> samples;
    // The length is a hint read from the last page; a truncated file simply decodes fewer frames.
    samples.reserve(std::size_t(stb_vorbis_stream_length_in_samples(v)) * std::size_t(info.channels));
    float chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk, 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk, chunk + frames * info.channels);
    }
    stb_vorbis_close(v);
    if (samples.empty()) return fail("Ogg Vorbis stream holds no audio");
    return std::make_shared<const AudioClip>(std::move(name), int(info.sample_rate), info.channels,
                                             std::move(samples));
}

}  // namespace hn
