/*
 * Runs one frame from start to finish around the drawing done elsewhere: it releases cached GL
 * objects, puts the context into a known state, decides whether the picture can be copied from an
 * earlier one, and otherwise calls drawPasses and then drawUi. The decision rests on comparing the
 * word list built by passSignature with the one of the frame before, and on a similar comparison
 * for the UI. The caches live in Impl, where entries carry the frame number of their last use,
 * which finishFrame reads to drop old ones. The GL context must be current for creation, rendering
 * and destruction.
 */
#include "engine/backend/gl_renderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/backend/gl_internal.h"

namespace hn {

using namespace gl;

namespace {

/// Everything about the frame's camera passes that decides their pixels, as words to compare.
void passSignature(const RenderFrame& f, std::vector<uint32_t>& sig) {
    // Clearing keeps the vector's capacity, so frames of a similar size build their signature
    // without allocating.
    sig.clear();
    // Rounds up to whole words and relies on the resize to zero the tail, so 5 bytes take 2 words
    // with 3 zero bytes and equal inputs give equal words. Floats are compared by their bits: 0.0
    // and -0.0 differ, which costs a redraw but never a wrong reuse.
    auto put = [&](const void* p, size_t bytes) {
        size_t at = sig.size();
        sig.resize(at + (bytes + 3) / 4, 0);
        std::memcpy(sig.data() + at, p, bytes);
    };
    auto word = [&](uint32_t v) { sig.push_back(v); };
    // A texture enters by id and version, not by its pixels, so changed pixels only show up here
    // when the version changes with them. The same goes for the meshes below.
    auto texture = [&](const TextureData* t) {
        word(t ? t->id.value() : 0);
        word(t ? t->version : 0);
    };
    word(static_cast<uint32_t>(f.screenWidth));
    word(static_cast<uint32_t>(f.screenHeight));
    put(&f.resolutionScale, sizeof(float));
    word(f.textureMipmaps ? 1 : 0);
    word(static_cast<uint32_t>(f.passes.size()));
    for (const CameraPass& p : f.passes) {
        put(&p.view, sizeof(Mat4));
        put(&p.projection, sizeof(Mat4));
        put(&p.cameraPosition, sizeof(Vec3));
        put(&p.viewport, sizeof(Rect));
        word(static_cast<uint32_t>(p.clear));
        put(&p.background, sizeof(Color));
        word(p.fog ? 1 : 0);
        put(&p.fogColor, sizeof(Color));
        put(&p.fogDensity, sizeof(float));
        put(&p.ambient, sizeof(Color));
        word(p.targetTextureId);
        word(static_cast<uint32_t>(p.targetWidth));
        word(static_cast<uint32_t>(p.targetHeight));
        // List lengths go in ahead of the elements, so that words of one list cannot line up with
        // those of the next when two frames split the same data differently.
        word(static_cast<uint32_t>(p.items.size()));
        for (const DrawItem& d : p.items) {
            word(d.mesh ? d.mesh->id.value() : 0);
            word(d.mesh ? d.mesh->version : 0);
            put(&d.model, sizeof(Mat4));
            word(d.firstIndex);
            word(d.indexCount);
            word(d.firstBone);
            word(d.boneCount);
            word(d.firstInstance);
            word(d.instanceCount);
            texture(d.lightmap);
            put(&d.lightmapScaleOffset, sizeof(Vec4));
            // Skin bounds are written only for items with bones; the bone count above already
            // tells the two layouts apart.
            if (d.boneCount) {
                put(&d.skinCenter, sizeof(Vec3));
                put(&d.skinExtents, sizeof(Vec3));
            }
            const DrawMaterial& m = d.material;
            put(&m.baseColor, sizeof(Color));
            texture(m.texture);
            put(&m.uvScale, sizeof(Vec2));
            put(&m.uvOffset, sizeof(Vec2));
            put(&m.emission, sizeof(Color));
            word((m.transparent ? 1u : 0u) | (m.unlit ? 2u : 0u) | (m.doubleSided ? 4u : 0u) |
                 (static_cast<uint32_t>(m.outline) << 3));
            put(&m.outlineWidth, sizeof(float));
        }
        word(static_cast<uint32_t>(p.bones.size()));
        if (!p.bones.empty()) put(p.bones.data(), p.bones.size() * sizeof(Mat4));
        word(static_cast<uint32_t>(p.instances.size()));
        if (!p.instances.empty()) put(p.instances.data(), p.instances.size() * sizeof(Mat4));
        word(static_cast<uint32_t>(p.lights.size()));
        for (const LightItem& l : p.lights) {
            word(static_cast<uint32_t>(l.type));
            put(&l.position, sizeof(Vec3));
            put(&l.direction, sizeof(Vec3));
            put(&l.color, sizeof(Color));
            put(&l.intensity, sizeof(float));
            put(&l.range, sizeof(float));
            put(&l.spotAngle, sizeof(float));
        }
    }
}

}  // namespace

// Also runs on a half-built renderer when create fails in createPrograms, hence the checks for
// zero names. Entries of meshPrograms may hold program 0 after a failed link, which
// glDeleteProgram ignores.
GlRenderer::Impl::~Impl() {
    for (auto& [id, m] : meshes) m.destroy();
    for (auto& [id, t] : textures) t.destroy();
    for (auto& [id, t] : targets) t.destroy();
    sceneImage.destroy();
    frameImage.destroy();
    lowRes.destroy();
    for (auto& [key, p] : meshPrograms) glDeleteProgram(p.program);
    if (outline.program) glDeleteProgram(outline.program);
    for (UiProgram& p : uiPrograms)
        if (p.program) glDeleteProgram(p.program);
    if (meshVertex) glDeleteShader(meshVertex);
    if (skinVertex) glDeleteShader(skinVertex);
    if (instancedVertex) glDeleteShader(instancedVertex);
    if (!instanceBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(instanceBuffers.size()), instanceBuffers.data());
    if (uiVertex) glDeleteShader(uiVertex);
    if (uiEbo) glDeleteBuffers(1, &uiEbo);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (white) glDeleteTextures(1, &white);
    for (GLuint sm : magSamplers)
        if (sm) glDeleteSamplers(1, &sm);
}

// Impl keeps a plain pointer back to its renderer. It stays valid because the class can be neither
// copied nor moved.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
#if defined(__GLIBC__)
    // The software rasteriser allocates its command memory afresh each frame and frees it when the frame
    // is done; glibc's default would hand that memory back to the system every time and take page faults
    // for all of it again in the next frame (about a millisecond of the frame). Keep freed memory.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Requests below 32 MiB now come from the heap instead of their own mapping, so the trim
    // threshold of 64 MiB applies to them. Both settings hold for the whole process, not just the
    // renderer.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& s = *r->impl_;
    if (!s.createPrograms(error)) return nullptr;
    s.createWhite();
    s.createUiBuffers();
    return r;
}

// The floor of 1 matters because finishFrame casts the value to an unsigned 64-bit number: a
// negative lifetime would turn into a huge one and nothing would ever go stale.
void GlRenderer::setCacheLifetime(int frames) { impl_->lifetime = std::max(frames, 1); }

void GlRenderer::warn(const std::string& text) {
    // The insert does the once-only test: it fails for a text seen before. When 100 warnings are
    // held, new texts are neither stored nor printed.
    if (!impl_->warned.insert(text).second || warnings_.size() >= 100) return;
    warnings_.push_back(text);
    std::fprintf(stderr, "renderer: %s\n", text.c_str());
}

void GlRenderer::render(const RenderFrame& frame) {
    Impl& s = *impl_;
    // The counter advances before anything is looked up, since cache entries are stamped with it
    // and their age is measured against it.
    ++s.frame;
    stats_.drawCalls = stats_.meshUploads = stats_.textureUploads = 0;
    s.screenW = std::max(frame.screenWidth, 0);
    s.screenH = std::max(frame.screenHeight, 0);

    // An id is looked up in all three maps, because a texture id can also name a render target. GL
    // objects are destroyed before the erase, as the entry holds their names.
    for (uint32_t id : frame.releasedIds) {
        if (auto it = s.meshes.find(id); it != s.meshes.end()) {
            it->second.destroy();
            s.meshes.erase(it);
        }
        if (auto it = s.textures.find(id); it != s.textures.end()) {
            it->second.destroy();
            s.textures.erase(it);
        }
        if (auto it = s.targets.find(id); it != s.targets.end()) {
            it->second.destroy();
            s.targets.erase(it);
        }
    }

    // Everything below sets the state it needs; nothing is assumed from earlier frames or other code.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The tracked bindings must match the raw GL calls just made, or later bind helpers would skip
    // a bind that is needed. The value -1 equals no real cull or winding state, so the first draw
    // sets both.
    s.boundProgram = s.boundVao = s.boundTexture = 0;
    s.cullFace = s.frontFace = -1;
    // Values the shaders read for arrays a mesh does not have.
    glVertexAttrib3f(1, 0, 0, 0);
    glVertexAttrib2f(2, 0, 0);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glStencilMask(0xFF);

    // Views that stay still (a menu, the room between turns) are not drawn again: when a frame repeats the
    // last one, the screen is copied into retained images, and later repeats copy those back instead of
    // drawing: the camera passes' picture while the passes repeat, the whole screen while the UI does
    // too. Anything that differs from the last frame, by value, id or version, is drawn.
    stats_.passesReused = stats_.screenReused = false;
    bool hasScreen = s.screenW > 0 && s.screenH > 0;
    passSignature(frame, s.passSig);
    // A frame that releases ids never counts as a repeat: a render target erased above would stay
    // without a picture if its pass were then skipped.
    bool passesSame =
        s.reuse && hasScreen && frame.releasedIds.empty() && s.lastPassSigValid && s.passSig == s.lastPassSig;
    // Swapping rather than copying leaves this frame's words in lastPassSig and hands the old
    // storage to the next frame. The comparison has to come first.
    std::swap(s.passSig, s.lastPassSig);
    s.lastPassSigValid = true;
    // The UI can only count as unchanged on top of unchanged passes, since frameImage holds both
    // together. Example with three equal frames: the first is drawn, the second is drawn and
    // copied into the images, the third is copied back. If only the UI changes in a fourth,
    // sceneImage is copied and the UI drawn over it.
    bool uiSame = passesSame && s.lastUiValid && s.lastUi.matches(frame);
    if (!uiSame) {
        s.lastUi.take(frame);
        s.lastUiValid = true;
        s.frameReady = false;
    }
    if (!passesSame) s.sceneReady = false;
    // Both conditions have already made passesSame false, so sceneReady and frameReady are false
    // here and a destroyed image is not copied from.
    if (!s.reuse || !hasScreen) {
        s.sceneImage.destroy();
        s.frameImage.destroy();
    }
    if (uiSame && s.frameReady) {
        // No drawing happens on this path, so the entries have to be marked as used here.
        // finishFrame still runs, to keep the periodic sweep and the counts going.
        keepCached(frame);
        s.blit(s.frameImage.fbo, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stats_.passesReused = stats_.screenReused = true;
        finishFrame();
        return;
    }
    // All drawing goes to the screen itself (a framebuffer object can rasterise edge pixels differently);
    // the retained images are copies of it.
    bool keepFrame = uiSame && s.retainedImage(s.frameImage);
    // sceneImage is only asked for once the passes have repeated, so a moving camera pays for no
    // copies.
    bool drawPasses = true, keepScene = false;
    if (!frame.passes.empty() && passesSame) {
        if (s.sceneReady) {
            drawPasses = false;
            keepCached(frame);
            s.blit(s.sceneImage.fbo, 0);
            stats_.passesReused = true;
        } else {
            keepScene = s.retainedImage(s.sceneImage);
        }
    }
    // A screen no pass clears whole would show whatever the last frame left.
    {
        const CameraPass* first = nullptr;
        for (const CameraPass& p : frame.passes)
            if (p.targetTextureId == 0) {
                first = &p;
                break;
            }
        // Only the first pass that draws to the screen is tested, and its viewport must span 0 to
        // 1 both ways. A first pass over the left half, for example, gets the black clear even if
        // a second one fills the right half.
        bool covered = first && (first->clear == ClearMode::Skybox || first->clear == ClearMode::Color) &&
                       first->viewport.x <= 0 && first->viewport.y <= 0 &&
                       first->viewport.x + first->viewport.width >= 1 &&
                       first->viewport.y + first->viewport.height >= 1;
        // When the passes are not drawn, the copied scene has already filled the screen, and
        // clearing now would wipe it.
        if (!covered && drawPasses) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
        }
    }

    if (drawPasses) s.drawPasses(frame);
    // The copy is taken before drawUi, so that the scene image holds no UI. Later frames draw
    // their own UI over it.
    if (keepScene) {
        s.blit(0, s.sceneImage.fbo);
        s.sceneReady = true;
    }

    s.drawUi(frame);
    glBindVertexArray(0);
    glUseProgram(0);
    s.boundVao = s.boundProgram = 0;
    if (keepFrame) {
        s.blit(0, s.frameImage.fbo);
        s.frameReady = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    finishFrame();
}

void GlRenderer::setFrameReuse(bool on) { impl_->reuse = on; }

// Stands in for the stamping that lookups do while drawing, such as in meshFor. Without it a view
// left still for longer than the cache lifetime would lose its meshes, and the next change would
// upload them again.
void GlRenderer::keepCached(const RenderFrame& frame) {
    Impl& s = *impl_;
    auto touch = [&](uint32_t id) {
        if (auto it = s.meshes.find(id); it != s.meshes.end()) it->second.lastUsed = s.frame;
        if (auto it = s.textures.find(id); it != s.textures.end()) it->second.lastUsed = s.frame;
        if (auto it = s.targets.find(id); it != s.targets.end()) it->second.lastUsed = s.frame;
    };
    for (const CameraPass& p : frame.passes) {
        if (p.targetTextureId) touch(p.targetTextureId);
        for (const DrawItem& item : p.items) {
            if (item.mesh) touch(item.mesh->id.value());
            if (item.material.texture) touch(item.material.texture->id.value());
        }
    }
    for (const UiBatch& b : frame.uiBatches)
        if (b.texture) touch(b.texture->id.value());
}

void GlRenderer::finishFrame() {
    Impl& s = *impl_;
    // Drop what has not been used for a while (freed meshes never say so otherwise).
    if (s.frame % 30 == 0) {
        auto stale = [&](uint64_t lastUsed) {
            return s.frame - lastUsed > static_cast<uint64_t>(s.lifetime);
        };
        for (auto it = s.meshes.begin(); it != s.meshes.end();) {
            if (stale(it->second.lastUsed)) {
                it->second.destroy();
                it = s.meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = s.textures.begin(); it != s.textures.end();) {
            if (stale(it->second.lastUsed)) {
                it->second.destroy();
                it = s.textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = s.targets.begin(); it != s.targets.end();) {
            if (stale(it->second.lastUsed)) {
                it->second.destroy();
                it = s.targets.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Counted after the sweep, so the numbers describe what is still held.
    stats_.cachedMeshes = s.meshes.size();
    stats_.cachedTextures = s.textures.size();
    stats_.renderTargets = s.targets.size();
}

}  // namespace hn
