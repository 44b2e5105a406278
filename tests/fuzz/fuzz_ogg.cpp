// An Ogg Vorbis file.

#include <cstdint>
#include <string>

#include "engine/audio/ogg_codec.h"

// Decodes the raw bytes as Ogg Vorbis and drops both clip and error text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string err;
    auto clip = hn::decodeOgg({data, size}, "fuzz", &err);
    (void)clip;
    return 0;
}
