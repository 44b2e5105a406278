// An image file as textures/*.png reads it.

#include <cstdint>
#include <string>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string err;
    auto t = hn::Texture::decode(data, size, err);
    if (t) (void)t->getPixel(t->width() - 1, t->height() - 1);
    return 0;
}
