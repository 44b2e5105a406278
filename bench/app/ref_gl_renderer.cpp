/*
 * Draws a RenderFrame with OpenGL: camera passes first, into the screen or a texture, then UI
 * batches over the top. Meshes, textures and render targets are uploaded on first use and cached
 * by id in Impl. A changed version number triggers a new upload, and entries leave when released
 * or long unused. Within a pass, meshFor resolves items, which are sorted by distance and handed
 * to drawMesh, and that asks textureFor for the image to bind. create has to succeed before
 * render, readPixels returns what render left on the screen, and a current GL context is needed
 * throughout, destruction included.
 */
#include "ref_gl_renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace hn::ref {

namespace {

// Attribute locations 0 to 3 are the ones meshFor fills, so both have to change together. The UV
// transform scales before it offsets: u 0.25 with scale 2 and offset 0.5 gives 1.0. World position
// is passed on because point lights, spots and fog are computed per fragment in world space.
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

// Lighting starts from ambient and adds each light times its facing and falloff. With x as
// distance over range, falloff at x 0.5 is 0.9375 squared over 7.25, about 0.12, and the window
// brings it to exactly 0 at x 1, so a light has no visible edge at its range. Emission is added
// after lighting and before fog, so glowing surfaces fade with distance too. A density of 0.02 at
// 50 units keeps exp(-1), about 37 percent, of the surface colour. The light arrays hold 8
// entries, which kMaxLights must not exceed.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform bool uFlipV;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosType[8];   // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirRange[8];  // xyz direction of travel, w range
uniform vec4 uLightColor[8];     // rgb colour times intensity
uniform vec2 uLightCone[8];      // cosines of the outer and inner half angles
uniform vec3 uCameraPos;
uniform vec4 uFog;               // rgb colour, a density (0: off)
void main() {
    vec2 uv = uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 albedo = uBaseColor * texture(uTexture, uv) * vColor;
    vec3 color = albedo.rgb;
    if (!uUnlit) {
        float len = length(vNormal);
        bool hasNormal = len > 0.5;
        vec3 n = hasNormal ? vNormal / len : vec3(0.0);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l;
            float att = 1.0;
            int type = int(uLightPosType[i].w + 0.5);
            if (type == 0) {
                l = -uLightDirRange[i].xyz;
            } else {
                vec3 d = uLightPosType[i].xyz - vWorldPos;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = dist / max(uLightDirRange[i].w, 1e-4);
                float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
                att = window * window / (1.0 + 25.0 * x * x);
                if (type == 2) att *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-l, uLightDirRange[i].xyz));
            }
            float ndl = hasNormal ? max(dot(n, l), 0.0) : 1.0;
            light += uLightColor[i].rgb * (ndl * att);
        }
        color *= light;
    }
    color += uEmission;
    if (uFog.a > 0.0) color = mix(uFog.rgb, color, exp(-uFog.a * length(vWorldPos - uCameraPos)));
    fragColor = vec4(color, albedo.a);
}
)";

// Maps pixels with y down to clip space with y up. On an 800 by 600 screen the point (200, 150)
// becomes (-0.5, 0.5), and (0, 0) lands in the top left corner.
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

// There is no lighting or fog here: the texel is multiplied by the vertex colour. An untextured
// batch samples the white texture and so shows its vertex colours unchanged.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform bool uFlipV;
void main() {
    fragColor = texture(uTexture, uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv) * vColor;
}
)";

// Returns 0 on failure, with the stage name and the driver's log in error and the shader object
// already deleted. The log is cut to fit 2048 bytes including its terminator.
GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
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

// Returns a program the caller owns, or 0 with error filled. Each failing path deletes what was
// created before it, so nothing is left for the caller to free.
GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing it
    // here means the shader names need not be kept, whether the link succeeded or not.
    glDeleteShader(v);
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
    // Matrices are indexed column first, so a, b, c are the first row of the 3x3 part and not its
    // first column. Mixing the two up would yield the plain inverse instead of its transpose.
    float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A flattened transform, such as a scale of 0 on one axis, has no inverse. Zero is used then,
    // giving zero normals instead of infinities or NaN. For a scale of (2, 1, 1) the determinant
    // is 2 and the result is diag(0.5, 1, 1), which keeps normals perpendicular to the stretched
    // surface.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // Rows of the inverse transpose are the cofactors; stored column-major.
    float r[3][3] = {{A, B, C},
                     {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                     {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = r[row][col] * inv;
}

// Only the sign of the result matters to the callers: negative means the transform mirrors, as a
// scale of (-1, 1, 1) does, and so reverses triangle winding.
float determinant3(const Mat4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// The cache entries have no destructor that frees GL objects, so destroy has to run before an
// entry is erased from its map or its objects leak. destroy zeroes the names, which makes a second
// call harmless.
struct MeshEntry {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    uint32_t indexCount = 0;  // 0 with indexed == false: vertexCount drawn as arrays
    uint32_t vertexCount = 0;
    bool indexed = false;
    bool checked = false;  // version has been validated (and uploaded when valid)
    bool valid = false;    // false: the data was rejected; draws are skipped until it changes
    Vec3 center;           // model-space bounds centre, for sorting
    void destroy() {
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        ebo = vbo = vao = 0;
    }
};

// width and height describe the storage GL has allocated, not the latest data offered, since they
// change only when glTexImage2D runs. textureFor relies on that to choose between refilling and
// reallocating.
struct TextureEntry {
    GLuint texture = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
    int width = 0, height = 0;
    bool valid = false;
    void destroy() {
        if (texture) glDeleteTextures(1, &texture);
        texture = 0;
    }
};

// Colour is a texture because later draws can sample it; depth is a renderbuffer because it serves
// only the depth test. The recorded size is compared with each pass to decide whether the target
// must be rebuilt.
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

// key is the squared distance from the camera to the mesh centre; squaring keeps the order and
// saves a root. The item pointer refers into the RenderFrame and the mesh pointer into the cache,
// so an entry is good only for the pass that built it.
struct Sorted {
    float key;
    const DrawItem* item;
    MeshEntry* mesh;
};

}  // namespace

struct GlRenderer::Impl {
    GLuint meshProgram = 0, uiProgram = 0, white = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    struct {
        GLint model, viewProj, normalMatrix, uvTransform, texture, flipV, baseColor, emission, unlit, ambient,
            lightCount, lightPosType, lightDirRange, lightColor, lightCone, cameraPos, fog;
    } mu{};
    struct {
        GLint screen, texture, flipV;
    } uu{};
    // Sorted keeps pointers to these entries while other meshes are still being inserted. That
    // works because unordered_map does not move its elements when it rehashes, and render erases
    // meshes only before the first pass and after the last. A container that relocates its
    // elements would break it.
    std::unordered_map<uint32_t, MeshEntry> meshes;
    std::unordered_map<uint32_t, TextureEntry> textures;
    std::unordered_map<uint32_t, TargetEntry> targets;
    uint64_t frame = 0;
    // Counted in rendered frames, not in time.
    int lifetime = 300;
    int screenW = 0, screenH = 0;
    uint32_t drawingInto = 0;  // target id of the pass being drawn: never sampled while bound
    std::vector<Sorted> opaque, transparent;
    std::vector<const LightItem*> lights;
    // Every text ever passed to warn, so that a problem recurring each frame is reported once.
    std::unordered_set<std::string> warned;

    // The GL context must still be current here. Zero names are skipped, so this also cleans up
    // after a create that stopped halfway, for instance with meshProgram linked and uiProgram
    // still 0.
    ~Impl() {
        for (auto& [id, m] : meshes) m.destroy();
        for (auto& [id, t] : textures) t.destroy();
        for (auto& [id, t] : targets) t.destroy();
        if (uiEbo) glDeleteBuffers(1, &uiEbo);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (white) glDeleteTextures(1, &white);
        if (meshProgram) glDeleteProgram(meshProgram);
        if (uiProgram) glDeleteProgram(uiProgram);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, after Impl, because deleting through the unique_ptr needs the complete type.
GlRenderer::~GlRenderer() = default;

// Returns null with error filled when either program fails to build. The partly built renderer is
// then destroyed by its unique_ptr, which frees the program that did link.
std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& s = *r->impl_;
    s.meshProgram = link(kMeshVertex, kMeshFragment, error);
    if (!s.meshProgram) return nullptr;
    s.uiProgram = link(kUiVertex, kUiFragment, error);
    if (!s.uiProgram) return nullptr;
    auto mloc = [&](const char* n) { return glGetUniformLocation(s.meshProgram, n); };
    // The values are assigned by position, so this list must keep the order in which the mu fields
    // are declared. A swapped pair would still compile, as all of them are GLint. A uniform the
    // driver has removed yields -1, which the glUniform calls ignore.
    s.mu = {mloc("uModel"),         mloc("uViewProj"),   mloc("uNormalMatrix"),
            mloc("uUvTransform"),   mloc("uTexture"),    mloc("uFlipV"),
            mloc("uBaseColor"),     mloc("uEmission"),   mloc("uUnlit"),
            mloc("uAmbient"),       mloc("uLightCount"), mloc("uLightPosType"),
            mloc("uLightDirRange"), mloc("uLightColor"), mloc("uLightCone"),
            mloc("uCameraPos"),     mloc("uFog")};
    s.uu = {glGetUniformLocation(s.uiProgram, "uScreen"), glGetUniformLocation(s.uiProgram, "uTexture"),
            glGetUniformLocation(s.uiProgram, "uFlipV")};

    // One opaque white texel stands in wherever there is no usable texture. Multiplying by it
    // changes nothing, so the shaders need no separate untextured path.
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and a texture without them would be incomplete
    // and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glGenBuffers(1, &s.uiEbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    // The element buffer binding is stored in the bound vertex array, unlike the GL_ARRAY_BUFFER
    // binding. It therefore has to happen after glBindVertexArray, and render need not repeat it.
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

// Values below 1 become 1. Stale entries are looked for only every 30th frame, so an entry can
// outlive this limit by up to 30 frames.
void GlRenderer::setCacheLifetime(int frames) { impl_->lifetime = std::max(frames, 1); }

void GlRenderer::warn(const std::string& text) {
    // The insert comes first, so a repeated text stops here. Once 100 warnings are stored, new
    // texts are neither stored nor printed, which bounds both the list and the log.
    if (!impl_->warned.insert(text).second || warnings_.size() >= 100) return;
    warnings_.push_back(text);
    std::fprintf(stderr, "renderer: %s\n", text.c_str());
}

namespace {

/// Uploads (or re-uploads) a mesh; returns null when it cannot be drawn.
MeshEntry* meshFor(GlRenderer::Stats& stats, std::unordered_map<uint32_t, MeshEntry>& cache,
                   const MeshData& m, uint64_t frame, std::string& problem) {
    // An unknown id creates an empty entry here, whose checked flag is false and so forces
    // validation. Marking use before validation keeps a rejected mesh cached as well, so its data
    // is not scanned again and its problem is not reported again until the version changes.
    MeshEntry& e = cache[m.id.value()];
    e.lastUsed = frame;
    if (e.checked && e.version == m.version) return e.valid ? &e : nullptr;
    e.version = m.version;
    e.checked = true;
    e.valid = false;
    size_t n = m.positions.size();
    auto fits = [&](size_t count) { return count == 0 || count == n; };
    // A mesh with no positions counts as nothing to draw, not as an error, so problem stays empty.
    if (n == 0) return nullptr;
    if (!fits(m.normals.size()) || !fits(m.uvs.size()) || !fits(m.colors.size())) {
        problem = "mesh " + std::to_string(m.id.value()) + ": normals, uvs or colours do not match positions";
        return nullptr;
    }
    // An index past the vertices would make the GPU read outside the buffer. The scan covers every
    // index but runs once per version, not once per draw.
    for (uint32_t idx : m.indices)
        if (idx >= n) {
            problem = "mesh " + std::to_string(m.id.value()) + ": index " + std::to_string(idx) + " past " +
                      std::to_string(n) + " vertices";
            return nullptr;
        }
    // A new version of a known mesh reuses the same objects, and only their contents are replaced.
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
    // Arrays are laid one after another in a single buffer, not interleaved. With 100 vertices of
    // 12-byte positions, no normals and some uvs, the uvs start at byte 1200. A stride of 0 means
    // tightly packed, so Vec3, Vec2 and Color must consist of nothing but their floats.
    auto attrib = [&](GLuint loc, GLint comps, const void* data, size_t bytes) {
        if (bytes == 0) {
            // An earlier version of this mesh may have had the array, and the vertex array object
            // remembers that. Disabling it makes the shader read the constant value set in render.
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
    // Unbinding keeps later element buffer bindings from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    e.indexed = !m.indices.empty();
    // Leftover indices that form no full triangle are dropped: 8 indices count as 6, and 2 as 0,
    // which drawMesh then skips.
    e.indexCount = static_cast<uint32_t>(m.indices.size() / 3 * 3);
    e.vertexCount = static_cast<uint32_t>(n / 3 * 3);
    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (const Vec3& p : m.positions) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
    }
    // This is the middle of the bounding box, not the average vertex, so densely modelled areas do
    // not pull it to one side.
    e.center = (lo + hi) * 0.5f;
    e.valid = true;
    ++stats.meshUploads;
    return &e;
}

}  // namespace

void GlRenderer::render(const RenderFrame& frame) {
    Impl& s = *impl_;
    ++s.frame;
    // These counters cover one frame. The cache sizes in stats_ are filled in at the end, after
    // stale entries have gone.
    stats_.drawCalls = stats_.meshUploads = stats_.textureUploads = 0;
    s.screenW = std::max(frame.screenWidth, 0);
    s.screenH = std::max(frame.screenHeight, 0);

    // An id is looked up in all three caches because the list does not say what kind of object it
    // named. This runs before any drawing, so an id that is released and used again in the same
    // frame gets a fresh upload.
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
    // glClear obeys the scissor test and the write masks, so these must be set before the first
    // clear below.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75. This matters for render
    // targets, whose alpha is used when they are sampled later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    // Values the shaders read for arrays a mesh does not have.
    glVertexAttrib3f(1, 0, 0, 0);
    glVertexAttrib2f(2, 0, 0);
    // Together with the zero normal and uv, white means a mesh without colours shows its material
    // unchanged. These values belong to the context and not to a vertex array, so setting them
    // once serves all meshes.
    glVertexAttrib4f(3, 1, 1, 1, 1);

    // A screen no pass clears whole would show whatever the last frame left.
    {
        const CameraPass* first = nullptr;
        for (const CameraPass& p : frame.passes)
            if (p.targetTextureId == 0) {
                first = &p;
                break;
            }
        // Viewports are fractions of the screen. A first pass at x 0 with width 0.5 ends at 0.5,
        // so it does not cover the screen and the black clear runs.
        bool covered = first && (first->clear == ClearMode::Skybox || first->clear == ClearMode::Color) &&
                       first->viewport.x <= 0 && first->viewport.y <= 0 &&
                       first->viewport.x + first->viewport.width >= 1 &&
                       first->viewport.y + first->viewport.height >= 1;
        if (!covered) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }

    // Texture lookup: render targets, then uploaded pixels, else white. `flip` is set for render targets,
    // whose rows GL stores bottom first.
    auto textureFor = [&](const TextureData* t, bool& flip) -> GLuint {
        flip = false;
        if (!t) return s.white;
        // A target takes precedence over pixels stored under the same id. It is known from its
        // first pass on, so sampling it earlier in a frame than its pass shows the previous
        // frame's picture, or the fallback if it has not been drawn yet.
        if (auto it = s.targets.find(t->id.value()); it != s.targets.end()) {
            // Sampling a texture while it is attached to the framebuffer being drawn is undefined
            // in GL, so a surface showing its own target appears white for that pass.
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
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // The same size lets the existing storage be refilled without a new allocation, which
        // suits textures that change often. A new entry has size 0 by 0, and sizes of 0 were
        // rejected above, so its first upload takes the other branch.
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
        // Mipmaps are built only for linear filtering and have to be rebuilt after each upload,
        // since replacing level 0 leaves the smaller levels showing the old image.
        bool mips = linear && t->mipmaps;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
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
    // Expects the mesh program to be bound and the pass's camera, light and fog uniforms to be
    // set; it sets only what differs per item.
    auto drawMesh = [&](const Sorted& d) {
        const DrawItem& item = *d.item;
        const MeshEntry& m = *d.mesh;
        const DrawMaterial& mat = item.material;
        uint32_t total = m.indexed ? m.indexCount : m.vertexCount;
        // This check also keeps the unsigned subtraction below from wrapping. With total 12 and
        // firstIndex 6, an indexCount of 0 draws the remaining 6, 100 is cut to 6, and 4 is
        // rounded down to 3.
        if (item.firstIndex >= total) return;
        uint32_t count = item.indexCount == 0 ? total - item.firstIndex
                                              : std::min(item.indexCount, total - item.firstIndex);
        count -= count % 3;
        if (count == 0) return;
        float nm[9];
        normalMatrix(item.model, nm);
        glUniformMatrix4fv(s.mu.model, 1, GL_FALSE, &item.model.m[0][0]);
        glUniformMatrix3fv(s.mu.normalMatrix, 1, GL_FALSE, nm);
        glUniform4f(s.mu.uvTransform, mat.uvScale.x, mat.uvScale.y, mat.uvOffset.x, mat.uvOffset.y);
        glUniform4f(s.mu.baseColor, mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a);
        glUniform3f(s.mu.emission, mat.emission.r, mat.emission.g, mat.emission.b);
        glUniform1i(s.mu.unlit, mat.unlit ? 1 : 0);
        bool flip = false;
        // textureFor may upload and leave its own texture bound, so the binding for the draw
        // follows it.
        GLuint tex = textureFor(mat.texture, flip);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(s.mu.flipV, flip ? 1 : 0);
        // A mirroring transform turns the winding around; front-facing also decides which side lights a
        // double-sided face.
        glFrontFace((determinant3(item.model) < 0) != viewMirrored ? GL_CW : GL_CCW);
        if (mat.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glBindVertexArray(m.vao);
        if (m.indexed) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)));
        } else {
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstIndex), static_cast<GLsizei>(count));
        }
        ++stats_.drawCalls;
    };

    for (const CameraPass& pass : frame.passes) {
        // Set for each pass because drawMesh captures it by reference and passes can have
        // different views.
        viewMirrored = determinant3(pass.view) < 0;
        int tw = s.screenW, th = s.screenH;
        // Cleared before the target is chosen, so a screen pass following a texture pass may
        // sample that texture.
        s.drawingInto = 0;
        if (pass.targetTextureId != 0) {
            if (pass.targetWidth <= 0 || pass.targetHeight <= 0) {
                warn("camera pass into texture " + std::to_string(pass.targetTextureId) + " has no size");
                continue;
            }
            TargetEntry& t = s.targets[pass.targetTextureId];
            t.lastUsed = s.frame;
            if (!t.fbo || t.width != pass.targetWidth || t.height != pass.targetHeight) {
                // A size change rebuilds all three objects, because colour and depth must stay the
                // same size as the target. On a new entry the names are 0 and this does nothing.
                t.destroy();
                t.width = pass.targetWidth;
                t.height = pass.targetHeight;
                glGenTextures(1, &t.color);
                glBindTexture(GL_TEXTURE_2D, t.color);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glGenRenderbuffers(1, &t.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
                glGenFramebuffers(1, &t.fbo);
                glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
                // On failure the entry is removed, so textureFor will not hand out a dead texture,
                // and the next pass into this id tries again from the start.
                if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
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
        // Both edges are rounded, not the width, so neighbouring viewports meet without a gap or
        // overlap. At 101 pixels, halves split at 50.5, which rounds to 51: the left covers 0 to
        // 51 and the right 51 to 101. The clamp keeps views that reach outside within the target.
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
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clear == ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        s.opaque.clear();
        s.transparent.clear();
        for (const DrawItem& item : pass.items) {
            if (!item.mesh) continue;
            std::string problem;
            // Done for all items before the pass's uniforms are set, since uploading changes the
            // bound vertex array and the sort needs each mesh's centre.
            MeshEntry* m = meshFor(stats_, s.meshes, *item.mesh, s.frame, problem);
            if (!problem.empty()) warn(problem);
            if (!m) continue;
            Vec3 c = item.model.transformPoint(m->center);
            float d = (c - pass.cameraPosition).lengthSq();
            (item.material.transparent ? s.transparent : s.opaque).push_back({d, &item, m});
        }
        // A pass with nothing to draw has already done its clear, so skipping the rest still
        // leaves the right background.
        if (s.opaque.empty() && s.transparent.empty()) continue;
        // Near to far lets early depth tests skip hidden fragments; far to near for blending.
        std::stable_sort(s.opaque.begin(), s.opaque.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
        std::stable_sort(s.transparent.begin(), s.transparent.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key > b.key; });

        s.lights.clear();
        for (const LightItem& l : pass.lights) s.lights.push_back(&l);
        if (s.lights.size() > static_cast<size_t>(kMaxLights)) {
            // Directional lights rank first because they reach everything. Others rank by
            // intensity, reduced by how far the camera is outside their range: intensity 2 at
            // distance 15 with range 10 has a gap of 5 and scores 2 / 6, about 0.33. Inside the
            // range the gap is 0 and intensity alone decides. The choice is made per camera, not
            // per object.
            auto score = [&](const LightItem* l) {
                if (l->type == LightType::Directional) return 1e30f;
                float gap = std::max(0.0f, distance(l->position, pass.cameraPosition) - l->range);
                return l->intensity / (1.0f + gap);
            };
            std::stable_sort(s.lights.begin(), s.lights.end(),
                             [&](const LightItem* a, const LightItem* b) { return score(a) > score(b); });
            s.lights.resize(kMaxLights);
        }
        // Unused slots stay zero, because the arrays are uploaded at full length whatever the
        // light count is.
        float posType[kMaxLights * 4] = {}, dirRange[kMaxLights * 4] = {}, color[kMaxLights * 4] = {};
        float cone[kMaxLights * 2] = {};
        for (size_t i = 0; i < s.lights.size(); ++i) {
            const LightItem& l = *s.lights[i];
            Vec3 dir = l.direction.normalized();
            // spotAngle is the full cone in degrees. An angle of 60 gives a half angle of 30: the
            // outer cosine is 0.866 and the inner one, at 22.5 degrees, is 0.924, with the light
            // fading between them. The clamp keeps the two cosines apart and in rising order, as
            // smoothstep is undefined when its edges are equal or reversed.
            float half = std::clamp(l.spotAngle * 0.5f, 0.5f, 89.5f) * kDeg2Rad;
            float typeValue =
                l.type == LightType::Directional ? 0.0f : (l.type == LightType::Point ? 1.0f : 2.0f);
            float* p = posType + i * 4;
            p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = typeValue;
            float* d = dirRange + i * 4;
            d[0] = dir.x, d[1] = dir.y, d[2] = dir.z, d[3] = std::max(l.range, 1e-3f);
            float* c = color + i * 4;
            c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity, c[2] = l.color.b * l.intensity;
            cone[i * 2] = std::cos(half);
            cone[i * 2 + 1] = std::cos(half * 0.75f);
        }
        // The view applies first, then the projection, matching the column vectors in the shader.
        Mat4 viewProj = pass.projection * pass.view;
        glUseProgram(s.meshProgram);
        glUniformMatrix4fv(s.mu.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        glUniform1i(s.mu.texture, 0);
        glUniform3f(s.mu.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
        glUniform3f(s.mu.cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
        float density = pass.fog ? std::max(pass.fogDensity, 0.0f) : 0.0f;
        glUniform4f(s.mu.fog, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b, density);
        glUniform1i(s.mu.lightCount, static_cast<GLint>(s.lights.size()));
        glUniform4fv(s.mu.lightPosType, kMaxLights, posType);
        glUniform4fv(s.mu.lightDirRange, kMaxLights, dirRange);
        glUniform4fv(s.mu.lightColor, kMaxLights, color);
        glUniform2fv(s.mu.lightCone, kMaxLights, cone);

        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const Sorted& d : s.opaque) drawMesh(d);
        glEnable(GL_BLEND);
        // Transparent surfaces are still tested against opaque depth but do not write their own,
        // so one does not cut out another drawn later. The mask is turned on again afterwards
        // because a depth clear has no effect while it is off.
        glDepthMask(GL_FALSE);
        for (const Sorted& d : s.transparent) drawMesh(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    s.drawingInto = 0;

    // Screen UI: pixels, y down, drawn in batch order over everything.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The size check also skips a minimised window and keeps the UI shader from dividing by zero.
    if (!frame.uiBatches.empty() && s.screenW > 0 && s.screenH > 0) {
        glViewport(0, 0, s.screenW, s.screenH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glUseProgram(s.uiProgram);
        glUniform2f(s.uu.screen, static_cast<float>(s.screenW), static_cast<float>(s.screenH));
        glUniform1i(s.uu.texture, 0);
        glBindVertexArray(s.uiVao);
        // The vertex array bound above brings its element buffer with it but not this binding, so
        // the vertex buffer has to be bound explicitly before glBufferData.
        glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
                     frame.uiVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.uiIndices.size() * sizeof(uint32_t)),
                     frame.uiIndices.data(), GL_STREAM_DRAW);
        size_t vertexCount = frame.uiVertices.size();
        for (size_t bi = 0; bi < frame.uiBatches.size(); ++bi) {
            const UiBatch& b = frame.uiBatches[bi];
            if (b.indexCount == 0) continue;
            // The sums are made in size_t so that large 32-bit values do not wrap and pass the
            // test. A batch with firstIndex 6 and indexCount 6 needs at least 12 indices. The
            // range is checked first because the loop below reads those indices, and a failing
            // batch is skipped without affecting the others.
            bool ok = static_cast<size_t>(b.firstIndex) + b.indexCount <= frame.uiIndices.size();
            for (uint32_t k = 0; ok && k < b.indexCount; ++k)
                ok = static_cast<size_t>(frame.uiIndices[b.firstIndex + k]) + b.baseVertex < vertexCount;
            if (!ok) {
                warn("UI batch " + std::to_string(bi) + " reaches past the UI vertices or indices");
                continue;
            }
            if (b.scissor) {
                // Rounding outwards keeps pixels that are only partly covered: x 10.4 with width
                // 5.2 ends at 15.6, so it becomes 10 to 16, 6 pixels wide. Negative sizes become
                // 0, which glScissor accepts and which hides the batch.
                int sx = static_cast<int>(std::floor(b.scissorRect.x));
                int sy = static_cast<int>(std::floor(b.scissorRect.y));
                int sw = std::max(0, static_cast<int>(std::ceil(b.scissorRect.x + b.scissorRect.width)) - sx);
                int sh =
                    std::max(0, static_cast<int>(std::ceil(b.scissorRect.y + b.scissorRect.height)) - sy);
                glEnable(GL_SCISSOR_TEST);
                // GL measures the scissor from the bottom. On a 600 pixel high screen, a box from
                // y 20 with height 30 starts at 600 - 50 = 550.
                glScissor(sx, s.screenH - (sy + sh), sw, sh);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            bool flip = false;
            glBindTexture(GL_TEXTURE_2D, textureFor(b.texture, flip));
            glUniform1i(s.uu.flipV, flip ? 1 : 0);
            // The base vertex is added to each index by GL, so a batch can number its vertices
            // from 0 wherever they lie in the shared buffer.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)),
                static_cast<GLint>(b.baseVertex));
            ++stats_.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);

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

// Returns the screen as tightly packed RGB with the top row first, using the size from the last
// render, or an empty vector if that size was zero or nothing was rendered. Call it before the
// buffers are swapped, since the back buffer's content is undefined afterwards.
std::vector<uint8_t> GlRenderer::readPixels() const {
    const Impl& s = *impl_;
    std::vector<uint8_t> rgb;
    if (s.screenW <= 0 || s.screenH <= 0) return rgb;
    size_t row = static_cast<size_t>(s.screenW) * 3;
    std::vector<uint8_t> raw(row * static_cast<size_t>(s.screenH));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The default alignment of 4 pads rows: at width 5 a row is 15 bytes but GL would write 16,
    // which would skew the picture and run past the end of raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screenW, s.screenH, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first.
    rgb.resize(raw.size());
    // Output row 0 comes from GL row screenH - 1, and the last output row from GL row 0.
    for (int y = 0; y < s.screenH; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(s.screenH - 1 - y) * row, row,
                    rgb.data() + static_cast<size_t>(y) * row);
    return rgb;
}

// Returns false both when there is no picture to save and when the file cannot be written. The
// last argument to stb is the row stride in bytes, which fits the unpadded rows of readPixels.
bool GlRenderer::writePng(const std::string& path) const {
    std::vector<uint8_t> rgb = readPixels();
    if (rgb.empty()) return false;
    return stbi_write_png(path.c_str(), impl_->screenW, impl_->screenH, 3, rgb.data(), impl_->screenW * 3) !=
           0;
}

}  // namespace hn::ref
