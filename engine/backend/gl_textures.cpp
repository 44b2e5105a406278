// Textures: uploads of pixel data (with mipmaps), the white texture, render targets as textures.
#include <algorithm>

#include "engine/backend/gl_internal.h"

namespace hn {

namespace {

/// Fills mip levels 1.. of the bound texture from `t`'s pixels (level 0, already uploaded).
///
/// The software rasteriser builds mipmaps by drawing into the texture, and afterwards a texture so built
/// can make every draw that samples it wait for the frame drawn so far. So when each level halves the one
/// above exactly, the levels are built here instead, rounding as its linear filter does (pairs across,
/// then down, each rounded half up), which gives the same texels.
void buildMipmaps(const TextureData& t, std::vector<uint8_t> (&scratch)[2]) {
    bool halves = true;
    for (int w = t.width, h = t.height; (w > 1 || h > 1) && halves;
         w = std::max(w / 2, 1), h = std::max(h / 2, 1))
        halves = (w == 1 || w % 2 == 0) && (h == 1 || h % 2 == 0);
    if (!halves) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    const uint8_t* src = t.pixels.data();
    int w = t.width, h = t.height;
    for (int level = 1; w > 1 || h > 1; ++level) {
        int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        std::vector<uint8_t>& dst = scratch[level % 2];
        dst.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        int dx = w > 1 ? 1 : 0;                          // the neighbour across, in texels
        size_t dy = h > 1 ? static_cast<size_t>(w) : 0;  // the neighbour below, in texels
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                const uint8_t* p = src + (static_cast<size_t>(y * (h > 1 ? 2 : 1)) * w + x * (dx + 1)) * 4;
                uint8_t* o = dst.data() + (static_cast<size_t>(y) * nw + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    int top = (p[c] + p[dx * 4 + c] + 1) >> 1;
                    int bottom = (p[dy * 4 + c] + p[(dy + dx) * 4 + c] + 1) >> 1;
                    o[c] = static_cast<uint8_t>((top + bottom + 1) >> 1);
                }
            }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
        src = dst.data();
        w = nw;
        h = nh;
    }
}

}  // namespace

GLuint GlRenderer::Impl::magSampler(bool repeat) {
    GLuint& sm = magSamplers[repeat ? 1 : 0];
    if (!sm) {
        glGenSamplers(1, &sm);
        glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, wrap);
    }
    return sm;
}

void GlRenderer::Impl::createWhite() {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GlRenderer::Impl::textureFor(const TextureData* t, bool& flip) {
    flip = false;
    if (!t) return white;
    if (auto it = targets.find(t->id.value()); it != targets.end()) {
        if (t->id.value() == drawingInto) return white;
        it->second.lastUsed = frame;
        flip = true;
        return it->second.color;
    }
    if (t->pixels.empty()) return white;
    TextureEntry& e = textures[t->id.value()];
    e.lastUsed = frame;
    if (e.texture && e.version == t->version) return e.valid ? e.texture : white;
    e.version = t->version;
    e.valid = false;
    if (t->width <= 0 || t->height <= 0 ||
        t->pixels.size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
        warn("texture " + std::to_string(t->id.value()) + ": " + std::to_string(t->pixels.size()) +
             " bytes for " + std::to_string(t->width) + "x" + std::to_string(t->height) + " RGBA");
        return white;
    }
    if (!e.texture) glGenTextures(1, &e.texture);
    bindTexture(e.texture);
    if (e.width == t->width && e.height == t->height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        t->pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels.data());
        e.width = t->width;
        e.height = t->height;
    }
    bool linear = t->filter == TextureFilter::Linear;
    bool mips = linear && t->mipmaps;
    if (mips) buildMipmaps(*t, mipScratch);
    e.mipmaps = mips;
    e.repeat = t->wrap == TextureWrap::Repeat;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.valid = true;
    ++stats().textureUploads;
    return e.texture;
}

}  // namespace hn
