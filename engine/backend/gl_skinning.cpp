// Skinned meshes: the vertex shader that blends up to four bone matrices per vertex, the bone attributes
// and the per-draw bone uniforms. Lighting is the mesh shaders' own; only the vertex stage differs.
#include <cstddef>

#include "engine/backend/gl_internal.h"

namespace hn {
namespace gl {

// Skinned draws go through three steps: bindSkinAttributes puts a mesh's bone data into the vertex
// buffer, skinRangeValid checks a draw's slice of the pass's bone list, and setBoneUniforms
// uploads that slice. The slice lands at uBones[0], so aBones values count from the draw's
// firstBone.
const char* const kSkinVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 5) in uvec4 aBones;
layout(location = 6) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform mat4 uBones[128];
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 skin = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The shader text spells out 128, so changing kMaxGpuBones alone stops the build here.
static_assert(kMaxGpuBones == 128, "the skinning shader's bone array");

// Writes at byte `offset` of the bound GL_ARRAY_BUFFER and moves `offset` past the data; a mesh
// without weights leaves it unchanged.
void bindSkinAttributes(const MeshData& m, size_t& offset) {
    if (m.boneWeights.empty()) {
        glDisableVertexAttribArray(5);
        glDisableVertexAttribArray(6);
        return;
    }
    size_t bytes = m.boneWeights.size() * sizeof(BoneWeight);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                    m.boneWeights.data());
    auto stride = static_cast<GLsizei>(sizeof(BoneWeight));
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 4, GL_UNSIGNED_SHORT, stride,
                           reinterpret_cast<void*>(offset + offsetof(BoneWeight, boneIndex)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(BoneWeight, weight)));
    offset += bytes;
}

bool skinRangeValid(const CameraPass& pass, const DrawItem& item) {
    // Widened before adding so the sum cannot wrap in a narrower type; firstBone 100 with
    // boneCount 28 needs at least 128 matrices.
    return item.boneCount <= kMaxGpuBones &&
           static_cast<size_t>(item.firstBone) + item.boneCount <= pass.bones.size();
}

// Does no range check itself, so the item must already satisfy skinRangeValid.
void setBoneUniforms(const MeshProgram& prog, const CameraPass& pass, const DrawItem& item) {
    // A negative location means the program has no such uniform.
    if (prog.bones < 0) return;
    glUniformMatrix4fv(prog.bones, static_cast<GLsizei>(item.boneCount), GL_FALSE,
                       &pass.bones[item.firstBone].m[0][0]);
}

}  // namespace gl
}  // namespace hn
