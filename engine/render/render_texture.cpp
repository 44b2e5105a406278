/*
 * Keeps the pixel size of a camera target in its texture data and builds such textures from asset
 * names. The constructor and setSize() raise sizes below 1 to 1, while load() refuses them with an
 * error.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <charconv>

namespace hn {

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    data_.width = std::max(width, 1);
    data_.height = std::max(height, 1);
    data_.wrap = TextureWrap::Clamp;
}

void RenderTexture::setSize(int width, int height) {
    data_.width = std::max(width, 1);
    data_.height = std::max(height, 1);
    data_.touch();
}

std::shared_ptr<RenderTexture> RenderTexture::load(const std::string& name, std::string& err) {
    // rt:<w>x<h>[:<tag>]
    const char* p = name.c_str() + 3;
    const char* end = name.c_str() + name.size();
    int w = 0, h = 0;
    auto r1 = std::from_chars(p, end, w);
    // Each parse stops at the first character that is not part of the number: "rt:640x360:a" gives
    // w = 640 at the 'x', then h = 360 at the ':'.
    bool ok = r1.ec == std::errc() && r1.ptr < end && *r1.ptr == 'x';
    if (ok) {
        auto r2 = std::from_chars(r1.ptr + 1, end, h);
        ok = r2.ec == std::errc() && (r2.ptr == end || *r2.ptr == ':');
    }
    if (name.rfind("rt:", 0) != 0 || !ok || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        err = "'" + name + "': expected rt:<width>x<height>[:<tag>] with sizes 1..8192";
        return nullptr;
    }
    auto t = std::make_shared<RenderTexture>(w, h);
    t->name = name;
    return t;
}

}  // namespace hn
