// Scene meshes and lights: the camera passes, lit opaque meshes near to far, then transparent ones far
// to near.
#include <algorithm>
#include <cmath>

#include "engine/backend/gl_internal.h"

namespace hn {

namespace gl {

// Writes the inverse transpose of the upper 3x3 part, which keeps normals perpendicular to their
// surface under uneven scale. Mat4 is indexed column first, so a, b, c is the top row. Scaling by
// (0.5, 1, 1) gives a determinant of 0.5 and the diagonal (2, 1, 1). A determinant of nearly zero
// yields an all-zero matrix instead of infinities, and the fragment shader treats the zero normals
// as having no direction.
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
    // Column-major order is what both readers expect: glUniformMatrix3fv called without
    // transposing, and the three column attributes of an instance record.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = r[row][col] * inv;
}

// The sign tells whether the transform mirrors: a scale of (-1, 1, 1) gives -1 and turns the
// winding round, while two negative axes give +1 and keep it.
float determinant3(const Mat4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

}  // namespace gl

using namespace gl;

namespace {

/// Bit i set when the pass's light i may light some point of the item: directional lights always; a point
/// or spot light only when the item's bounds come within its range (beyond it the falloff is exactly
/// zero). The bounds are the mesh's box turned with the item (a wall is thin), or a sphere round it when
/// the transform shears. The margin keeps rounding in the shader on the zero side.
uint32_t lightsReaching(const PassLights& lights, const Mat4& model, Vec3 center, Vec3 extents) {
    Vec3 c = model.transformPoint(center);
    Vec3 axis[3];   // unit box axes in the world
    float half[3];  // half sizes along them, metres
    float radius = 0;
    for (int col = 0; col < 3; ++col) {
        // Each matrix column is the image of one box axis: its length is the scale along that
        // axis, its direction the axis in the world. An axis scaled to nothing becomes the zero
        // vector, fails the length test below and sends the item to the sphere.
        Vec3 a{model.m[col][0], model.m[col][1], model.m[col][2]};
        float len = a.length();
        axis[col] = len > 1e-12f ? a / len : Vec3{};
        half[col] = len * std::fabs(extents[col]);
        radius += half[col];
    }
    // The box test needs three unit axes at right angles to one another; the index (i + 1) % 3
    // covers the pairs 0-1, 1-2 and 2-0.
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
                    // Along each axis, the distance by which the light lies outside the box, or 0
                    // between its faces. With half sizes (2, 3, 0.1) and an offset of (5, 1, 0)
                    // the parts are 3, 0 and 0, so the gap is 3.
                    float out = std::max(std::fabs(dot(d, axis[k])) - half[k], 0.0f);
                    sq += out * out;
                }
                gap = std::sqrt(sq);
            } else {
                // The sum of the half sizes is at least the distance to the farthest corner, so
                // the sphere encloses the sheared box. The gap may come out too small or negative,
                // which only keeps a light that could have been left out.
                gap = d.length() - radius;
            }
            if (gap > lights.range[i] * 1.01f + 1e-3f) continue;
        }
        // Bit i follows the order of PassLights, which holds at most kMaxLights entries. drawMesh
        // reads the mask by the same index.
        mask |= 1u << i;
    }
    return mask;
}

}  // namespace

// Returns the GPU copy of a mesh, uploading it when its version is new, or null when it cannot be
// drawn. The Sorted lists keep the returned pointers until the pass is drawn, so adding further
// meshes must not move existing entries.
GlRenderer::Impl::MeshEntry* GlRenderer::Impl::meshFor(const MeshData& m, std::string& problem) {
    MeshEntry& e = meshes[m.id.value()];
    e.lastUsed = frame;
    if (e.checked && e.version == m.version) return e.valid ? &e : nullptr;
    // The version is recorded before the checks, so a bad mesh is examined once per version. Later
    // calls return null at the test above with no problem text, and valid stays false unless the
    // upload is reached.
    e.version = m.version;
    e.checked = true;
    e.valid = false;
    size_t n = m.positions.size();
    // An optional array is either absent or has one element per vertex. The size of uv2 is not
    // tested here, because a mismatch falls back to the ordinary uvs further down.
    auto fits = [&](size_t count) { return count == 0 || count == n; };
    if (n == 0) return nullptr;
    if (!fits(m.normals.size()) || !fits(m.uvs.size()) || !fits(m.colors.size()) || !fits(m.uv3.size()) ||
        !fits(m.boneWeights.size())) {
        problem = "mesh " + std::to_string(m.id.value()) +
                  ": normals, uvs, colours, uv3 or bone weights do not match positions";
        return nullptr;
    }
    // Every index is checked before upload, since the GPU would otherwise read past the end of the
    // vertex buffer.
    for (uint32_t idx : m.indices)
        if (idx >= n) {
            problem = "mesh " + std::to_string(m.id.value()) + ": index " + std::to_string(idx) + " past " +
                      std::to_string(n) + " vertices";
            return nullptr;
        }
    // The GL names are made once and kept across versions; a new version only replaces the
    // contents.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    size_t posBytes = n * sizeof(Vec3), nrmBytes = m.normals.size() * sizeof(Vec3);
    size_t uvBytes = m.uvs.size() * sizeof(Vec2), colBytes = m.colors.size() * sizeof(Color);
    size_t uv3Bytes = m.uv3.size() * sizeof(Vec3);
    size_t skinBytes = m.boneWeights.size() * sizeof(BoneWeight);
    glBindVertexArray(e.vao);
    // One buffer holds the arrays one after another, not interleaved. For 4 vertices with normals
    // and uvs, positions start at byte 0, normals at 48 and uvs at 96, 128 bytes in all. The total
    // allocated here has to cover everything written below, including the skin data.
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(posBytes + nrmBytes + uvBytes + colBytes + uv3Bytes +
                                          (m.uv2.size() == n ? m.uv2.size() * sizeof(Vec2) : 0) + skinBytes),
                 nullptr, GL_STATIC_DRAW);
    size_t offset = 0;
    auto attrib = [&](GLuint loc, GLint comps, const void* data, size_t bytes) {
        // The disable matters when a mesh is uploaded again: the vertex array still has the
        // attribute enabled from a version that had the data.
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
    attrib(4, 3, m.uv3.data(), uv3Bytes);
    // Lightmap uvs: uv2, else the uvs again.
    size_t uv2Bytes = m.uv2.size() == n ? m.uv2.size() * sizeof(Vec2) : 0;
    if (uv2Bytes) {
        attrib(7, 2, m.uv2.data(), uv2Bytes);
    } else if (uvBytes) {
        // Points at the uv block already in the buffer, right after positions and normals, so the
        // fallback takes no extra space and does not move the offset.
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(posBytes + nrmBytes));
    } else {
        glDisableVertexAttribArray(7);
    }
    // The offset now stands just past the last array written, where the space reserved for bone
    // weights begins.
    bindSkinAttributes(m, offset);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.empty() ? nullptr : m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.indexed = !m.indices.empty();
    // Leftover indices that do not make a whole triangle are cut off: 7 become 6. The same holds
    // for vertices drawn without indices.
    e.indexCount = static_cast<uint32_t>(m.indices.size() / 3 * 3);
    e.vertexCount = static_cast<uint32_t>(n / 3 * 3);
    e.hasNormals = !m.normals.empty();
    e.hasColors = !m.colors.empty();
    e.hasUv3 = !m.uv3.empty();
    e.hasSkin = !m.boneWeights.empty();
    e.hasLightmapUv = m.uv2.size() == n || !m.uvs.empty();
    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (const Vec3& p : m.positions) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
    }
    // Bounds in the mesh's own space; drawPasses transforms them for sorting and for choosing
    // lights. Reading the first position is fine because an empty mesh returned earlier.
    e.center = (lo + hi) * 0.5f;
    e.extents = (hi - lo) * 0.5f;
    e.valid = true;
    ++stats().meshUploads;
    return &e;
}

// Draws one entry of the current pass. It describes the draw as a key, gets the program for that
// key, sets the uniforms that changed and issues the call. It relies on drawPasses having set
// currentPass, passLights, viewProj and passStamp, and on uploadInstances having run for instanced
// items.
void GlRenderer::Impl::drawMesh(const Sorted& d) {
    const DrawItem& item = *d.item;
    const MeshEntry& m = *d.mesh;
    const DrawMaterial& mat = item.material;
    uint32_t total = m.indexed ? m.indexCount : m.vertexCount;
    if (item.firstIndex >= total) return;
    // An indexCount of 0 means everything from firstIndex on. Otherwise the range is cut to the
    // mesh: with 36 indices, a first of 30 and a count of 12, 6 are drawn. The subtraction cannot
    // wrap, as firstIndex is below the total here.
    uint32_t count =
        item.indexCount == 0 ? total - item.firstIndex : std::min(item.indexCount, total - item.firstIndex);
    count -= count % 3;
    if (count == 0) return;
    bool flip = false;
    GLuint tex = textureFor(mat.texture, flip);
    const CameraPass& pass = *currentPass;
    // At density 0 the fog factor is exp(0) = 1 and the colour stays as it is, so the variant
    // without fog gives the same result.
    bool fog = pass.fog && pass.fogDensity > 0;
    uint32_t key = (mat.unlit ? kUnlit : 0u) | (fog ? kFog : 0u) | (m.hasColors ? kVertexColors : 0u);
    const bool instanced = item.instanceCount > 0;
    // Instancing takes precedence over skinning, and a mesh without bone weights is drawn
    // unskinned even when the item lists bones.
    const bool skinned = !instanced && item.boneCount > 0 && m.hasSkin;
    if (skinned) key |= kSkinned;
    if (instanced) key |= kInstanced;
    GLuint lightmapTex = 0;
    if (item.lightmap && !skinned && !instanced && !mat.unlit && m.hasLightmapUv) {
        bool lmFlip = false;
        lightmapTex = textureFor(item.lightmap, lmFlip);
        if (lightmapTex != white) key |= kLightmapped;
    }
    if (tex != white) key |= kTextured | (flip ? kFlipV : 0u);
    uint32_t lightMask = 0;
    if (!mat.unlit) {
        if (m.hasNormals) key |= kNormals | (mat.doubleSided ? kDoubleSided : 0u);
        lightMask = d.lights;
        // A lightmapped draw starts from the lightmap in place of the ambient colour and leaves
        // out the lights flagged as baked.
        if (key & kLightmapped) lightMask &= ~passLights.baked;
        int n = 0;
        // Packs the types of the chosen lights without gaps, two bits each. A mask of binary 101
        // puts light 0 in slot 0 and light 2 in slot 1, with a count of 2. The uniform upload
        // below must compact in the same order, because the shader is unrolled by slot.
        for (int i = 0; i < passLights.count; ++i)
            if (lightMask & (1u << i)) {
                key |= static_cast<uint32_t>(passLights.type[i]) << (kLightTypeShift + 2 * n);
                ++n;
            }
        key |= static_cast<uint32_t>(n) << kLightCountShift;
    }
    std::string error;
    MeshProgram* prog = meshProgram(key, error);
    if (!prog) {
        warn("mesh shader " + std::to_string(key) + ": " + error);
        return;
    }
    useProgram(prog->program);
    // Uniform values stay with a program object, so those that hold for a whole pass are sent
    // once, on its first use in that pass. Setting lightMask to all ones, which no real mask of up
    // to 8 lights equals, forces the lights to be sent again.
    if (prog->pass != passStamp) {
        prog->pass = passStamp;
        prog->lightMask = ~0u;
        glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        if (prog->ambient >= 0) glUniform3f(prog->ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
        if (prog->fog >= 0) {
            glUniform3f(prog->cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
            glUniform4f(prog->fog, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b, pass.fogDensity);
        }
    }
    // The key holds only the number and types of lights, so two items lit by different point
    // lights can share a program. The mask tells when the uploaded lights belong to another set.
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
        // With no lights the local arrays are never filled and the shader has no light terms to
        // read them.
        if (n > 0) {
            if (prog->lightPos >= 0) glUniform4fv(prog->lightPos, n, pos);
            if (prog->lightDirRange >= 0) glUniform4fv(prog->lightDirRange, n, dirRange);
            glUniform4fv(prog->lightColor, n, color);
            if (prog->lightCone >= 0) glUniform2fv(prog->lightCone, n, cone);
        }
    }
    if (!instanced) glUniformMatrix4fv(prog->model, 1, GL_FALSE, &item.model.m[0][0]);
    if (skinned) setBoneUniforms(*prog, pass, item);
    // A location of -1 means the program does not use the uniform, as when normals are not read,
    // and skips computing the matrix.
    if (!instanced && prog->normalMatrix >= 0) {
        float nm[9];
        normalMatrix(item.model, nm);
        glUniformMatrix3fv(prog->normalMatrix, 1, GL_FALSE, nm);
    }
    if (prog->uvTransform >= 0)
        glUniform4f(prog->uvTransform, mat.uvScale.x, mat.uvScale.y, mat.uvOffset.x, mat.uvOffset.y);
    glUniform4f(prog->baseColor, mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a);
    if (prog->emission >= 0) glUniform3f(prog->emission, mat.emission.r, mat.emission.g, mat.emission.b);
    if (key & kLightmapped) {
        glUniform4f(prog->lightmapST, item.lightmapScaleOffset.x, item.lightmapScaleOffset.y,
                    item.lightmapScaleOffset.z, item.lightmapScaleOffset.w);
        // The lightmap belongs on unit 1, matching the sampler value set in meshProgram. Unit 0 is
        // made active again because the other texture binds expect it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, lightmapTex);
        glActiveTexture(GL_TEXTURE0);
    }
    if (key & kTextured) bindTexture(tex);
    // Without mip levels (a low quality level) a mipmapped texture samples its full-size level only.
    GLuint sampler = 0;
    // A sampler object overrides the filtering stored in the texture, which itself stays
    // unchanged; sampler 0 gives control back to the texture.
    if (!sampleMipmaps && (key & kTextured) && !flip)
        if (auto it = textures.find(mat.texture->id.value()); it != textures.end() && it->second.mipmaps)
            sampler = magSampler(it->second.repeat);
    if (sampler != boundSampler) glBindSampler(0, sampler);
    boundSampler = sampler;
    // A mirroring transform turns the winding around; front-facing also decides which side lights a
    // double-sided face.
    auto setFront = [&](bool mirrors) {
        // A mirroring model under a mirroring view cancels out, so clockwise counts as front only
        // when exactly one of the two mirrors.
        int front = mirrors != viewMirrored ? GL_CW : GL_CCW;
        if (frontFace != front) glFrontFace(static_cast<GLenum>(front));
        frontFace = front;
    };
    int cull = mat.doubleSided ? 0 : 1;
    if (cullFace != cull) {
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    cullFace = cull;
    bindVao(m.vao);
    if (instanced) {
        // One call for the instances that keep the winding, one for those that mirror it.
        glBindBuffer(GL_ARRAY_BUFFER, currentInstances);
        const GLsizei stride = sizeof(InstanceRecord);
        // A mat4 attribute takes four locations, 8 to 11, and a mat3 three, 12 to 14. A divisor of
        // 1 moves them on once per instance instead of once per vertex.
        for (GLuint loc = 8; loc < 15; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        uint32_t record = d.firstRecord;
        for (int mirroring = 0; mirroring < 2; ++mirroring) {
            const uint32_t group = mirroring ? d.mirrored : d.upright;
            if (group == 0) continue;
            setFront(mirroring == 1);
            // The instanced calls used here take no first instance, so the group's start is put
            // into the attribute pointers instead.
            const size_t base = static_cast<size_t>(record) * sizeof(InstanceRecord);
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(8 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
            // The normal matrix follows the 16 floats of the model matrix in the record, so this
            // layout and InstanceRecord have to change together.
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(12 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
            if (m.indexed)
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)),
                                        static_cast<GLsizei>(group));
            else
                glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(item.firstIndex), static_cast<GLsizei>(count),
                                      static_cast<GLsizei>(group));
            ++stats().drawCalls;
            record += group;
        }
        // The mesh's other draws read no instance attributes.
        for (GLuint loc = 8; loc < 15; ++loc) glDisableVertexAttribArray(loc);
        return;
    }
    setFront(determinant3(item.model) < 0);
    if (m.indexed) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)));
    } else {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstIndex), static_cast<GLsizei>(count));
    }
    ++stats().drawCalls;
}

// Gathers the instance matrices of a pass into one buffer and tells each item where its records
// lie. Non-mirrored instances come first, so drawMesh needs at most two calls: if instances 1 and
// 3 of five mirror, the order is 0, 2, 4, 1, 3, with 3 upright and 2 mirrored. Ranges were checked
// in drawPasses before the items were listed.
void GlRenderer::Impl::uploadInstances(const CameraPass& pass, size_t passIndex) {
    instanceRecords.clear();
    for (auto* list : {&opaque, &transparent})
        for (Sorted& d : *list) {
            const DrawItem& item = *d.item;
            if (item.instanceCount == 0) continue;
            const size_t start = instanceRecords.size();
            d.firstRecord = static_cast<uint32_t>(start);
            for (int mirroring = 0; mirroring < 2; ++mirroring) {
                for (uint32_t i = 0; i < item.instanceCount; ++i) {
                    const Mat4& model = pass.instances[item.firstInstance + i];
                    if ((determinant3(model) < 0) != (mirroring == 1)) continue;
                    InstanceRecord& r = instanceRecords.emplace_back();
                    std::copy_n(&model.m[0][0], 16, r.model);
                    normalMatrix(model, r.normal);
                }
                if (mirroring == 0) d.upright = static_cast<uint32_t>(instanceRecords.size() - start);
            }
            d.mirrored = item.instanceCount - d.upright;
        }
    if (instanceRecords.empty()) return;
    // Each pass index has a buffer of its own, kept for later frames, so one pass's upload does
    // not replace the records of another in the same frame.
    while (instanceBuffers.size() <= passIndex) {
        GLuint b = 0;
        glGenBuffers(1, &b);
        instanceBuffers.push_back(b);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers[passIndex]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceRecords.size() * sizeof(InstanceRecord)),
                 instanceRecords.data(), GL_STREAM_DRAW);
    currentInstances = instanceBuffers[passIndex];
}

void GlRenderer::Impl::drawPasses(const RenderFrame& rf) {
    sampleMipmaps = rf.textureMipmaps;
    drawingLowRes = beginLowRes(rf);
    for (const CameraPass& pass : rf.passes) {
        viewMirrored = determinant3(pass.view) < 0;
        int tw = 0, th = 0;
        if (!bindPassTarget(pass, tw, th)) continue;
        auto px = [](float v, int size) {
            // Edges are rounded, not widths, so viewports that meet share a pixel edge: at 0.5 of
            // 1001 pixels, one ends and the other starts at 501. The clamp keeps them inside the
            // target.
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

        lights.clear();
        for (const LightItem& l : pass.lights) lights.push_back(&l);
        if (lights.size() > static_cast<size_t>(kMaxLights)) {
            // Directional lights outrank the rest. Others score by intensity against the distance
            // from the camera to the edge of their range: intensity 2 and range 10 at 13 metres
            // gives 2 / (1 + 3) = 0.5. The stable sort keeps the frame's order among equals.
            auto score = [&](const LightItem* l) {
                if (l->type == LightType::Directional) return 1e30f;
                float gap = std::max(0.0f, distance(l->position, pass.cameraPosition) - l->range);
                return l->intensity / (1.0f + gap);
            };
            std::stable_sort(lights.begin(), lights.end(),
                             [&](const LightItem* a, const LightItem* b) { return score(a) > score(b); });
            lights.resize(kMaxLights);
        }
        passLights = PassLights{};
        passLights.count = static_cast<int>(lights.size());
        for (size_t i = 0; i < lights.size(); ++i) {
            const LightItem& l = *lights[i];
            Vec3 dir = l.direction.normalized();
            // Half the full cone angle, in radians, kept between 0.5 and 89.5 degrees. For an
            // angle of 60 the outer cosine is cos 30 = 0.866 and the inner cos 22.5 = 0.924. The
            // lower bound keeps the two apart, because smoothstep is undefined when its edges are
            // equal.
            float half = std::clamp(l.spotAngle * 0.5f, 0.5f, 89.5f) * kDeg2Rad;
            passLights.type[i] = l.type;
            if (l.baked) passLights.baked |= 1u << i;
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

        opaque.clear();
        transparent.clear();
        outlines.clear();
        for (const DrawItem& item : pass.items) {
            if (!item.mesh) continue;
            std::string problem;
            MeshEntry* m = meshFor(*item.mesh, problem);
            if (!problem.empty()) warn(problem);
            if (!m) continue;
            if (item.boneCount > 0 && !skinRangeValid(pass, item)) {
                warn("skinned item reaches past its pass's " + std::to_string(pass.bones.size()) + " bones");
                continue;
            }
            // The range test subtracts instead of adding firstInstance and instanceCount, whose
            // sum could wrap round and pass.
            if (item.instanceCount > 0) {
                // Sorted by the nearest instance, lit by every light that reaches any of them. Instanced
                // items take no outline passes.
                if (item.boneCount > 0 || item.firstInstance > pass.instances.size() ||
                    item.instanceCount > pass.instances.size() - item.firstInstance) {
                    warn("instanced item reaches past its pass's " + std::to_string(pass.instances.size()) +
                         " instances");
                    continue;
                }
                float nearest = 3.4e38f;
                uint32_t reach = 0;
                for (uint32_t i = 0; i < item.instanceCount; ++i) {
                    const Mat4& model = pass.instances[item.firstInstance + i];
                    nearest = std::min(nearest, (model.transformPoint(m->center) - pass.cameraPosition).lengthSq());
                    if (!item.material.unlit) reach |= lightsReaching(passLights, model, m->center, m->extents);
                }
                (item.material.transparent ? transparent : opaque).push_back({nearest, &item, m, reach});
                continue;
            }
            // A posed mesh can leave the box of its stored vertices, so the item supplies its own
            // bounds for sorting and light reach.
            const bool posed = item.boneCount > 0 && m->hasSkin;
            Vec3 center = posed ? item.skinCenter : m->center,
                 extents = posed ? item.skinExtents : m->extents;
            Vec3 c = item.model.transformPoint(center);
            float d = (c - pass.cameraPosition).lengthSq();
            // Outline items go to a list of their own, with no lights, and are drawn between the
            // opaque and the transparent ones.
            if (item.material.outline != OutlinePass::None) {
                outlines.push_back({d, &item, m, 0});
                continue;
            }
            uint32_t reach =
                item.material.unlit ? 0u : lightsReaching(passLights, item.model, center, extents);
            (item.material.transparent ? transparent : opaque).push_back({d, &item, m, reach});
        }
        // The viewport has been cleared by now, so a pass with nothing to draw still shows its
        // background.
        if (opaque.empty() && transparent.empty() && outlines.empty()) continue;
        // Near to far lets early depth tests skip hidden fragments; far to near for blending.
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Sorted& a, const Sorted& b) { return a.key > b.key; });

        uploadInstances(pass, static_cast<size_t>(&pass - rf.passes.data()));
        viewProj = pass.projection * pass.view;
        currentPass = &pass;
        // The new stamp makes drawMesh send the camera, ambient, fog and lights again for each
        // program used in this pass.
        ++passStamp;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const Sorted& d : opaque) drawMesh(d);
        drawOutlines();
        glEnable(GL_BLEND);
        // Transparent surfaces are tested against the depth of opaque ones but write none, so they
        // do not hide one another. The mask is turned back on afterwards because it also governs
        // depth clears.
        glDepthMask(GL_FALSE);
        for (const Sorted& d : transparent) drawMesh(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    drawingInto = 0;
    if (drawingLowRes) endLowRes();
    drawingLowRes = false;
    // A sampler left on unit 0 would go on overriding the filtering of textures bound there later,
    // such as those of the UI.
    if (boundSampler) glBindSampler(0, 0);
    boundSampler = 0;
}

}  // namespace hn
