#include "engine/backend/gl_renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace hn {

namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The software rasteriser runs every instruction of a shader for every pixel, both sides of a branch and
// a loop's body even when it runs zero times. So each draw gets a fragment shader built for exactly what
// it needs (texture, vertex colours, normals, fog, and its lights, unrolled with their types known); the
// arithmetic of each part is the same as the general shader's, so pictures do not change. A light that
// cannot reach an item adds exactly zero and is left out of its shader.
constexpr const char* kMeshFragmentHead = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec4 uLightPos[8];       // xyz position
uniform vec4 uLightDirRange[8];  // xyz direction of travel, w range
uniform vec4 uLightColor[8];     // rgb colour times intensity
uniform vec2 uLightCone[8];      // cosines of the outer and inner half angles
uniform vec3 uCameraPos;
uniform vec4 uFog;               // rgb colour, a density
void main() {
#if FLIP_V
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y);
#else
    vec2 uv = vUv;
#endif
    vec4 albedo = uBaseColor;
#if TEXTURED
    albedo = albedo * texture(uTexture, uv);
#endif
#if VERTEX_COLORS
    albedo = albedo * vColor;
#endif
    vec3 color = albedo.rgb;
#if !UNLIT
#if NORMALS
    float len = length(vNormal);
    bool hasNormal = len > 0.5;
    vec3 n = hasNormal ? vNormal / len : vec3(0.0);
#if DOUBLE_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
#define NDL(l) (hasNormal ? max(dot(n, l), 0.0) : 1.0)
#else
#define NDL(l) 1.0
#endif
    vec3 light = uAmbient;
)";

constexpr const char* kMeshFragmentTail = R"(
    color *= light;
#endif
    color += uEmission;
#if FOG
    color = mix(uFog.rgb, color, exp(-uFog.a * length(vWorldPos - uCameraPos)));
#endif
    fragColor = vec4(color, albedo.a);
}
)";

// One light's term, with I its index into the uniform arrays.
constexpr const char* kDirectionalLight = R"(    {
        vec3 l = -uLightDirRange[I].xyz;
        float att = 1.0;
        float ndl = NDL(l);
        light += uLightColor[I].rgb * (ndl * att);
    }
)";

constexpr const char* kLocalLight = R"(    {
        vec3 d = uLightPos[I].xyz - vWorldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = dist / max(uLightDirRange[I].w, 1e-4);
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        float att = window * window / (1.0 + 25.0 * x * x);
#if SPOT
        att *= smoothstep(uLightCone[I].x, uLightCone[I].y, dot(-l, uLightDirRange[I].xyz));
#endif
        float ndl = NDL(l);
        light += uLightColor[I].rgb * (ndl * att);
    }
)";

constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Solid quads (no texture) skip the texture fetch: white times the colour is the colour.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
#if TEXTURED
#if FLIP_V
    fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
#else
    fragColor = texture(uTexture, vUv) * vColor;
#endif
#else
    fragColor = vColor;
#endif
}
)";

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// Links a program from a compiled vertex shader (kept for other programs) and fragment source.
GLuint link(GLuint vs, const std::string& fsSource, std::string& error) {
    GLuint f = compile(GL_FRAGMENT_SHADER, fsSource, error);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDetachShader(p, vs);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

/// Inverse transpose of the upper 3x3 (column-major), for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
    float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // Rows of the inverse transpose are the cofactors; stored column-major.
    float r[3][3] = {{A, B, C},
                     {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                     {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = r[row][col] * inv;
}

float determinant3(const Mat4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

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
};
constexpr int kLightCountShift = 8;
constexpr int kLightTypeShift = 12;

std::string meshFragmentSource(uint32_t key) {
    std::string src = "#version 330 core\n";
    auto define = [&](const char* name, bool on) {
        src += std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    define("UNLIT", key & kUnlit);
    define("FOG", key & kFog);
    define("TEXTURED", key & kTextured);
    define("FLIP_V", key & kFlipV);
    define("VERTEX_COLORS", key & kVertexColors);
    define("NORMALS", key & kNormals);
    define("DOUBLE_SIDED", key & kDoubleSided);
    src += kMeshFragmentHead;
    if (!(key & kUnlit)) {
        int count = static_cast<int>((key >> kLightCountShift) & 15u);
        for (int i = 0; i < count; ++i) {
            auto type = static_cast<LightType>((key >> (kLightTypeShift + 2 * i)) & 3u);
            std::string term = type == LightType::Directional ? kDirectionalLight : kLocalLight;
            src += "#define I " + std::to_string(i) + "\n#define SPOT " +
                   (type == LightType::Spot ? "1" : "0") + "\n" + term + "#undef I\n#undef SPOT\n";
        }
    }
    src += kMeshFragmentTail;
    return src;
}

struct MeshProgram {
    GLuint program = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, uvTransform = -1, baseColor = -1, emission = -1,
          ambient = -1, lightPos = -1, lightDirRange = -1, lightColor = -1, lightCone = -1, cameraPos = -1,
          fog = -1;
    uint64_t pass = 0;       // stamp of the pass whose uniforms it holds
    uint32_t lightMask = 0;  // which of that pass's lights its arrays hold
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
    bool hasNormals = false, hasColors = false;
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
    uint32_t lights;  // bit i: the pass's light i can reach the item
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

/// True when every triangle of `b` shows its texture (w x h texels) at least about 1.4 times enlarged in
/// both screen directions, so any level-of-detail estimate stays below zero.
bool magnifiedEverywhere(const RenderFrame& f, const UiBatch& b, float w, float h) {
    for (uint32_t k = 0; k + 2 < b.indexCount; k += 3) {
        const UiVertex* v[3];
        for (int c = 0; c < 3; ++c) v[c] = &f.uiVertices[f.uiIndices[b.firstIndex + k + c] + b.baseVertex];
        Vec2 e1 = v[1]->position - v[0]->position, e2 = v[2]->position - v[0]->position;
        float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-6f) continue;  // no area, no pixels
        Vec2 f1{(v[1]->uv.x - v[0]->uv.x) * w, (v[1]->uv.y - v[0]->uv.y) * h};
        Vec2 f2{(v[2]->uv.x - v[0]->uv.x) * w, (v[2]->uv.y - v[0]->uv.y) * h};
        // Texels per pixel along x and along y.
        float dudx = (f1.x * e2.y - f2.x * e1.y) / det, dvdx = (f1.y * e2.y - f2.y * e1.y) / det;
        float dudy = (f2.x * e1.x - f1.x * e2.x) / det, dvdy = (f2.y * e1.x - f1.y * e2.x) / det;
        if (!(std::fabs(dudx) + std::fabs(dvdx) <= 0.7f && std::fabs(dudy) + std::fabs(dvdy) <= 0.7f))
            return false;
    }
    return true;
}

/// Fills `order` with a drawing order of `draws` that keeps every overlapping pair in its original order
/// and, among batches free to go next, prefers one with the state already set (then the earliest).
void orderUiDraws(const std::vector<UiDraw>& draws, std::vector<uint32_t>& order) {
    size_t n = draws.size();
    order.clear();
    // Past a few hundred batches the pairwise checks would cost more than the state changes they save.
    if (n > 512) {
        for (size_t i = 0; i < n; ++i) order.push_back(static_cast<uint32_t>(i));
        return;
    }
    std::vector<int> waiting(n, 0);               // earlier overlapping batches not yet drawn
    std::vector<std::vector<uint32_t>> after(n);  // later batches that overlap this one
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < j; ++i)
            if (draws[i].overlaps(draws[j])) {
                ++waiting[j];
                after[i].push_back(static_cast<uint32_t>(j));
            }
    std::vector<uint32_t> ready;  // kept in original order
    for (size_t i = 0; i < n; ++i)
        if (waiting[i] == 0) ready.push_back(static_cast<uint32_t>(i));
    const UiDraw* current = nullptr;
    while (!ready.empty()) {
        size_t pick = 0;
        if (current)
            for (size_t k = 0; k < ready.size(); ++k)
                if (draws[ready[k]].sameState(*current)) {
                    pick = k;
                    break;
                }
        uint32_t next = ready[pick];
        ready.erase(ready.begin() + static_cast<std::ptrdiff_t>(pick));
        order.push_back(next);
        current = &draws[next];
        for (uint32_t j : after[next])
            if (--waiting[j] == 0) ready.insert(std::upper_bound(ready.begin(), ready.end(), j), j);
    }
}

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

    static Batch batchOf(const UiBatch& b) {
        Batch o;
        if (b.texture) {
            o.texture = b.texture->id.value();
            o.version = b.texture->version;
        }
        o.firstIndex = b.firstIndex;
        o.indexCount = b.indexCount;
        o.baseVertex = b.baseVertex;
        o.scissor = b.scissor;
        if (b.scissor) o.scissorRect = b.scissorRect;
        return o;
    }
    bool matches(const RenderFrame& f) const {
        if (f.screenWidth != width || f.screenHeight != height || f.uiVertices.size() != vertices.size() ||
            f.uiIndices.size() != indices.size() || f.uiBatches.size() != batches.size())
            return false;
        auto same = [](const void* a, const void* b, size_t bytes) {
            return bytes == 0 || std::memcmp(a, b, bytes) == 0;  // empty vectors may hold no pointer
        };
        if (!same(f.uiVertices.data(), vertices.data(), vertices.size() * sizeof(UiVertex)) ||
            !same(f.uiIndices.data(), indices.data(), indices.size() * sizeof(uint32_t)))
            return false;
        for (size_t i = 0; i < batches.size(); ++i) {
            Batch b = batchOf(f.uiBatches[i]);
            const Batch& o = batches[i];
            if (b.texture != o.texture || b.version != o.version || b.firstIndex != o.firstIndex ||
                b.indexCount != o.indexCount || b.baseVertex != o.baseVertex || b.scissor != o.scissor ||
                !(b.scissorRect.x == o.scissorRect.x && b.scissorRect.y == o.scissorRect.y &&
                  b.scissorRect.width == o.scissorRect.width && b.scissorRect.height == o.scissorRect.height))
                return false;
        }
        return true;
    }
    void take(const RenderFrame& f) {
        width = f.screenWidth;
        height = f.screenHeight;
        vertices.assign(f.uiVertices.begin(), f.uiVertices.end());
        indices.assign(f.uiIndices.begin(), f.uiIndices.end());
        batches.clear();
        for (const UiBatch& b : f.uiBatches) batches.push_back(batchOf(b));
    }
};

/// Everything about the frame's camera passes that decides their pixels, as words to compare.
void passSignature(const RenderFrame& f, std::vector<uint32_t>& sig) {
    sig.clear();
    auto put = [&](const void* p, size_t bytes) {
        size_t at = sig.size();
        sig.resize(at + (bytes + 3) / 4, 0);
        std::memcpy(sig.data() + at, p, bytes);
    };
    auto word = [&](uint32_t v) { sig.push_back(v); };
    auto texture = [&](const TextureData* t) {
        word(t ? t->id.value() : 0);
        word(t ? t->version : 0);
    };
    word(static_cast<uint32_t>(f.screenWidth));
    word(static_cast<uint32_t>(f.screenHeight));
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
        word(static_cast<uint32_t>(p.items.size()));
        for (const DrawItem& d : p.items) {
            word(d.mesh ? d.mesh->id.value() : 0);
            word(d.mesh ? d.mesh->version : 0);
            put(&d.model, sizeof(Mat4));
            word(d.firstIndex);
            word(d.indexCount);
            const DrawMaterial& m = d.material;
            put(&m.baseColor, sizeof(Color));
            texture(m.texture);
            put(&m.uvScale, sizeof(Vec2));
            put(&m.uvOffset, sizeof(Vec2));
            put(&m.emission, sizeof(Color));
            word((m.transparent ? 1u : 0u) | (m.unlit ? 2u : 0u) | (m.doubleSided ? 4u : 0u));
        }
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

/// The pass's lights as the shaders' uniform arrays take them.
struct PassLights {
    int count = 0;
    LightType type[GlRenderer::kMaxLights] = {};
    Vec3 position[GlRenderer::kMaxLights];
    float range[GlRenderer::kMaxLights] = {};
    float pos[GlRenderer::kMaxLights * 4] = {}, dirRange[GlRenderer::kMaxLights * 4] = {},
                                       color[GlRenderer::kMaxLights * 4] = {},
                                       cone[GlRenderer::kMaxLights * 2] = {};
};

}  // namespace

struct GlRenderer::Impl {
    GLuint meshVertex = 0, uiVertex = 0, white = 0;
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
    std::vector<Sorted> opaque, transparent;
    std::vector<const LightItem*> lights;
    // Screen-only frames (menus) rarely change: once one repeats, it is drawn into `retained` and later
    // repeats only copy that image to the screen.
    std::vector<UiDraw> uiDraws;
    std::vector<uint32_t> uiOrder, uiIndices;
    bool reuse = true;
    std::vector<uint32_t> passSig, lastPassSig;  // this frame's and the last frame's camera passes
    bool lastPassSigValid = false;
    UiSnapshot lastUi;
    bool lastUiValid = false;
    // Retained copies of the screen (colour only: nothing draws into them).
    TargetEntry sceneImage, frameImage;  // after the camera passes; after the UI too
    bool sceneReady = false, frameReady = false;
    std::unordered_set<std::string> warned;

    // State last set in this frame, so draws only change what differs.
    GLuint boundProgram = 0, boundVao = 0, boundTexture = 0, boundSampler = 0;
    int cullFace = -1, frontFace = -1;

    ~Impl() {
        for (auto& [id, m] : meshes) m.destroy();
        for (auto& [id, t] : textures) t.destroy();
        for (auto& [id, t] : targets) t.destroy();
        sceneImage.destroy();
        frameImage.destroy();
        for (auto& [key, p] : meshPrograms) glDeleteProgram(p.program);
        for (UiProgram& p : uiPrograms)
            if (p.program) glDeleteProgram(p.program);
        if (meshVertex) glDeleteShader(meshVertex);
        if (uiVertex) glDeleteShader(uiVertex);
        if (uiEbo) glDeleteBuffers(1, &uiEbo);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (white) glDeleteTextures(1, &white);
        for (GLuint sm : magSamplers)
            if (sm) glDeleteSamplers(1, &sm);
    }

    GLuint magSamplers[2] = {0, 0};  // linear, no mipmaps: clamped, repeating

    GLuint magSampler(bool repeat) {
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

    /// The mesh program for `key`, compiled on first use; null when it does not compile.
    MeshProgram* meshProgram(uint32_t key, std::string& error) {
        auto it = meshPrograms.find(key);
        if (it != meshPrograms.end()) return it->second.program ? &it->second : nullptr;
        MeshProgram& m = meshPrograms[key];
        m.program = link(meshVertex, meshFragmentSource(key), error);
        if (!m.program) return nullptr;
        auto loc = [&](const char* n) { return glGetUniformLocation(m.program, n); };
        m.model = loc("uModel");
        m.viewProj = loc("uViewProj");
        m.normalMatrix = loc("uNormalMatrix");
        m.uvTransform = loc("uUvTransform");
        m.baseColor = loc("uBaseColor");
        m.emission = loc("uEmission");
        m.ambient = loc("uAmbient");
        m.lightPos = loc("uLightPos");
        m.lightDirRange = loc("uLightDirRange");
        m.lightColor = loc("uLightColor");
        m.lightCone = loc("uLightCone");
        m.cameraPos = loc("uCameraPos");
        m.fog = loc("uFog");
        useProgram(m.program);
        glUniform1i(loc("uTexture"), 0);
        return &m;
    }
};

namespace {

/// Colour texture and (unless `colourOnly`) depth-stencil buffer of `width` x `height`, left bound as the
/// framebuffer. False when the driver cannot complete it.
bool createTarget(TargetEntry& t, int width, int height, bool colourOnly = false) {
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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

}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
#if defined(__GLIBC__)
    // The software rasteriser allocates its command memory afresh each frame and frees it when the frame
    // is done; glibc's default would hand that memory back to the system every time and take page faults
    // for all of it again in the next frame (about a millisecond of the frame). Keep freed memory.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& s = *r->impl_;
    s.meshVertex = compile(GL_VERTEX_SHADER, kMeshVertex, error);
    if (!s.meshVertex) return nullptr;
    s.uiVertex = compile(GL_VERTEX_SHADER, kUiVertex, error);
    if (!s.uiVertex) return nullptr;
    // The plainest mesh shader proves the sources compile here; the rest follow on first use.
    if (!s.meshProgram(kUnlit, error)) return nullptr;
    const char* uiDefines[3] = {"#define TEXTURED 0\n#define FLIP_V 0\n",
                                "#define TEXTURED 1\n#define FLIP_V 0\n",
                                "#define TEXTURED 1\n#define FLIP_V 1\n"};
    for (int i = 0; i < 3; ++i) {
        UiProgram& u = s.uiPrograms[i];
        u.program = link(s.uiVertex, std::string("#version 330 core\n") + uiDefines[i] + kUiFragment, error);
        if (!u.program) return nullptr;
        u.screen = glGetUniformLocation(u.program, "uScreen");
        glUseProgram(u.program);
        glUniform1i(glGetUniformLocation(u.program, "uTexture"), 0);
    }
    glUseProgram(0);
    s.boundProgram = 0;

    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glGenBuffers(1, &s.uiEbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiEbo);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return r;
}

void GlRenderer::setCacheLifetime(int frames) { impl_->lifetime = std::max(frames, 1); }

void GlRenderer::warn(const std::string& text) {
    if (!impl_->warned.insert(text).second || warnings_.size() >= 100) return;
    warnings_.push_back(text);
    std::fprintf(stderr, "renderer: %s\n", text.c_str());
}

namespace {

/// Uploads (or re-uploads) a mesh; returns null when it cannot be drawn.
MeshEntry* meshFor(GlRenderer::Stats& stats, std::unordered_map<uint32_t, MeshEntry>& cache,
                   const MeshData& m, uint64_t frame, std::string& problem) {
    MeshEntry& e = cache[m.id.value()];
    e.lastUsed = frame;
    if (e.checked && e.version == m.version) return e.valid ? &e : nullptr;
    e.version = m.version;
    e.checked = true;
    e.valid = false;
    size_t n = m.positions.size();
    auto fits = [&](size_t count) { return count == 0 || count == n; };
    if (n == 0) return nullptr;
    if (!fits(m.normals.size()) || !fits(m.uvs.size()) || !fits(m.colors.size())) {
        problem = "mesh " + std::to_string(m.id.value()) + ": normals, uvs or colours do not match positions";
        return nullptr;
    }
    for (uint32_t idx : m.indices)
        if (idx >= n) {
            problem = "mesh " + std::to_string(m.id.value()) + ": index " + std::to_string(idx) + " past " +
                      std::to_string(n) + " vertices";
            return nullptr;
        }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    size_t posBytes = n * sizeof(Vec3), nrmBytes = m.normals.size() * sizeof(Vec3);
    size_t uvBytes = m.uvs.size() * sizeof(Vec2), colBytes = m.colors.size() * sizeof(Color);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(posBytes + nrmBytes + uvBytes + colBytes), nullptr,
                 GL_STATIC_DRAW);
    size_t offset = 0;
    auto attrib = [&](GLuint loc, GLint comps, const void* data, size_t bytes) {
        if (bytes == 0) {
            glDisableVertexAttribArray(loc);
            return;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offset));
        offset += bytes;
    };
    attrib(0, 3, m.positions.data(), posBytes);
    attrib(1, 3, m.normals.data(), nrmBytes);
    attrib(2, 2, m.uvs.data(), uvBytes);
    attrib(3, 4, m.colors.data(), colBytes);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.empty() ? nullptr : m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.indexed = !m.indices.empty();
    e.indexCount = static_cast<uint32_t>(m.indices.size() / 3 * 3);
    e.vertexCount = static_cast<uint32_t>(n / 3 * 3);
    e.hasNormals = !m.normals.empty();
    e.hasColors = !m.colors.empty();
    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (const Vec3& p : m.positions) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
    }
    e.center = (lo + hi) * 0.5f;
    e.extents = (hi - lo) * 0.5f;
    e.valid = true;
    ++stats.meshUploads;
    return &e;
}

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

/// Bit i set when the pass's light i may light some point of the item: directional lights always; a point
/// or spot light only when the item's bounds come within its range (beyond it the falloff is exactly
/// zero). The bounds are the mesh's box turned with the item (a wall is thin), or a sphere round it when
/// the transform shears. The margin keeps rounding in the shader on the zero side.
uint32_t lightsReaching(const PassLights& lights, const Mat4& model, const MeshEntry& mesh) {
    Vec3 c = model.transformPoint(mesh.center);
    Vec3 axis[3];   // unit box axes in the world
    float half[3];  // half sizes along them, metres
    float radius = 0;
    for (int col = 0; col < 3; ++col) {
        Vec3 a{model.m[col][0], model.m[col][1], model.m[col][2]};
        float len = a.length();
        axis[col] = len > 1e-12f ? a / len : Vec3{};
        half[col] = len * std::fabs(mesh.extents[col]);
        radius += half[col];
    }
    bool box = true;
    for (int i = 0; i < 3; ++i)
        box = box && axis[i].lengthSq() > 0.5f && std::fabs(dot(axis[i], axis[(i + 1) % 3])) < 1e-4f;
    uint32_t mask = 0;
    for (int i = 0; i < lights.count; ++i) {
        if (lights.type[i] != LightType::Directional) {
            Vec3 d = lights.position[i] - c;
            float gap;
            if (box) {
                float sq = 0;
                for (int k = 0; k < 3; ++k) {
                    float out = std::max(std::fabs(dot(d, axis[k])) - half[k], 0.0f);
                    sq += out * out;
                }
                gap = std::sqrt(sq);
            } else {
                gap = d.length() - radius;
            }
            if (gap > lights.range[i] * 1.01f + 1e-3f) continue;
        }
        mask |= 1u << i;
    }
    return mask;
}

}  // namespace

void GlRenderer::render(const RenderFrame& frame) {
    Impl& s = *impl_;
    ++s.frame;
    stats_.drawCalls = stats_.meshUploads = stats_.textureUploads = 0;
    s.screenW = std::max(frame.screenWidth, 0);
    s.screenH = std::max(frame.screenHeight, 0);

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
    s.boundProgram = s.boundVao = s.boundTexture = 0;
    s.cullFace = s.frontFace = -1;
    // Values the shaders read for arrays a mesh does not have.
    glVertexAttrib3f(1, 0, 0, 0);
    glVertexAttrib2f(2, 0, 0);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    // Stencil is cleared with depth wherever depth is: the two share one buffer, and clearing depth alone
    // makes the rasteriser keep the stencil bits pixel by pixel.
    const GLbitfield kDepthClear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);

    // Views that stay still (a menu, the room between turns) are not drawn again: when a frame repeats the
    // last one, the screen is copied into retained images, and later repeats copy those back instead of
    // drawing: the camera passes' picture while the passes repeat, the whole screen while the UI does
    // too. Anything that differs from the last frame, by value, id or version, is drawn.
    stats_.passesReused = stats_.screenReused = false;
    bool hasScreen = s.screenW > 0 && s.screenH > 0;
    passSignature(frame, s.passSig);
    bool passesSame =
        s.reuse && hasScreen && frame.releasedIds.empty() && s.lastPassSigValid && s.passSig == s.lastPassSig;
    std::swap(s.passSig, s.lastPassSig);
    s.lastPassSigValid = true;
    bool uiSame = passesSame && s.lastUiValid && s.lastUi.matches(frame);
    if (!uiSame) {
        s.lastUi.take(frame);
        s.lastUiValid = true;
        s.frameReady = false;
    }
    if (!passesSame) s.sceneReady = false;
    if (!s.reuse || !hasScreen) {
        s.sceneImage.destroy();
        s.frameImage.destroy();
    }
    auto blit = [&](GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, s.screenW, s.screenH, 0, 0, s.screenW, s.screenH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    };
    auto image = [&](TargetEntry& t) {
        if (t.fbo && t.width == s.screenW && t.height == s.screenH) return true;
        t.destroy();
        s.boundTexture = 0;
        if (createTarget(t, s.screenW, s.screenH, true)) return true;
        t.destroy();
        return false;
    };
    if (uiSame && s.frameReady) {
        keepCached(frame);
        blit(s.frameImage.fbo, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stats_.passesReused = stats_.screenReused = true;
        finishFrame();
        return;
    }
    // All drawing goes to the screen itself (a framebuffer object can rasterise edge pixels differently);
    // the retained images are copies of it.
    bool keepFrame = uiSame && image(s.frameImage);
    bool drawPasses = true, keepScene = false;
    if (!frame.passes.empty() && passesSame) {
        if (s.sceneReady) {
            drawPasses = false;
            keepCached(frame);
            blit(s.sceneImage.fbo, 0);
            stats_.passesReused = true;
        } else {
            keepScene = image(s.sceneImage);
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
        bool covered = first && (first->clear == ClearMode::Skybox || first->clear == ClearMode::Color) &&
                       first->viewport.x <= 0 && first->viewport.y <= 0 &&
                       first->viewport.x + first->viewport.width >= 1 &&
                       first->viewport.y + first->viewport.height >= 1;
        if (!covered && drawPasses) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
        }
    }

    // Texture lookup: render targets, then uploaded pixels, else white. `flip` is set for render targets,
    // whose rows GL stores bottom first.
    auto textureFor = [&](const TextureData* t, bool& flip) -> GLuint {
        flip = false;
        if (!t) return s.white;
        if (auto it = s.targets.find(t->id.value()); it != s.targets.end()) {
            if (t->id.value() == s.drawingInto) return s.white;
            it->second.lastUsed = s.frame;
            flip = true;
            return it->second.color;
        }
        if (t->pixels.empty()) return s.white;
        TextureEntry& e = s.textures[t->id.value()];
        e.lastUsed = s.frame;
        if (e.texture && e.version == t->version) return e.valid ? e.texture : s.white;
        e.version = t->version;
        e.valid = false;
        if (t->width <= 0 || t->height <= 0 ||
            t->pixels.size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
            warn("texture " + std::to_string(t->id.value()) + ": " + std::to_string(t->pixels.size()) +
                 " bytes for " + std::to_string(t->width) + "x" + std::to_string(t->height) + " RGBA");
            return s.white;
        }
        if (!e.texture) glGenTextures(1, &e.texture);
        s.bindTexture(e.texture);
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
        if (mips) buildMipmaps(*t, s.mipScratch);
        e.mipmaps = mips;
        e.repeat = t->wrap == TextureWrap::Repeat;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        e.valid = true;
        ++stats_.textureUploads;
        return e.texture;
    };

    // A view that mirrors (the engine's camera keeps +X on the screen's right) turns every winding around.
    bool viewMirrored = false;
    PassLights passLights;
    Mat4 viewProj;
    const CameraPass* currentPass = nullptr;
    auto drawMesh = [&](const Sorted& d) {
        const DrawItem& item = *d.item;
        const MeshEntry& m = *d.mesh;
        const DrawMaterial& mat = item.material;
        uint32_t total = m.indexed ? m.indexCount : m.vertexCount;
        if (item.firstIndex >= total) return;
        uint32_t count = item.indexCount == 0 ? total - item.firstIndex
                                              : std::min(item.indexCount, total - item.firstIndex);
        count -= count % 3;
        if (count == 0) return;
        bool flip = false;
        GLuint tex = textureFor(mat.texture, flip);
        const CameraPass& pass = *currentPass;
        bool fog = pass.fog && pass.fogDensity > 0;
        uint32_t key = (mat.unlit ? kUnlit : 0u) | (fog ? kFog : 0u) | (m.hasColors ? kVertexColors : 0u);
        if (tex != s.white) key |= kTextured | (flip ? kFlipV : 0u);
        uint32_t lightMask = 0;
        if (!mat.unlit) {
            if (m.hasNormals) key |= kNormals | (mat.doubleSided ? kDoubleSided : 0u);
            lightMask = d.lights;
            int n = 0;
            for (int i = 0; i < passLights.count; ++i)
                if (lightMask & (1u << i)) {
                    key |= static_cast<uint32_t>(passLights.type[i]) << (kLightTypeShift + 2 * n);
                    ++n;
                }
            key |= static_cast<uint32_t>(n) << kLightCountShift;
        }
        std::string error;
        MeshProgram* prog = s.meshProgram(key, error);
        if (!prog) {
            warn("mesh shader " + std::to_string(key) + ": " + error);
            return;
        }
        s.useProgram(prog->program);
        if (prog->pass != s.passStamp) {
            prog->pass = s.passStamp;
            prog->lightMask = ~0u;
            glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
            if (prog->ambient >= 0)
                glUniform3f(prog->ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
            if (prog->fog >= 0) {
                glUniform3f(prog->cameraPos, pass.cameraPosition.x, pass.cameraPosition.y,
                            pass.cameraPosition.z);
                glUniform4f(prog->fog, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b, pass.fogDensity);
            }
        }
        if (!mat.unlit && prog->lightMask != lightMask) {
            prog->lightMask = lightMask;
            float pos[kMaxLights * 4], dirRange[kMaxLights * 4], color[kMaxLights * 4], cone[kMaxLights * 2];
            int n = 0;
            for (int i = 0; i < passLights.count; ++i) {
                if (!(lightMask & (1u << i))) continue;
                std::copy_n(passLights.pos + i * 4, 4, pos + n * 4);
                std::copy_n(passLights.dirRange + i * 4, 4, dirRange + n * 4);
                std::copy_n(passLights.color + i * 4, 4, color + n * 4);
                std::copy_n(passLights.cone + i * 2, 2, cone + n * 2);
                ++n;
            }
            if (n > 0) {
                if (prog->lightPos >= 0) glUniform4fv(prog->lightPos, n, pos);
                if (prog->lightDirRange >= 0) glUniform4fv(prog->lightDirRange, n, dirRange);
                glUniform4fv(prog->lightColor, n, color);
                if (prog->lightCone >= 0) glUniform2fv(prog->lightCone, n, cone);
            }
        }
        glUniformMatrix4fv(prog->model, 1, GL_FALSE, &item.model.m[0][0]);
        if (prog->normalMatrix >= 0) {
            float nm[9];
            normalMatrix(item.model, nm);
            glUniformMatrix3fv(prog->normalMatrix, 1, GL_FALSE, nm);
        }
        if (prog->uvTransform >= 0)
            glUniform4f(prog->uvTransform, mat.uvScale.x, mat.uvScale.y, mat.uvOffset.x, mat.uvOffset.y);
        glUniform4f(prog->baseColor, mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a);
        if (prog->emission >= 0) glUniform3f(prog->emission, mat.emission.r, mat.emission.g, mat.emission.b);
        if (key & kTextured) s.bindTexture(tex);
        // A mirroring transform turns the winding around; front-facing also decides which side lights a
        // double-sided face.
        int front = (determinant3(item.model) < 0) != viewMirrored ? GL_CW : GL_CCW;
        if (s.frontFace != front) glFrontFace(static_cast<GLenum>(front));
        s.frontFace = front;
        int cull = mat.doubleSided ? 0 : 1;
        if (s.cullFace != cull) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        s.cullFace = cull;
        s.bindVao(m.vao);
        if (m.indexed) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)));
        } else {
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstIndex), static_cast<GLsizei>(count));
        }
        ++stats_.drawCalls;
    };

    for (const CameraPass& pass : frame.passes) {
        if (!drawPasses) break;
        viewMirrored = determinant3(pass.view) < 0;
        int tw = s.screenW, th = s.screenH;
        s.drawingInto = 0;
        if (pass.targetTextureId != 0) {
            if (pass.targetWidth <= 0 || pass.targetHeight <= 0) {
                warn("camera pass into texture " + std::to_string(pass.targetTextureId) + " has no size");
                continue;
            }
            TargetEntry& t = s.targets[pass.targetTextureId];
            t.lastUsed = s.frame;
            if (!t.fbo || t.width != pass.targetWidth || t.height != pass.targetHeight) {
                t.destroy();
                s.boundTexture = 0;
                if (!createTarget(t, pass.targetWidth, pass.targetHeight)) {
                    warn("render target " + std::to_string(pass.targetTextureId) + " is incomplete");
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                    t.destroy();
                    s.targets.erase(pass.targetTextureId);
                    continue;
                }
            }
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            tw = t.width;
            th = t.height;
            s.drawingInto = pass.targetTextureId;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        auto px = [](float v, int size) {
            return std::clamp(static_cast<int>(std::lround(v * static_cast<float>(size))), 0, size);
        };
        int x0 = px(pass.viewport.x, tw), x1 = px(pass.viewport.x + pass.viewport.width, tw);
        int y0 = px(pass.viewport.y, th), y1 = px(pass.viewport.y + pass.viewport.height, th);
        if (x1 <= x0 || y1 <= y0) continue;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        // Clears touch the whole framebuffer unless scissored to the viewport.
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (pass.clear == ClearMode::Skybox || pass.clear == ClearMode::Color) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
        } else if (pass.clear == ClearMode::DepthOnly) {
            glClear(kDepthClear);
        }
        glDisable(GL_SCISSOR_TEST);

        s.lights.clear();
        for (const LightItem& l : pass.lights) s.lights.push_back(&l);
        if (s.lights.size() > static_cast<size_t>(kMaxLights)) {
            auto score = [&](const LightItem* l) {
                if (l->type == LightType::Directional) return 1e30f;
                float gap = std::max(0.0f, distance(l->position, pass.cameraPosition) - l->range);
                return l->intensity / (1.0f + gap);
            };
            std::stable_sort(s.lights.begin(), s.lights.end(),
                             [&](const LightItem* a, const LightItem* b) { return score(a) > score(b); });
            s.lights.resize(kMaxLights);
        }
        passLights = PassLights{};
        passLights.count = static_cast<int>(s.lights.size());
        for (size_t i = 0; i < s.lights.size(); ++i) {
            const LightItem& l = *s.lights[i];
            Vec3 dir = l.direction.normalized();
            float half = std::clamp(l.spotAngle * 0.5f, 0.5f, 89.5f) * kDeg2Rad;
            passLights.type[i] = l.type;
            passLights.position[i] = l.position;
            passLights.range[i] = std::max(l.range, 1e-3f);
            float* p = passLights.pos + i * 4;
            p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 0;
            float* d = passLights.dirRange + i * 4;
            d[0] = dir.x, d[1] = dir.y, d[2] = dir.z, d[3] = passLights.range[i];
            float* c = passLights.color + i * 4;
            c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity, c[2] = l.color.b * l.intensity;
            c[3] = 0;
            passLights.cone[i * 2] = std::cos(half);
            passLights.cone[i * 2 + 1] = std::cos(half * 0.75f);
        }

        s.opaque.clear();
        s.transparent.clear();
        for (const DrawItem& item : pass.items) {
            if (!item.mesh) continue;
            std::string problem;
            MeshEntry* m = meshFor(stats_, s.meshes, *item.mesh, s.frame, problem);
            if (!problem.empty()) warn(problem);
            if (!m) continue;
            Vec3 c = item.model.transformPoint(m->center);
            float d = (c - pass.cameraPosition).lengthSq();
            uint32_t reach = item.material.unlit ? 0u : lightsReaching(passLights, item.model, *m);
            (item.material.transparent ? s.transparent : s.opaque).push_back({d, &item, m, reach});
        }
        if (s.opaque.empty() && s.transparent.empty()) continue;
        // Near to far lets early depth tests skip hidden fragments; far to near for blending.
        std::stable_sort(s.opaque.begin(), s.opaque.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
        std::stable_sort(s.transparent.begin(), s.transparent.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key > b.key; });

        viewProj = pass.projection * pass.view;
        currentPass = &pass;
        ++s.passStamp;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const Sorted& d : s.opaque) drawMesh(d);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const Sorted& d : s.transparent) drawMesh(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    s.drawingInto = 0;
    if (keepScene) {
        blit(0, s.sceneImage.fbo);
        s.sceneReady = true;
    }

    // Screen UI: pixels, y down, drawn in batch order over everything.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!frame.uiBatches.empty() && s.screenW > 0 && s.screenH > 0) {
        glViewport(0, 0, s.screenW, s.screenH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Each change of texture or shader costs the software rasteriser far more than a draw, and UI
        // batches alternate (a panel, its label, the next panel...). Batches whose pixels cannot overlap
        // may be drawn in any order, so they are regrouped by state, keeping the order of every pair
        // that overlaps, and each run of one state becomes one draw.
        size_t vertexCount = frame.uiVertices.size();
        std::vector<UiDraw>& draws = s.uiDraws;
        draws.clear();
        for (size_t bi = 0; bi < frame.uiBatches.size(); ++bi) {
            const UiBatch& b = frame.uiBatches[bi];
            if (b.indexCount == 0) continue;
            bool ok = static_cast<size_t>(b.firstIndex) + b.indexCount <= frame.uiIndices.size();
            for (uint32_t k = 0; ok && k < b.indexCount; ++k)
                ok = static_cast<size_t>(frame.uiIndices[b.firstIndex + k]) + b.baseVertex < vertexCount;
            if (!ok) {
                warn("UI batch " + std::to_string(bi) + " reaches past the UI vertices or indices");
                continue;
            }
            UiDraw d;
            d.batch = static_cast<uint32_t>(bi);
            bool flip = false;
            d.texture = textureFor(b.texture, flip);
            d.program = d.texture == s.white ? 0 : (flip ? 2 : 1);
            if (d.program == 0) d.texture = 0;
            // Mipmapped images drawn larger than their texels sample level 0 with the magnifying filter
            // everywhere; a plain linear sampler gives the same texels without working out a level of
            // detail per pixel (a fullscreen vignette is the common case).
            if (d.program == 1 && b.texture) {
                auto it = s.textures.find(b.texture->id.value());
                if (it != s.textures.end() && it->second.mipmaps &&
                    magnifiedEverywhere(frame, b, static_cast<float>(it->second.width),
                                        static_cast<float>(it->second.height)))
                    d.sampler = s.magSampler(it->second.repeat);
            }
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (uint32_t k = 0; k < b.indexCount; ++k) {
                const Vec2& p = frame.uiVertices[frame.uiIndices[b.firstIndex + k] + b.baseVertex].position;
                lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
                hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
            }
            // Whole pixels around everything the triangles can touch, cut to the clip rect.
            d.x0 = static_cast<int>(std::floor(std::max(lo[0], -1e6f))) - 1;
            d.y0 = static_cast<int>(std::floor(std::max(lo[1], -1e6f))) - 1;
            d.x1 = static_cast<int>(std::ceil(std::min(hi[0], 1e6f))) + 1;
            d.y1 = static_cast<int>(std::ceil(std::min(hi[1], 1e6f))) + 1;
            if (b.scissor) {
                d.scissor = true;
                d.sx = static_cast<int>(std::floor(b.scissorRect.x));
                d.sy = static_cast<int>(std::floor(b.scissorRect.y));
                d.sw = std::max(0, static_cast<int>(std::ceil(b.scissorRect.x + b.scissorRect.width)) - d.sx);
                d.sh =
                    std::max(0, static_cast<int>(std::ceil(b.scissorRect.y + b.scissorRect.height)) - d.sy);
                d.x0 = std::max(d.x0, d.sx), d.y0 = std::max(d.y0, d.sy);
                d.x1 = std::min(d.x1, d.sx + d.sw), d.y1 = std::min(d.y1, d.sy + d.sh);
            }
            draws.push_back(d);
        }
        orderUiDraws(draws, s.uiOrder);

        // Indices in drawing order, each batch's base vertex folded in.
        std::vector<uint32_t>& indices = s.uiIndices;
        indices.clear();
        for (uint32_t di : s.uiOrder) {
            const UiBatch& b = frame.uiBatches[draws[di].batch];
            draws[di].first = static_cast<uint32_t>(indices.size());
            // Whole triangles only, as a draw of its own would take them.
            for (uint32_t k = 0; k < b.indexCount / 3 * 3; ++k)
                indices.push_back(frame.uiIndices[b.firstIndex + k] + b.baseVertex);
        }
        s.bindVao(s.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
        // Orphan and refill: the storage is only reallocated when the UI grows.
        size_t vBytes = frame.uiVertices.size() * sizeof(UiVertex);
        size_t iBytes = indices.size() * sizeof(uint32_t);
        if (vBytes > s.uiVboBytes) s.uiVboBytes = std::max(vBytes, s.uiVboBytes * 2);
        if (iBytes > s.uiEboBytes) s.uiEboBytes = std::max(iBytes, s.uiEboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiVboBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), frame.uiVertices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiEboBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), indices.data());

        bool scissor = false;
        for (size_t oi = 0; oi < s.uiOrder.size();) {
            const UiDraw& d = draws[s.uiOrder[oi]];
            uint32_t first = d.first, count = 0;
            size_t end = oi;
            while (end < s.uiOrder.size() && draws[s.uiOrder[end]].sameState(d)) {
                count += frame.uiBatches[draws[s.uiOrder[end]].batch].indexCount / 3 * 3;
                ++end;
            }
            oi = end;
            if (d.scissor) {
                if (!scissor) glEnable(GL_SCISSOR_TEST);
                scissor = true;
                glScissor(d.sx, s.screenH - (d.sy + d.sh), d.sw, d.sh);
            } else if (scissor) {
                glDisable(GL_SCISSOR_TEST);
                scissor = false;
            }
            UiProgram& prog = s.uiPrograms[d.program];
            s.useProgram(prog.program);
            if (prog.screenW != s.screenW || prog.screenH != s.screenH) {
                prog.screenW = s.screenW;
                prog.screenH = s.screenH;
                glUniform2f(prog.screen, static_cast<float>(s.screenW), static_cast<float>(s.screenH));
            }
            if (d.program != 0) s.bindTexture(d.texture);
            if (d.sampler != s.boundSampler) glBindSampler(0, d.sampler);
            s.boundSampler = d.sampler;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
        if (s.boundSampler) glBindSampler(0, 0);
        s.boundSampler = 0;
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    s.boundVao = s.boundProgram = 0;
    if (keepFrame) {
        blit(0, s.frameImage.fbo);
        s.frameReady = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    finishFrame();
}

void GlRenderer::setFrameReuse(bool on) { impl_->reuse = on; }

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
    stats_.cachedMeshes = s.meshes.size();
    stats_.cachedTextures = s.textures.size();
    stats_.renderTargets = s.targets.size();
}

std::vector<uint8_t> GlRenderer::readPixels() const {
    const Impl& s = *impl_;
    std::vector<uint8_t> rgb;
    if (s.screenW <= 0 || s.screenH <= 0) return rgb;
    size_t row = static_cast<size_t>(s.screenW) * 3;
    std::vector<uint8_t> raw(row * static_cast<size_t>(s.screenH));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screenW, s.screenH, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first.
    rgb.resize(raw.size());
    for (int y = 0; y < s.screenH; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(s.screenH - 1 - y) * row, row,
                    rgb.data() + static_cast<size_t>(y) * row);
    return rgb;
}

bool GlRenderer::writePng(const std::string& path) const {
    std::vector<uint8_t> rgb = readPixels();
    if (rgb.empty()) return false;
    return stbi_write_png(path.c_str(), impl_->screenW, impl_->screenH, 3, rgb.data(), impl_->screenW * 3) !=
           0;
}

}  // namespace hn
