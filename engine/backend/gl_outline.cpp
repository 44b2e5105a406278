// Outlines, after a pass's opaque items: first every mask marks its object's pixels in the stencil
// (no colour, whatever is in front), then every fill draws its mesh pushed out along the smoothed normals
// of texture channel 3 (in world space, so a scaled object keeps an even rim), unlit, depth-tested but
// not written, only outside the marked pixels: a rim around the object, also where it sits flush in a
// wall.
#include <cmath>

#include "engine/backend/gl_internal.h"

namespace hn {

using namespace gl;

namespace {

constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uWidth;
out vec3 vWorldPos;
void main() {
    vec3 n = uNormalMatrix * aSmoothNormal;
    float len = length(n);
    vec4 world = uModel * vec4(aPosition, 1.0);
    if (len > 1e-5) world.xyz += n / len * uWidth;
    vWorldPos = world.xyz;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kOutlineFragment = R"(#version 330 core
in vec3 vWorldPos;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec4 uFog;
void main() {
    vec3 color = mix(uFog.rgb, uColor.rgb, exp(-uFog.a * length(vWorldPos - uCameraPos)));
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace

bool GlRenderer::Impl::createOutlineProgram(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kOutlineVertex, error);
    if (!vs) return false;
    GLuint p = link(vs, kOutlineFragment, error);
    glDeleteShader(vs);
    if (!p) return false;
    outline.program = p;
    outline.model = glGetUniformLocation(p, "uModel");
    outline.viewProj = glGetUniformLocation(p, "uViewProj");
    outline.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    outline.width = glGetUniformLocation(p, "uWidth");
    outline.color = glGetUniformLocation(p, "uColor");
    outline.cameraPos = glGetUniformLocation(p, "uCameraPos");
    outline.fog = glGetUniformLocation(p, "uFog");
    return true;
}

void GlRenderer::Impl::drawOutlines() {
    if (outlines.empty()) return;
    if (!outline.program && !outline.failed) {
        std::string error;
        if (!createOutlineProgram(error)) {
            outline.failed = true;
            warn("outline shader: " + error);
        }
    }
    if (!outline.program) return;
    const CameraPass& pass = *currentPass;
    useProgram(outline.program);
    glUniformMatrix4fv(outline.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform3f(outline.cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    bool fog = pass.fog && pass.fogDensity > 0;
    glUniform4f(outline.fog, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b, fog ? pass.fogDensity : 0.0f);
    if (cullFace != 0) glDisable(GL_CULL_FACE);
    cullFace = 0;
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    // Masks: stencil 1 wherever the object covers, in front or behind.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const Sorted& d : outlines)
        if (d.item->material.outline == OutlinePass::Mask) drawHull(d, 0);
    // Fills: the pushed-out hull outside the masks.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (const Sorted& d : outlines)
        if (d.item->material.outline == OutlinePass::Fill && d.mesh->hasUv3) drawHull(d, d.item->material.outlineWidth);
    glDepthFunc(GL_LEQUAL);  // the renderer's own test
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::drawHull(const Sorted& d, float width) {
    const DrawItem& item = *d.item;
    const MeshEntry& m = *d.mesh;
    uint32_t total = m.indexed ? m.indexCount : m.vertexCount;
    if (item.firstIndex >= total) return;
    uint32_t count =
        item.indexCount == 0 ? total - item.firstIndex : std::min(item.indexCount, total - item.firstIndex);
    count -= count % 3;
    if (count == 0) return;
    glUniformMatrix4fv(outline.model, 1, GL_FALSE, &item.model.m[0][0]);
    float nm[9];
    normalMatrix(item.model, nm);
    glUniformMatrix3fv(outline.normalMatrix, 1, GL_FALSE, nm);
    glUniform1f(outline.width, width);
    const Color& c = item.material.baseColor;
    glUniform4f(outline.color, c.r, c.g, c.b, c.a);
    bindVao(m.vao);
    if (m.indexed)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)));
    else
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstIndex), static_cast<GLsizei>(count));
    ++stats().drawCalls;
}

}  // namespace hn
