#pragma once
// Internals of the GL renderer, shared by its passes: shader programs (gl_programs.cpp), textures
// (gl_textures.cpp), scene meshes and lights (gl_scene.cpp), UI and text (gl_ui.cpp), render targets and
// read-back (gl_targets.cpp). Only those files include this.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/gl_renderer.h"
#include "engine/render/render_frame.h"

namespace hn {
namespace gl {

// Stencil is cleared with depth wherever depth is: the two share one buffer, and clearing depth alone
// makes the rasteriser keep the stencil bits pixel by pixel.
constexpr GLbitfield kDepthClear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// What a mesh fragment shader is built for. Bits 8..11 hold the light count, then two bits per light
// for its type, in the pass's light order.
enum MeshFeature : uint32_t {
    kUnlit = 1u << 0,
    kFog = 1u << 1,
    kTextured = 1u << 2,
    kFlipV = 1u << 3,
    kVertexColors = 1u << 4,
    kNormals = 1u << 5,
    kDoubleSided = 1u << 6,
    kSkinned = 1u << 7,  // vertices moved by bones (the skinning vertex shader)
    kLightmapped = 1u << 28,  // baked light from a lightmap in place of the ambient term (rigid draws)
    kInstanced = 1u << 29,    // model and normal matrices per instance (the instancing vertex shader)
};
constexpr int kLightCountShift = 8;
constexpr int kLightTypeShift = 12;

/// The fragment shader source for a mesh program key.
std::string meshFragmentSource(uint32_t key);
/// Compiles one shader stage; 0 and `error` filled on failure.
GLuint compile(GLenum type, const std::string& src, std::string& error);
/// Links a program from a compiled vertex shader (kept for other programs) and fragment source.
GLuint link(GLuint vs, const std::string& fsSource, std::string& error);
extern const char* const kMeshVertex;  ///< after a version line; INSTANCED for instanced draws
extern const char* const kSkinVertex;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Inverse transpose of the upper 3x3 (column-major), for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]);
float determinant3(const Mat4& m);

struct MeshProgram {
    GLuint program = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, uvTransform = -1, baseColor = -1, emission = -1,
          ambient = -1, lightPos = -1, lightDirRange = -1, lightColor = -1, lightCone = -1, cameraPos = -1,
          fog = -1, bones = -1, lightmapST = -1;
    uint64_t pass = 0;       // stamp of the pass whose uniforms it holds
    uint32_t lightMask = 0;  // which of that pass's lights its arrays hold
};

/// The outline hull program (gl_outline.cpp).
struct OutlineProgram {
    GLuint program = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, width = -1, color = -1, cameraPos = -1, fog = -1;
    bool failed = false;  // did not compile: outlines are skipped
};

struct UiProgram {
    GLuint program = 0;
    GLint screen = -1;
    int screenW = -1, screenH = -1;  // pixels, as last set
};

struct MeshEntry {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    uint32_t indexCount = 0;  // 0 with indexed == false: vertexCount drawn as arrays
    uint32_t vertexCount = 0;
    bool indexed = false;
    bool checked = false;  // version has been validated (and uploaded when valid)
    bool valid = false;    // false: the data was rejected; draws are skipped until it changes
    bool hasNormals = false, hasColors = false, hasUv3 = false, hasSkin = false;
    bool hasLightmapUv = false;  // uv2, or the uvs standing in for it
    Vec3 center;   // model-space bounds centre, for sorting
    Vec3 extents;  // model-space bounds half size
    void destroy() {
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        ebo = vbo = vao = 0;
    }
};

struct TextureEntry {
    GLuint texture = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    int width = 0, height = 0;
    bool valid = false;
    bool mipmaps = false, repeat = false;  // as uploaded
    void destroy() {
        if (texture) glDeleteTextures(1, &texture);
        texture = 0;
    }
};

struct TargetEntry {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
    void destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

struct Sorted {
    float key;
    const DrawItem* item;
    MeshEntry* mesh;
    uint32_t lights;  // bit i: the pass's light i can reach the item (any of its instances)
    // Instanced items: their records in the pass's instance buffer, those that keep the winding first, then
    // the mirroring ones.
    uint32_t firstRecord = 0, upright = 0, mirrored = 0;
};

/// One instance as the instancing vertex shader reads it: attributes 8-11 the model matrix's columns, 12-14
/// the normal matrix's.
struct InstanceRecord {
    float model[16];
    float normal[9];
};

/// One valid UI batch as the GL draws it.
struct UiDraw {
    uint32_t batch = 0;    // index into the frame's batches
    uint32_t first = 0;    // first index in drawing order
    int program = 0;       // 0 solid, 1 textured, 2 textured from a render target
    GLuint texture = 0;    // 0 for solid
    GLuint sampler = 0;    // 0: the texture's own filtering
    bool scissor = false;  // clip rect, pixels, y down
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels it may touch, y down, end exclusive
    bool sameState(const UiDraw& o) const {
        return program == o.program && texture == o.texture && sampler == o.sampler && scissor == o.scissor &&
               (!scissor || (sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh));
    }
    bool overlaps(const UiDraw& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// The UI of the last frame: when the next one is the same over the same passes, so is the picture.
struct UiSnapshot {
    struct Batch {
        uint32_t texture = 0, version = 0;  // id and version of the texture (0: none)
        uint32_t firstIndex = 0, indexCount = 0, baseVertex = 0;
        bool scissor = false;
        Rect scissorRect;
    };
    int width = 0, height = 0;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;

    static Batch batchOf(const UiBatch& b);
    bool matches(const RenderFrame& f) const;
    void take(const RenderFrame& f);
};

/// The pass's lights as the shaders' uniform arrays take them.
struct PassLights {
    int count = 0;
    uint32_t baked = 0;  ///< bit i: light i is in the lightmaps, so lightmapped draws leave it out
    LightType type[GlRenderer::kMaxLights] = {};
    Vec3 position[GlRenderer::kMaxLights];
    float range[GlRenderer::kMaxLights] = {};
    float pos[GlRenderer::kMaxLights * 4] = {}, dirRange[GlRenderer::kMaxLights * 4] = {},
                                       color[GlRenderer::kMaxLights * 4] = {},
                                       cone[GlRenderer::kMaxLights * 2] = {};
};

// gl_skinning.cpp
/// Points vertex attributes 5 (bone indices) and 6 (weights) at the mesh's bone weights, stored at
/// `offset` of the bound buffer (which grows past them); disables them for rigid meshes.
void bindSkinAttributes(const MeshData& m, size_t& offset);
/// The item's bones lie inside its pass's bone array and fit one draw.
bool skinRangeValid(const CameraPass& pass, const DrawItem& item);
/// Uploads the item's skinning matrices to the bound program.
void setBoneUniforms(const MeshProgram& prog, const CameraPass& pass, const DrawItem& item);

/// Colour texture and (unless `colourOnly`) depth-stencil buffer of `width` x `height`, left bound as the
/// framebuffer. False when the driver cannot complete it.
bool createTarget(TargetEntry& t, int width, int height, bool colourOnly = false);

}  // namespace gl

struct GlRenderer::Impl {
    using MeshProgram = gl::MeshProgram;
    using UiProgram = gl::UiProgram;
    using MeshEntry = gl::MeshEntry;
    using TextureEntry = gl::TextureEntry;
    using TargetEntry = gl::TargetEntry;
    using Sorted = gl::Sorted;
    using UiDraw = gl::UiDraw;

    GlRenderer* owner = nullptr;
    GLuint meshVertex = 0, skinVertex = 0, instancedVertex = 0, uiVertex = 0, white = 0;
    // One instance buffer per camera pass, filled once a frame before the pass draws (refilling a buffer
    // that earlier draws of the frame still read would make the driver wait for them).
    std::vector<GLuint> instanceBuffers;
    std::vector<gl::InstanceRecord> instanceRecords;
    GLuint currentInstances = 0;  // the instance buffer of the pass being drawn
    std::vector<uint8_t> mipScratch[2];
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    std::unordered_map<uint32_t, MeshProgram> meshPrograms;
    UiProgram uiPrograms[3];  // solid, textured, textured from a render target
    std::unordered_map<uint32_t, MeshEntry> meshes;
    std::unordered_map<uint32_t, TextureEntry> textures;
    std::unordered_map<uint32_t, TargetEntry> targets;
    uint64_t frame = 0;
    uint64_t passStamp = 0;
    int lifetime = 300;
    int screenW = 0, screenH = 0;
    uint32_t drawingInto = 0;  // target id of the pass being drawn: never sampled while bound
    size_t uiVboBytes = 0, uiEboBytes = 0;
    std::vector<Sorted> opaque, transparent, outlines;
    gl::OutlineProgram outline;
    std::vector<const LightItem*> lights;
    // Screen-only frames (menus) rarely change: once one repeats, it is drawn into `retained` and later
    // repeats only copy that image to the screen.
    std::vector<UiDraw> uiDraws;
    std::vector<uint32_t> uiOrder, uiIndices;
    bool reuse = true;
    std::vector<uint32_t> passSig, lastPassSig;  // this frame's and the last frame's camera passes
    bool lastPassSigValid = false;
    gl::UiSnapshot lastUi;
    bool lastUiValid = false;
    // Retained copies of the screen (colour only: nothing draws into them).
    TargetEntry sceneImage, frameImage;  // after the camera passes; after the UI too
    // Screen passes draw here when the quality level scales the resolution down, then it is scaled up.
    TargetEntry lowRes;
    bool drawingLowRes = false;
    bool sampleMipmaps = true;  // this frame's texture filtering
    bool sceneReady = false, frameReady = false;
    std::unordered_set<std::string> warned;

    // State last set in this frame, so draws only change what differs.
    GLuint boundProgram = 0, boundVao = 0, boundTexture = 0, boundSampler = 0;
    int cullFace = -1, frontFace = -1;
    GLuint magSamplers[2] = {0, 0};  // linear, no mipmaps: clamped, repeating

    // The camera pass being drawn.
    bool viewMirrored = false;  // the view mirrors (the engine's camera keeps +X on the screen's right)
    gl::PassLights passLights;
    Mat4 viewProj;
    const CameraPass* currentPass = nullptr;

    ~Impl();

    void warn(const std::string& text) { owner->warn(text); }
    Stats& stats() { return owner->stats_; }
    void useProgram(GLuint p) {
        if (boundProgram != p) glUseProgram(p);
        boundProgram = p;
    }
    void bindVao(GLuint v) {
        if (boundVao != v) glBindVertexArray(v);
        boundVao = v;
    }
    void bindTexture(GLuint t) {
        if (boundTexture != t) glBindTexture(GL_TEXTURE_2D, t);
        boundTexture = t;
    }

    // gl_programs.cpp
    /// Compiles the shared vertex shaders, the plainest mesh program and the UI programs.
    bool createPrograms(std::string& error);
    /// The mesh program for `key`, compiled on first use; null when it does not compile.
    MeshProgram* meshProgram(uint32_t key, std::string& error);

    // gl_textures.cpp
    /// Creates the white texture every untextured draw samples.
    void createWhite();
    /// Texture lookup: render targets, then uploaded pixels, else white. `flip` is set for render
    /// targets, whose rows GL stores bottom first.
    GLuint textureFor(const TextureData* t, bool& flip);
    /// Linear, no mipmaps, clamped or repeating.
    GLuint magSampler(bool repeat);

    // gl_scene.cpp
    /// Uploads (or re-uploads) a mesh; returns null when it cannot be drawn.
    MeshEntry* meshFor(const MeshData& m, std::string& problem);
    /// Draws the frame's camera passes into their targets.
    void drawPasses(const RenderFrame& rf);
    void drawMesh(const Sorted& d);
    /// Fills the pass's instance buffer from its instanced items' entries in `opaque` and `transparent`.
    void uploadInstances(const CameraPass& pass, size_t passIndex);

    // gl_outline.cpp
    bool createOutlineProgram(std::string& error);
    /// The pass's outline masks, then its fills, after its opaque items.
    void drawOutlines();
    void drawHull(const Sorted& d, float width);

    // gl_ui.cpp
    void createUiBuffers();
    /// Screen UI: pixels, y down, drawn in batch order over everything.
    void drawUi(const RenderFrame& rf);

    // gl_targets.cpp
    /// Binds the pass's framebuffer (creating its render target) and gives its size; false to skip it.
    bool bindPassTarget(const CameraPass& pass, int& width, int& height);
    /// Copies the whole screen-sized colour image between framebuffers.
    void blit(GLuint from, GLuint to);
    /// Makes `t` a screen-sized colour image; false when the driver cannot.
    bool retainedImage(TargetEntry& t);
    /// With a resolution scale below 1 and a pass on the screen: binds and clears the scaled-down image
    /// the screen passes draw into; false to draw on the screen itself.
    bool beginLowRes(const RenderFrame& rf);
    /// Scales the low-resolution image up onto the screen.
    void endLowRes();
};

}  // namespace hn
