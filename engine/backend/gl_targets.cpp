// Render targets (cameras drawing into textures), the retained screen images, and reading the screen back.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/gl_internal.h"

namespace hn {

namespace gl {

// Cameras, the scaled-down screen and the retained images all draw into TargetEntry objects built
// by createTarget, which leaves the new framebuffer bound and, on failure, leaves its GL objects
// for the caller to destroy. bindPassTarget chooses where a pass draws; between beginLowRes and
// endLowRes, screen passes can go to the smaller image, which is then stretched onto the window.
// Callers reset boundTexture around creation because textures are deleted and bound here without
// going through that cache.
bool createTarget(TargetEntry& t, int width, int height, bool colourOnly) {
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with only level 0 present the texture
    // would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (!colourOnly) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace gl

// Reports the size of the bound target in `tw` and `th`; on false the pass has no target to draw
// into.
bool GlRenderer::Impl::bindPassTarget(const CameraPass& pass, int& tw, int& th) {
    tw = screenW;
    th = screenH;
    // textureFor compares against this id and hands out white for a target being drawn into,
    // avoiding a read from the image being written; 0 stands for the screen.
    drawingInto = 0;
    if (pass.targetTextureId == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, drawingLowRes ? lowRes.fbo : 0);
        if (drawingLowRes) {
            tw = lowRes.width;
            th = lowRes.height;
        }
        return true;
    }
    if (pass.targetWidth <= 0 || pass.targetHeight <= 0) {
        warn("camera pass into texture " + std::to_string(pass.targetTextureId) + " has no size");
        return false;
    }
    TargetEntry& t = targets[pass.targetTextureId];
    t.lastUsed = frame;
    // Targets are kept between frames and rebuilt only when the requested size changes.
    if (!t.fbo || t.width != pass.targetWidth || t.height != pass.targetHeight) {
        t.destroy();
        boundTexture = 0;
        if (!gl::createTarget(t, pass.targetWidth, pass.targetHeight)) {
            warn("render target " + std::to_string(pass.targetTextureId) + " is incomplete");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            t.destroy();
            // textureFor treats any id found in `targets` as a render target, so a failed entry
            // must not stay in the map.
            targets.erase(pass.targetTextureId);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    tw = t.width;
    th = t.height;
    drawingInto = pass.targetTextureId;
    return true;
}

// Copies colour only, between two screen-sized framebuffers, and leaves them bound as separate
// read and draw targets.
void GlRenderer::Impl::blit(GLuint from, GLuint to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Returns true when the smaller image is bound and cleared; false means drawing goes on at full
// size.
bool GlRenderer::Impl::beginLowRes(const RenderFrame& rf) {
    bool onScreen = std::any_of(rf.passes.begin(), rf.passes.end(),
                                [](const CameraPass& p) { return p.targetTextureId == 0; });
    // Back at full scale, the smaller image is freed rather than kept.
    if (rf.resolutionScale >= 1 && lowRes.fbo) {
        lowRes.destroy();
        boundTexture = 0;
    }
    if (rf.resolutionScale >= 1 || !onScreen || screenW <= 0 || screenH <= 0) return false;
    // A 1280 wide screen at scale 0.5 gives 640; the floor of 1 keeps a tiny screen from rounding
    // to an empty image.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW) * rf.resolutionScale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH) * rf.resolutionScale)));
    if (!lowRes.fbo || lowRes.width != w || lowRes.height != h) {
        lowRes.destroy();
        boundTexture = 0;
        if (!gl::createTarget(lowRes, w, h)) {
            warn("the scaled-down screen image is incomplete; drawing at full size");
            lowRes.destroy();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    lowRes.lastUsed = frame;
    glBindFramebuffer(GL_FRAMEBUFFER, lowRes.fbo);
    // glClear obeys the scissor box and the depth mask, so state left by earlier draws could
    // otherwise leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | gl::kDepthClear);
    return true;
}

void GlRenderer::Impl::endLowRes() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lowRes.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering smooths the stretch, since the two sizes differ.
    glBlitFramebuffer(0, 0, lowRes.width, lowRes.height, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// An image already at screen size keeps its contents; a rebuilt one has undefined pixels until
// something is drawn or copied into it.
bool GlRenderer::Impl::retainedImage(TargetEntry& t) {
    if (t.fbo && t.width == screenW && t.height == screenH) return true;
    t.destroy();
    boundTexture = 0;
    if (gl::createTarget(t, screenW, screenH, true)) return true;
    t.destroy();
    return false;
}

std::vector<uint8_t> GlRenderer::readPixels() const {
    const Impl& s = *impl_;
    std::vector<uint8_t> rgb;
    if (s.screenW <= 0 || s.screenH <= 0) return rgb;
    size_t row = static_cast<size_t>(s.screenW) * 3;
    std::vector<uint8_t> raw(row * static_cast<size_t>(s.screenH));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // With the default alignment of 4, a 5 pixel row of 15 bytes would be padded to 16 and overrun
    // `raw`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screenW, s.screenH, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first.
    rgb.resize(raw.size());
    // Output row 0 comes from the last row read: with height 4, y = 0 copies row 3.
    for (int y = 0; y < s.screenH; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(s.screenH - 1 - y) * row, row,
                    rgb.data() + static_cast<size_t>(y) * row);
    return rgb;
}

// False when the screen has no size or the file could not be written.
bool GlRenderer::writePng(const std::string& path) const {
    std::vector<uint8_t> rgb = readPixels();
    if (rgb.empty()) return false;
    return stbi_write_png(path.c_str(), impl_->screenW, impl_->screenH, 3, rgb.data(), impl_->screenW * 3) !=
           0;
}

}  // namespace hn
