// Shader programs: the mesh vertex shader, fragment shaders built per feature set, and the UI programs.
#include "engine/backend/gl_internal.h"

namespace hn {
namespace gl {

namespace {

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
#if LIGHTMAPPED
in vec2 vLightmapUv;
uniform sampler2D uLightmap;
#endif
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
#if LIGHTMAPPED
    vec3 light = texture(uLightmap, vLightmapUv).rgb;
#else
    vec3 light = uAmbient;
#endif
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

}  // namespace

// The mesh vertex shader, after its version line; instanced draws compile it with INSTANCED, taking the
// model and normal matrices of each instance as attributes in place of the per-draw uniforms.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 7) in vec2 aUv2;
#ifdef INSTANCED
layout(location = 8) in mat4 aModel;
layout(location = 12) in mat3 aNormalMatrix;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define aModel uModel
#define aNormalMatrix uNormalMatrix
#endif
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uLightmapST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vLightmapUv;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vLightmapUv = aUv2 * uLightmapST.xy + uLightmapST.zw;
    gl_Position = uViewProj * world;
}
)";

const char* const kUiVertex = R"(#version 330 core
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
const char* const kUiFragment = R"(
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
    define("LIGHTMAPPED", key & kLightmapped);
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

}  // namespace gl

GlRenderer::Impl::MeshProgram* GlRenderer::Impl::meshProgram(uint32_t key, std::string& error) {
    auto it = meshPrograms.find(key);
    if (it != meshPrograms.end()) return it->second.program ? &it->second : nullptr;
    MeshProgram& m = meshPrograms[key];
    m.program = gl::link(key & gl::kSkinned     ? skinVertex
                         : key & gl::kInstanced ? instancedVertex
                                                : meshVertex,
                         gl::meshFragmentSource(key), error);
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
    m.bones = loc("uBones");
    m.lightmapST = loc("uLightmapST");
    useProgram(m.program);
    glUniform1i(loc("uTexture"), 0);
    if (GLint lm = loc("uLightmap"); lm >= 0) glUniform1i(lm, 1);
    return &m;
}

bool GlRenderer::Impl::createPrograms(std::string& error) {
    meshVertex = gl::compile(GL_VERTEX_SHADER, std::string("#version 330 core\n") + gl::kMeshVertex, error);
    if (!meshVertex) return false;
    skinVertex = gl::compile(GL_VERTEX_SHADER, gl::kSkinVertex, error);
    if (!skinVertex) return false;
    instancedVertex =
        gl::compile(GL_VERTEX_SHADER, std::string("#version 330 core\n#define INSTANCED\n") + gl::kMeshVertex, error);
    if (!instancedVertex) return false;
    uiVertex = gl::compile(GL_VERTEX_SHADER, gl::kUiVertex, error);
    if (!uiVertex) return false;
    // The plainest mesh shader proves the sources compile here; the rest follow on first use.
    if (!meshProgram(gl::kUnlit, error)) return false;
    const char* uiDefines[3] = {"#define TEXTURED 0\n#define FLIP_V 0\n",
                                "#define TEXTURED 1\n#define FLIP_V 0\n",
                                "#define TEXTURED 1\n#define FLIP_V 1\n"};
    for (int i = 0; i < 3; ++i) {
        UiProgram& u = uiPrograms[i];
        u.program =
            gl::link(uiVertex, std::string("#version 330 core\n") + uiDefines[i] + gl::kUiFragment, error);
        if (!u.program) return false;
        u.screen = glGetUniformLocation(u.program, "uScreen");
        glUseProgram(u.program);
        glUniform1i(glGetUniformLocation(u.program, "uTexture"), 0);
    }
    glUseProgram(0);
    boundProgram = 0;
    return true;
}

}  // namespace hn
