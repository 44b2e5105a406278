/*
 * Makes textures from asset names and keeps them as rows of 8-bit RGBA pixels in memory.
 * Texture::load picks the route by prefix: "gen:" names are built by generate, "rt:" names resolve
 * to render textures, and other names are files read whole and passed to decode. decode checks PNG
 * chunk lengths and then the stated image size before stb_image unpacks anything. Failures return
 * null with a message in err.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

#include "engine/render/render_resources.h"
#include "engine/render/render_texture.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

// stb_image is compiled here, with internal linkage so it cannot clash with another copy in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
// Larger images are refused before any pixel memory is taken (a header can claim anything).
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace hn {

namespace {

// Clamping first keeps the cast in range, and rounding makes 0.5 become 128 rather than 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool parseColor(const std::string& text, Color& out, std::string& err) {
    LoadContext ctx("texture");
    // Wrapping the text as a JSON string lets the shared colour codec parse it.
    return Codec<Color>::read(json(text), out, ctx, err);
}

// A PNG's chunks must lie inside the file: the decoder sizes its buffers from each chunk's stated length
// before reading it, so a lying header would take gigabytes. Other formats pass through.
bool pngChunksFit(const uint8_t* b, size_t size, std::string& err) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || !std::equal(sig, sig + 8, b)) return true;
    for (size_t pos = 8; pos + 8 <= size;) {
        const uint64_t len = (uint64_t(b[pos]) << 24) | (uint64_t(b[pos + 1]) << 16) | (uint64_t(b[pos + 2]) << 8) | b[pos + 3];
        // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum,
        // hence the 12. A 13-byte header chunk at 8 puts the next one at 33. The sum is 64-bit, so
        // a huge length cannot wrap past the test.
        if (len + 12 > size - pos) {
            err = "PNG chunk '" + std::string(reinterpret_cast<const char*>(b + pos + 4), 4) + "' runs past the end of the file";
            return false;
        }
        // Bytes after the end chunk are not image chunks, so they are not checked.
        if (std::equal(b + pos + 4, b + pos + 8, reinterpret_cast<const uint8_t*>("IEND"))) break;
        pos += 12 + size_t(len);
    }
    return true;
}

std::shared_ptr<Texture> solid(Color c) {
    auto t = std::make_shared<Texture>(4, 4, c);
    t->setFilterMode(TextureFilter::Nearest);
    return t;
}

}  // namespace

Texture::Texture(int width, int height, Color fill) { reinitialize(width, height, fill); }

Texture::~Texture() { RenderResources::release(data_.id); }

// Calls touch() only when the value differs, so setting the same filter again leaves the data
// unmarked; the wrap and mipmap setters do the same.
void Texture::setFilterMode(TextureFilter f) {
    if (data_.filter != f) data_.touch();
    data_.filter = f;
}
void Texture::setWrapMode(TextureWrap w) {
    if (data_.wrap != w) data_.touch();
    data_.wrap = w;
}
void Texture::setMipmaps(bool m) {
    if (data_.mipmaps != m) data_.touch();
    data_.mipmaps = m;
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= data_.width || y >= data_.height || data_.pixels.empty())
        return Color::clear();
    // Four bytes per pixel, row by row: in a texture 64 wide, pixel (3, 2) is number 131 and
    // starts at byte 524.
    const uint8_t* p =
        &data_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(data_.width) + static_cast<size_t>(x)) *
                      4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Points outside the texture are ignored. Only the bytes change; unlike reinitialize, this does
// not call touch().
void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= data_.width || y >= data_.height || data_.pixels.empty()) return;
    uint8_t* p =
        &data_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(data_.width) + static_cast<size_t>(x)) *
                      4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

void Texture::reinitialize(int width, int height, Color fill) {
    // Negative sizes become 0, which leaves no pixels; getPixel then returns clear and setPixel
    // does nothing.
    data_.width = std::max(width, 0);
    data_.height = std::max(height, 0);
    const uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    data_.pixels.resize(static_cast<size_t>(data_.width) * static_cast<size_t>(data_.height) * 4);
    for (size_t i = 0; i < data_.pixels.size(); i += 4) std::copy(px, px + 4, &data_.pixels[i]);
    data_.touch();
}

size_t Texture::runtimeMemorySize() const {
    size_t bytes = static_cast<size_t>(data_.width) * static_cast<size_t>(data_.height) * 4;
    // Each mip level is a quarter of the one before, and 1/4 + 1/16 + ... tends to 1/3: a
    // 1024x1024 texture counts 4194304 + 1398101 bytes.
    if (data_.mipmaps) bytes += bytes / 3;
    return bytes + sizeof(*this) + name.size();
}

std::shared_ptr<Texture> Texture::decode(const uint8_t* bytes, size_t size, std::string& err) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a larger size would be cut by the casts below.
    if (size > static_cast<size_t>(INT_MAX)) {
        err = "image file too large";
        return nullptr;
    }
    if (!pngChunksFit(bytes, size, err)) return nullptr;
    // At most 16 million pixels (64 MB decoded), checked from the header before decoding.
    constexpr long long kMaxPixels = 4096LL * 4096LL;
    // The limit is on area as well as side: 8192x4096 passes the side limit but has twice the
    // allowed pixels. If the header cannot be read, the full decode below fails and supplies the
    // reason.
    if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) &&
        static_cast<long long>(w) * h > kMaxPixels) {
        err = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large (at most 4096x4096)";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        const char* why = stbi_failure_reason();  // may be null
        err = std::string("cannot decode image: ") + (why ? why : "unknown reason");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->data_.width = w;
    t->data_.height = h;
    t->data_.pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return t;
}

std::shared_ptr<Texture> Texture::generate(const std::string& name, std::string& err) {
    // Drops the "gen:" prefix, which load has already checked for; a name shorter than four
    // characters would make substr throw.
    std::string rest = name.substr(4);
    if (rest == "white") return solid(Color::white());
    if (rest == "black") return solid(Color::black());
    if (rest == "clear") return solid(Color::clear());
    if (rest == "checker") {
        const int size = 64, cell = 8;
        auto t = std::make_shared<Texture>(size, size);
        // Squares whose column and row numbers add up to an odd number turn grey: (8, 0) gives 1
        // and is painted, (8, 8) gives 2 and keeps the fill.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (((x / cell) + (y / cell)) % 2) t->setPixel(x, y, {0.5f, 0.5f, 0.5f, 1});
        t->setFilterMode(TextureFilter::Nearest);
        return t;
    }
    if (rest == "noise" || rest.rfind("noise:", 0) == 0) {
        uint32_t seed = 1;
        // "noise:" is six characters, so with nothing after it the seed stays 1. The number must
        // use up the whole rest, so "noise:12x" is an error.
        if (rest.size() > 6) {
            auto r = std::from_chars(rest.data() + 6, rest.data() + rest.size(), seed);
            if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) {
                err = "bad noise seed in '" + name + "'";
                return nullptr;
            }
        }
        const int size = 128;
        auto t = std::make_shared<Texture>(size, size);
        uint32_t s = seed * 2654435761u + 0x9e3779b9u;  // xorshift32 must not start at 0
        if (s == 0) s = 1;
        for (size_t i = 0; i < t->data_.pixels.size(); i += 4) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            uint8_t v = static_cast<uint8_t>(s >> 24);
            // The same value in red, green and blue makes grey; alpha keeps the fill.
            t->data_.pixels[i] = t->data_.pixels[i + 1] = t->data_.pixels[i + 2] = v;
        }
        t->setFilterMode(TextureFilter::Nearest);
        return t;
    }
    if (rest == "gradient" || rest.rfind("gradient:", 0) == 0) {
        Color top = Color::white(), bottom = Color::black();
        if (rest.size() > 9) {
            std::string colours = rest.substr(9);
            size_t colon = colours.find(':');
            if (colon == std::string::npos || !parseColor(colours.substr(0, colon), top, err) ||
                !parseColor(colours.substr(colon + 1), bottom, err)) {
                // Replaces the message from parseColor with one that shows the whole expected
                // form.
                err = "'" + name + "': expected gen:gradient:#top:#bottom";
                return nullptr;
            }
        }
        const int w = 4, h = 256;
        auto t = std::make_shared<Texture>(w, h);
        // Dividing by h - 1 makes row 0 exactly the first colour and row 255 exactly the second.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->setPixel(x, y, lerp(top, bottom, static_cast<float>(y) / (h - 1)));
        // Repeating would let filtering blend the last row into the first at the edges.
        t->setWrapMode(TextureWrap::Clamp);
        return t;
    }
    err = "unknown generated texture '" + name + "' (white, black, clear, checker, noise:<seed>, gradient)";
    return nullptr;
}

std::shared_ptr<Texture> Texture::load(const std::string& name, std::string& err) {
    std::shared_ptr<Texture> t;
    if (name.rfind("gen:", 0) == 0) {
        t = generate(name, err);
    } else if (name.rfind("rt:", 0) == 0) {
        // Through the asset cache, so a camera's target and a material sampling it are one texture.
        t = Assets::load<RenderTexture>(name, err);
        if (!t) t = RenderTexture::load(name, err);
        return t;
    } else {
        std::string bytes;
        if (!Assets::readFile(name, bytes, err)) return nullptr;
        t = decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), err);
        if (!t) {
            // The message from decode does not say which file failed, so the path goes in front.
            err = Assets::path(name) + ": " + err;
            return nullptr;
        }
        // Of the routes here, only image files have mipmaps switched on.
        t->setMipmaps(true);
    }
    if (t) t->name = name;
    return t;
}

}  // namespace hn
