// A WAV file, then what it decoded to written back and read again.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/wav_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string err;
    auto clip = hn::decodeWav({data, size}, "fuzz", &err);
    if (!clip) return 0;
    auto again = hn::decodeWav(hn::encodeWav(*clip), "again", &err);
    if (!again || again->frames() != clip->frames()) std::abort();
    return 0;
}
