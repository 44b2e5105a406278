/*
 * Turns glTF bytes into a Model and describes that Model as scene JSON. read loads the file,
 * fromBytes parses it with tinygltf, and Importer converts the result in a fixed order. Broken
 * references and data stop the import with an error, while things that can be left out are noted
 * in problems and the import goes on. X is mirrored in node poses, vertices, bind matrices and
 * animation keys alike, so a change to one of these must be made in all. sceneObjects refers to
 * meshes, materials and nodes by text ids built from the asset name and the node paths.
 */
#include "engine/model/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"

namespace hn {

namespace {

using Gltf = tinygltf::Model;

/// One accessor's elements, checked to lie inside their buffer.
struct View {
    // Points into the parsed file's buffer and owns nothing, so a View must not outlive the
    // tinygltf model.
    const uint8_t* base = nullptr;
    size_t stride = 0, count = 0;
    int comps = 0, type = 0, size = 0;
    bool normalized = false;

    // Reads one component as a double, which holds every supported type exactly, 32-bit indices
    // included. The element and component must be in range; view has checked the memory, not these
    // arguments. An unknown type reads as 0.
    double get(size_t i, int c) const {
        const uint8_t* p = base + i * stride + static_cast<size_t>(c) * static_cast<size_t>(size);
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied bytewise because a file's offsets and strides need not suit the alignment
                // of a float.
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? *p / 255.0 : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                auto v = static_cast<int8_t>(*p);
                // The signed range is lopsided: -128 / 127 is about -1.008, so it is clamped to
                // -1. The 16-bit case below does the same.
                return normalized ? std::max(v / 127.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? v / 65535.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? std::max(v / 32767.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
        return 0;
    }
    float f(size_t i, int c) const { return static_cast<float>(get(i, c)); }
};

// Converts one parsed file into one Model. It holds references to both, so they must outlive it,
// and it is meant for a single run, since the steps append to the model's lists. After a failed
// run the model is left partly filled; fromBytes drops it.
class Importer {
public:
    Importer(const Gltf& g, Model& m) : g_(g), m_(m) {}

    bool run(std::string& err) {
        // The order matters. Meshes check their material numbers against the converted materials,
        // skins need the node paths and the finished bone weights, and animations need the node
        // paths. The first step that fails ends the chain with its message in err.
        return nodes(err) && materials(err) && meshes(err) && skins(err) && animations(err);
    }

private:
    bool fail(std::string& err, const std::string& what) {
        err = what;
        return false;
    }
    // For faults the model can be drawn without; unlike fail, it does not stop the import.
    void problem(const std::string& what) { m_.problems.push_back(what); }

    // Resolves an accessor through its buffer view to raw memory and proves that every element
    // lies inside it, so that the loops using a View need no bounds checks of their own. `comps`
    // is the number of components the caller expects, and `what` names the place for the error
    // text.
    bool view(int index, int comps, View& v, std::string& err, const std::string& what) {
        auto bad = [&](const std::string& why) { return fail(err, what + ": " + why); };
        if (index < 0 || static_cast<size_t>(index) >= g_.accessors.size())
            return bad("accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) return bad("sparse accessors are not supported");
        int nc = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (nc != comps)
            return bad("expected " + std::to_string(comps) + " components, got " + std::to_string(nc));
        int cs = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (cs <= 0) return bad("unknown component type " + std::to_string(a.componentType));
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g_.bufferViews.size())
            return bad("accessor " + std::to_string(index) + " has no buffer view");
        const tinygltf::BufferView& bv = g_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= g_.buffers.size())
            return bad("buffer view " + std::to_string(a.bufferView) + " names no buffer");
        const std::vector<unsigned char>& data = g_.buffers[static_cast<size_t>(bv.buffer)].data;
        size_t elem = static_cast<size_t>(cs) * static_cast<size_t>(nc);
        // A stride of 0 means tightly packed elements. Interleaved data has a larger one, such as
        // 32 bytes between positions of 12.
        size_t stride = bv.byteStride ? bv.byteStride : elem;
        if (stride < elem) return bad("byte stride shorter than an element");
        // Compared by subtraction, because a sum of a huge offset and length could wrap around and
        // pass.
        if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset)
            return bad("buffer view " + std::to_string(a.bufferView) + " reaches past its buffer (" +
                       std::to_string(data.size()) + " bytes)");
        if (a.count > 0) {
            // The division comes first so that the product after it cannot overflow; it alone is
            // not enough. With 12-byte elements packed in 36 bytes, a count of 4 passes the
            // division (3 <= 3), but 3 * 12 + 12 = 48 exceeds 36 and is refused. A count of 3 ends
            // exactly at 36.
            if (a.byteOffset > bv.byteLength || a.count - 1 > (bv.byteLength - a.byteOffset) / stride ||
                (a.count - 1) * stride + elem > bv.byteLength - a.byteOffset)
                return bad("accessor " + std::to_string(index) + " reaches past its buffer view");
        }
        v.base = data.data() + bv.byteOffset + a.byteOffset;
        v.stride = stride;
        v.count = a.count;
        v.comps = nc;
        v.type = a.componentType;
        v.size = cs;
        v.normalized = a.normalized;
        // Every value is read once here, so later code can compare, normalise and cast without
        // meeting NaN or infinity.
        for (size_t i = 0; i < v.count; ++i)
            for (int c = 0; c < nc; ++c)
                if (!std::isfinite(v.get(i, c)))
                    return bad("accessor " + std::to_string(index) + " holds a non-finite value");
        return true;
    }

    // Brings an optional list of the file to exactly n values: missing ones become `fill`, extra
    // ones are cut off. An absent scale with fill 1 gives 1, 1, 1.
    static std::vector<double> numbers(const std::vector<double>& v, size_t n, double fill) {
        std::vector<double> out(v.begin(), v.end());
        out.resize(n, fill);
        return out;
    }

    // ---------------------------------------------------------------- nodes

    bool nodes(std::string& err) {
        // Builds the node list with the same indices as in the file, since meshes, skins and
        // channels refer to nodes by number. It first derives parents from the child lists, then
        // converts the poses, then finds the roots, and last gives names and paths to the nodes
        // reachable from them.
        const size_t n = g_.nodes.size();
        m_.nodes.resize(n);
        std::vector<int> parent(n, -1);
        for (size_t i = 0; i < n; ++i) {
            for (int c : g_.nodes[i].children) {
                if (c < 0 || static_cast<size_t>(c) >= n)
                    return fail(err, "node " + std::to_string(i) + " has a child " + std::to_string(c) +
                                         " that does not exist");
                // Each node may be claimed once. Thanks to this, the walk from the roots meets a
                // node through one parent only, and its path is unique.
                if (parent[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
                    return fail(err, "node " + std::to_string(c) + " has more than one parent");
                parent[static_cast<size_t>(c)] = static_cast<int>(i);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const tinygltf::Node& src = g_.nodes[i];
            Model::Node& d = m_.nodes[i];
            d.parent = parent[i];
            d.children = src.children;
            d.mesh = src.mesh;
            d.skin = src.skin;
            // Only the upper bound is an error; a negative number means that the node has no mesh,
            // and likewise no skin below.
            if (d.mesh >= static_cast<int>(g_.meshes.size()))
                return fail(err, "node " + std::to_string(i) + " names mesh " + std::to_string(d.mesh) +
                                     ", which does not exist");
            if (d.skin >= static_cast<int>(g_.skins.size()))
                return fail(err, "node " + std::to_string(i) + " names skin " + std::to_string(d.skin) +
                                     ", which does not exist");
            Vec3 t, s{1, 1, 1};
            Quat r;
            // A node gives either a full matrix or separate values; the matrix wins when it is
            // complete. Its 16 numbers are stored column by column, so element c * 4 + k is column
            // c, row k.
            if (src.matrix.size() == 16) {
                Mat4 m;
                for (int c = 0; c < 4; ++c)
                    for (int k = 0; k < 4; ++k)
                        m.m[c][k] = static_cast<float>(src.matrix[static_cast<size_t>(c * 4 + k)]);
                decompose(m, t, r, s);
            } else {
                auto tv = numbers(src.translation, 3, 0), sv = numbers(src.scale, 3, 1),
                     rv = numbers(src.rotation, 4, 0);
                // The fill of 0 would leave a quaternion of length zero, so an absent rotation
                // gets w = 1, which makes it the identity.
                if (src.rotation.size() != 4) rv[3] = 1;
                t = {static_cast<float>(tv[0]), static_cast<float>(tv[1]), static_cast<float>(tv[2])};
                s = {static_cast<float>(sv[0]), static_cast<float>(sv[1]), static_cast<float>(sv[2])};
                r = {static_cast<float>(rv[0]), static_cast<float>(rv[1]), static_cast<float>(rv[2]),
                     static_cast<float>(rv[3])};
            }
            // Mirroring X negates the x of a position. For a rotation it keeps x and w and negates
            // y and z: a quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0,
            // 0.707), the turn the other way. Scale has no side and stays.
            d.position = {-t.x, t.y, t.z};
            d.rotation = normalizedOr({r.x, -r.y, -r.z, r.w});
            d.scale = s;
        }
        // The roots: the file's scene, else every node without a parent.
        int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
        // With scenes present, only the chosen one is used, and scene 0 stands in when no default
        // is named. Nodes outside it stay in the list but get no path; skins and animations use
        // the empty path to recognise them.
        if (!g_.scenes.empty()) {
            if (scene >= static_cast<int>(g_.scenes.size()))
                return fail(err, "the default scene does not exist");
            for (int r : g_.scenes[static_cast<size_t>(scene)].nodes) {
                if (r < 0 || static_cast<size_t>(r) >= n)
                    return fail(err, "the scene names node " + std::to_string(r) + ", which does not exist");
                // A root below another node would be built twice, once on its own and once as a
                // child.
                if (parent[static_cast<size_t>(r)] >= 0)
                    return fail(err, "scene root node " + std::to_string(r) + " has a parent");
                m_.roots.push_back(r);
            }
        } else {
            for (size_t i = 0; i < n; ++i)
                if (parent[i] < 0) m_.roots.push_back(static_cast<int>(i));
        }
        // Names and paths, checking the tree has no cycles (every node is reached at most once).
        std::vector<uint8_t> seen(n, 0);
        std::vector<std::pair<int, std::string>> stack;
        // Makes names unique among siblings, which is enough to make full paths unique, because
        // the parents' paths already are. Two children named "Arm" become "Arm" and "Arm_2".
        // Unnamed nodes are called by their index, such as "node7".
        auto nameSiblings = [&](const std::vector<int>& kids, const std::string& base) {
            std::set<std::string> used;
            for (int k : kids) {
                const std::string& given = g_.nodes[static_cast<size_t>(k)].name;
                std::string nm = given.empty() ? "node" + std::to_string(k) : given;
                // A slash separates the levels of a path, so it cannot stay inside a name.
                std::replace(nm.begin(), nm.end(), '/', '_');
                std::string unique = nm;
                // Counts on until a free name turns up, as "Arm_2" may itself be a name given in
                // the file.
                for (int i = 2; used.count(unique); ++i) unique = nm + "_" + std::to_string(i);
                used.insert(unique);
                m_.nodes[static_cast<size_t>(k)].name = unique;
                m_.nodes[static_cast<size_t>(k)].path = base.empty() ? unique : base + "/" + unique;
            }
        };
        nameSiblings(m_.roots, "");
        for (int r : m_.roots) stack.push_back({r, ""});
        while (!stack.empty()) {
            int i = stack.back().first;
            stack.pop_back();
            if (seen[static_cast<size_t>(i)])
                return fail(err, "node " + std::to_string(i) + " is its own ancestor");
            seen[static_cast<size_t>(i)] = 1;
            const Model::Node& d = m_.nodes[static_cast<size_t>(i)];
            // The parent's path is complete by now, because a node is named before it is pushed on
            // the stack. An explicit stack keeps deep trees from using up the call stack here.
            nameSiblings(d.children, d.path);
            for (int c : d.children) stack.push_back({c, ""});
        }
        return true;
    }

    static Quat normalizedOr(Quat q) {
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // Written as a negated comparison so that NaN fails it too. A quaternion too short to have
        // a direction gives a default Quat instead of a division by almost zero.
        if (!(len > 1e-8f) || !std::isfinite(len)) return {};
        return {q.x / len, q.y / len, q.z / len, q.w / len};
    }

    // Splits a matrix into translation, rotation and scale. The scale of an axis is the length of
    // its column, and what remains after dividing it out is taken as a pure rotation. Shear cannot
    // be expressed in these three parts and is not kept.
    static void decompose(const Mat4& m, Vec3& t, Quat& r, Vec3& s) {
        t = m.translation();
        Vec3 c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] = {m.m[i][0], m.m[i][1], m.m[i][2]};
            s[i] = c[i].length();
            // A column of nearly zero length is left undivided, which avoids infinite values for a
            // flattened axis.
            if (s[i] > 1e-12f) c[i] = c[i] / s[i];
        }
        // A negative determinant means the matrix mirrors, which no quaternion can express. The
        // flip is moved into the x scale and the first column is turned round, so the product of
        // rotation and scale stays the same.
        if (dot(cross(c[0], c[1]), c[2]) < 0) {
            s.x = -s.x;
            c[0] = c[0] * -1.0f;
        }
        // Rotation matrix (columns c) to quaternion.
        float m00 = c[0].x, m11 = c[1].y, m22 = c[2].z, tr = m00 + m11 + m22;
        // The four cases divide by the largest usable component, which keeps k away from zero. For
        // the identity the trace is 3, so k = 4 and w = 1. For a half turn about X the trace is -1
        // and m00 is greatest, so k = 4 and x = 1.
        if (tr > 0) {
            float k = std::sqrt(tr + 1) * 2;
            r = {(c[1].z - c[2].y) / k, (c[2].x - c[0].z) / k, (c[0].y - c[1].x) / k, 0.25f * k};
        } else if (m00 > m11 && m00 > m22) {
            float k = std::sqrt(1 + m00 - m11 - m22) * 2;
            r = {0.25f * k, (c[1].x + c[0].y) / k, (c[2].x + c[0].z) / k, (c[1].z - c[2].y) / k};
        } else if (m11 > m22) {
            float k = std::sqrt(1 + m11 - m00 - m22) * 2;
            r = {(c[1].x + c[0].y) / k, 0.25f * k, (c[2].y + c[1].z) / k, (c[2].x - c[0].z) / k};
        } else {
            float k = std::sqrt(1 + m22 - m00 - m11) * 2;
            r = {(c[2].x + c[0].z) / k, (c[2].y + c[1].z) / k, 0.25f * k, (c[0].y - c[1].x) / k};
        }
    }

    // ---------------------------------------------------------------- materials

    bool materials(std::string& err) {
        // Images first (decoded by the loader's image callback into RGBA).
        for (size_t i = 0; i < g_.images.size(); ++i) {
            const tinygltf::Image& img = g_.images[i];
            // decodeImage marks a failed image with a size of 0, and this is where it is noticed.
            // The byte count is checked too, because the pixels are copied as four bytes each.
            if (img.width <= 0 || img.height <= 0 || img.component != 4 ||
                img.image.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
                problem("image " + std::to_string(i) + " could not be decoded; it samples white");
                // An empty entry holds the place, so that image numbers in the file stay valid as
                // indices into this list.
                m_.textures.push_back(nullptr);
                continue;
            }
            auto t = std::make_shared<Texture>(img.width, img.height);
            t->data().pixels.assign(img.image.begin(), img.image.end());
            t->setMipmaps(true);
            t->data().touch();
            m_.textures.push_back(t);
        }
        for (size_t i = 0; i < g_.materials.size(); ++i) {
            const tinygltf::Material& src = g_.materials[i];
            auto mat = std::make_shared<MaterialAsset>();
            mat->name = src.name.empty() ? "material" + std::to_string(i) : src.name;
            const auto& pbr = src.pbrMetallicRoughness;
            // Missing factors count as 1, so a material without a base colour is opaque white.
            auto f = numbers(pbr.baseColorFactor, 4, 1);
            mat->setColor({static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                           static_cast<float>(f[3])});
            int ti = pbr.baseColorTexture.index;
            // The reference goes in two steps: the material names a texture, and the texture names
            // an image and a sampler. A number past the end at either of the first two is an
            // error, while a sampler that is absent or out of range just leaves the texture's
            // settings alone.
            if (ti >= 0) {
                if (static_cast<size_t>(ti) >= g_.textures.size())
                    return fail(err, "material " + std::to_string(i) + " names texture " +
                                         std::to_string(ti) + ", which does not exist");
                const tinygltf::Texture& tex = g_.textures[static_cast<size_t>(ti)];
                if (tex.source < 0 || static_cast<size_t>(tex.source) >= m_.textures.size())
                    return fail(err, "texture " + std::to_string(ti) + " names no image");
                std::shared_ptr<Texture> t = m_.textures[static_cast<size_t>(tex.source)];
                if (t && tex.sampler >= 0 && static_cast<size_t>(tex.sampler) < g_.samplers.size()) {
                    const tinygltf::Sampler& s = g_.samplers[static_cast<size_t>(tex.sampler)];
                    if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) {
                        t->setFilterMode(TextureFilter::Nearest);
                        // Mipmaps would blend texels together at a distance, which nearest
                        // filtering is there to avoid.
                        t->setMipmaps(false);
                    }
                    if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) t->setWrapMode(TextureWrap::Clamp);
                }
                // For an undecoded image no texture is set and the base colour alone remains.
                if (t) mat->setMainTexture(t);
            }
            auto e = numbers(src.emissiveFactor, 3, 0);
            Color emission{static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]), 1};
            // Emission is set only when some channel is above zero, so ordinary materials keep
            // their default.
            if (emission.r > 0 || emission.g > 0 || emission.b > 0) mat->setEmissionColor(emission);
            if (src.alphaMode == "BLEND") mat->setTransparent(true);
            if (src.doubleSided) mat->setDoubleSided(true);
            // The presence of the extension is the whole signal; its contents are not read.
            if (src.extensions.count("KHR_materials_unlit")) mat->setUnlit(true);
            m_.materials.push_back(mat);
        }
        return true;
    }

    // ---------------------------------------------------------------- meshes

    bool meshes(std::string& err) {
        // Merges the primitives of a glTF mesh into one vertex array with one submesh for each
        // primitive kept. subs and mats grow together, so submesh s is drawn with material
        // mats[s], and a skipped primitive adds to neither.
        for (size_t mi = 0; mi < g_.meshes.size(); ++mi) {
            const tinygltf::Mesh& src = g_.meshes[mi];
            const std::string what = "mesh " + std::to_string(mi);
            std::vector<Vec3> pos, nrm;
            std::vector<Vec2> uv;
            std::vector<Color> col;
            std::vector<BoneWeight> weights;
            bool anyNormals = false, anyUvs = false, anyColors = false, anySkin = false;
            std::vector<std::vector<uint32_t>> subs;
            std::vector<int> mats;
            for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = src.primitives[pi];
                const std::string pw = what + " primitive " + std::to_string(pi);
                // A mode of -1 means the file gave none, and the default in glTF is triangles.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                    problem(pw + ": only triangles are drawn (mode " + std::to_string(p.mode) + ")");
                    continue;
                }
                auto attr = [&](const char* n) {
                    auto it = p.attributes.find(n);
                    return it == p.attributes.end() ? -1 : it->second;
                };
                if (attr("POSITION") < 0) return fail(err, pw + ": no POSITION");
                View vp;
                if (!view(attr("POSITION"), 3, vp, err, pw + " POSITION")) return false;
                // base is the number of vertices already taken by earlier primitives. Everything
                // this primitive adds, indices included, is shifted by it.
                const size_t base = pos.size(), n = vp.count;
                if (base + n > std::numeric_limits<uint32_t>::max())
                    return fail(err, pw + ": too many vertices");
                for (size_t i = 0; i < n; ++i) pos.push_back({-vp.f(i, 0), vp.f(i, 1), vp.f(i, 2)});
                // The vertex loops below run to n, the number of positions, so an attribute with
                // fewer entries would be read past its end.
                auto sameCount = [&](const View& v, const char* name) {
                    if (v.count == n) return true;
                    err = pw + " " + name + ": " + std::to_string(v.count) + " entries for " +
                          std::to_string(n) + " vertices";
                    return false;
                };
                // All arrays grow to the same length even if this primitive lacks an attribute;
                // otherwise a later primitive's values would land on the wrong vertices. The any
                // flags then decide whether an array is used at all.
                nrm.resize(base + n);
                uv.resize(base + n);
                col.resize(base + n, Color::white());
                weights.resize(base + n);
                if (int a = attr("NORMAL"); a >= 0) {
                    View v;
                    if (!view(a, 3, v, err, pw + " NORMAL") || !sameCount(v, "NORMAL")) return false;
                    for (size_t i = 0; i < n; ++i)
                        nrm[base + i] = Vec3{-v.f(i, 0), v.f(i, 1), v.f(i, 2)}.normalized();
                    anyNormals = true;
                }
                if (int a = attr("TEXCOORD_0"); a >= 0) {
                    View v;
                    if (!view(a, 2, v, err, pw + " TEXCOORD_0") || !sameCount(v, "TEXCOORD_0")) return false;
                    for (size_t i = 0; i < n; ++i) uv[base + i] = {v.f(i, 0), v.f(i, 1)};
                    anyUvs = true;
                }
                if (int a = attr("COLOR_0"); a >= 0) {
                    // Colours come with three or four components, so the accessor's type is looked
                    // at before view is told what to expect. A number past the end goes on to
                    // view, which reports it. With three components alpha becomes 1.
                    int comps = static_cast<size_t>(a) < g_.accessors.size()
                                    ? tinygltf::GetNumComponentsInType(
                                          static_cast<uint32_t>(g_.accessors[static_cast<size_t>(a)].type))
                                    : 4;
                    View v;
                    if (!view(a, comps == 3 ? 3 : 4, v, err, pw + " COLOR_0") || !sameCount(v, "COLOR_0"))
                        return false;
                    for (size_t i = 0; i < n; ++i)
                        col[base + i] = {v.f(i, 0), v.f(i, 1), v.f(i, 2), comps == 3 ? 1.0f : v.f(i, 3)};
                    anyColors = true;
                }
                // Joints and weights count only as a pair; one without the other is ignored.
                if (int a = attr("JOINTS_0"), b = attr("WEIGHTS_0"); a >= 0 && b >= 0) {
                    View j, w;
                    if (!view(a, 4, j, err, pw + " JOINTS_0") || !sameCount(j, "JOINTS_0") ||
                        !view(b, 4, w, err, pw + " WEIGHTS_0") || !sameCount(w, "WEIGHTS_0"))
                        return false;
                    for (size_t i = 0; i < n; ++i) {
                        BoneWeight& bw = weights[base + i];
                        float sum = 0;
                        for (int k = 0; k < 4; ++k) {
                            double jv = j.get(i, k);
                            // Bone indices are stored in 16 bits, and a larger value would wrap to
                            // a different bone in the cast.
                            if (jv < 0 || jv > 65535)
                                return fail(err,
                                            pw + ": joint index " + std::to_string(jv) + " out of range");
                            bw.weight[k] = std::max(w.f(i, k), 0.0f);
                            // An unused influence gets bone 0, whatever the file says there. Such
                            // slots may hold any number, and skins would otherwise refuse the mesh
                            // for a bone that has no effect.
                            bw.boneIndex[k] = bw.weight[k] > 0 ? static_cast<uint16_t>(jv) : 0;
                            sum += bw.weight[k];
                        }
                        // Scales the weights to a sum of 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25,
                        // 0). If they are practically all zero, the vertex follows the bone in its
                        // first slot completely, which keeps it from having no bone at all.
                        if (sum > 1e-6f)
                            for (float& x : bw.weight) x /= sum;
                        else
                            bw.weight[0] = 1;
                    }
                    anySkin = true;
                }
                std::vector<uint32_t> tri;
                if (p.indices >= 0) {
                    View v;
                    if (!view(p.indices, 1, v, err, pw + " indices")) return false;
                    // view accepts any component type, but only unsigned integers make sense as
                    // indices; a signed one could be negative and a float fractional.
                    if (v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                        v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                        v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                        return fail(err, pw + ": indices must be unsigned integers");
                    tri.reserve(v.count);
                    for (size_t i = 0; i < v.count; ++i) {
                        double x = v.get(i, 0);
                        // Checked against this primitive's own n, before the shift. With base 24,
                        // index 5 becomes 29; an unchecked index could reach into another
                        // primitive's vertices or past the array.
                        if (x >= static_cast<double>(n))
                            return fail(err, pw + ": index " + std::to_string(static_cast<uint64_t>(x)) +
                                                 " past its " + std::to_string(n) + " vertices");
                        tri.push_back(static_cast<uint32_t>(base + static_cast<size_t>(x)));
                    }
                } else {
                    // Without indices the vertices form triangles in the order they are stored.
                    for (size_t i = 0; i < n; ++i) tri.push_back(static_cast<uint32_t>(base + i));
                }
                // Drops an incomplete last triangle: 7 indices become 6.
                tri.resize(tri.size() / 3 * 3);
                // Mirroring X turns every triangle inside out, so the winding is reversed as well:
                // (0, 1, 2) becomes (0, 2, 1).
                for (size_t i = 0; i + 2 < tri.size(); i += 3) std::swap(tri[i + 1], tri[i + 2]);  // mirrored
                // A material of -1 passes and means none; sceneObjects puts plain white in its
                // place.
                if (p.material >= static_cast<int>(m_.materials.size()))
                    return fail(
                        err, pw + " names material " + std::to_string(p.material) + ", which does not exist");
                subs.push_back(std::move(tri));
                mats.push_back(p.material);
            }
            auto mesh = std::make_shared<Mesh>();
            mesh->name = src.name.empty() ? what : src.name;
            mesh->setIndexFormat(IndexFormat::UInt32);
            mesh->setVertices(std::move(pos));
            if (anyNormals) mesh->setNormals(std::move(nrm));
            if (anyUvs) mesh->setUVs(std::move(uv));
            if (anyColors) mesh->setColors(std::move(col));
            if (anySkin) mesh->setBoneWeights(std::move(weights));
            // At least one submesh is kept, even when all primitives were skipped.
            mesh->setSubMeshCount(std::max<int>(1, static_cast<int>(subs.size())));
            for (size_t s = 0; s < subs.size(); ++s)
                mesh->setTriangles(std::move(subs[s]), static_cast<int>(s), false);
            // 65,536 vertices have 65,535 as their highest index, the largest that fits in 16
            // bits. The narrowing waits until the vertex count is final.
            if (mesh->vertexCount() <= 65536) mesh->setIndexFormat(IndexFormat::UInt16);
            mesh->recalculateBounds();
            m_.meshes.push_back(mesh);
            m_.meshMaterials.push_back(std::move(mats));
        }
        return true;
    }

    // ---------------------------------------------------------------- skins

    bool skins(std::string& err) {
        // Converts each skin's joints, bind matrices and root bone, keeping the file's numbering,
        // then checks the meshes against the skins their nodes use. The joint order matters,
        // because bone weights refer to positions in this list and not to node numbers.
        for (size_t si = 0; si < g_.skins.size(); ++si) {
            const tinygltf::Skin& src = g_.skins[si];
            const std::string what = "skin " + std::to_string(si);
            Model::Skin s;
            std::set<int> joints;
            for (int j : src.joints) {
                if (j < 0 || static_cast<size_t>(j) >= m_.nodes.size())
                    return fail(err,
                                what + " names joint node " + std::to_string(j) + ", which does not exist");
                // sceneObjects refers to bones by path, so a joint outside the scene could not be
                // named.
                if (m_.nodes[static_cast<size_t>(j)].path.empty())
                    return fail(err, what + ": joint node " + std::to_string(j) +
                                         " is not part of the model's scene");
                s.joints.push_back(j);
                joints.insert(j);
            }
            if (s.joints.empty()) return fail(err, what + " has no joints");
            if (s.joints.size() > 65535) return fail(err, what + " has too many joints");
            // Identity is the value when the file gives no inverse bind matrices.
            s.bindposes.assign(s.joints.size(), Mat4::identity());
            if (src.inverseBindMatrices >= 0) {
                View v;
                if (!view(src.inverseBindMatrices, 16, v, err, what + " inverseBindMatrices")) return false;
                if (v.count != s.joints.size())
                    return fail(err, what + ": " + std::to_string(v.count) + " inverse bind matrices for " +
                                         std::to_string(s.joints.size()) + " joints");
                for (size_t i = 0; i < v.count; ++i) {
                    Mat4 m;
                    for (int c = 0; c < 4; ++c)
                        for (int k = 0; k < 4; ++k) m.m[c][k] = v.f(i, c * 4 + k);
                    // The vertices and joints are already mirrored, so the matrix between their
                    // spaces has to be mirrored on both sides to match.
                    s.bindposes[i] = mirror(m);
                }
            }
            // The root bone: the skeleton node when given, else the first joint whose parent is no joint.
            s.rootBone =
                src.skeleton >= 0 && static_cast<size_t>(src.skeleton) < m_.nodes.size() ? src.skeleton : -1;
            // Runs only if no skeleton node was given. With joints 5 and 6, where 6 is a child of
            // 5 and 5 a child of the plain node 2, the result is 5. A root node's parent is -1,
            // which is never in the set.
            for (size_t i = 0; s.rootBone < 0 && i < s.joints.size(); ++i)
                if (!joints.count(m_.nodes[static_cast<size_t>(s.joints[i])].parent))
                    s.rootBone = s.joints[i];
            m_.skins.push_back(std::move(s));
        }
        // Every skinned node's weights must name joints of its skin.
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            const Model::Node& n = m_.nodes[i];
            // The check belongs to the node, since the same mesh can be used with different skins,
            // each with its own number of joints.
            if (n.mesh < 0 || n.skin < 0) continue;
            size_t count = m_.skins[static_cast<size_t>(n.skin)].joints.size();
            for (const BoneWeight& w : m_.meshes[static_cast<size_t>(n.mesh)]->data().boneWeights)
                for (int k = 0; k < 4; ++k)
                    if (w.boneIndex[k] >= count)
                        return fail(err, "mesh " + std::to_string(n.mesh) + " weights joint " +
                                             std::to_string(w.boneIndex[k]) + " of skin " +
                                             std::to_string(n.skin) + ", which has " + std::to_string(count));
        }
        return true;
    }

    /// The same transform with X mirrored on both sides.
    static Mat4 mirror(Mat4 m) {
        // Equals multiplying by diag(-1, 1, 1, 1) from the left and from the right. Entries with
        // exactly one index at 0 change sign, the x of the translation among them; m[0][0] is
        // negated twice and so stays.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if ((c == 0) != (r == 0)) m.m[c][r] = -m.m[c][r];
        return m;
    }

    // ---------------------------------------------------------------- animations

    bool animations(std::string& err) {
        // Makes one clip per animation and one track per usable channel. Channels that aim at
        // something this importer cannot animate are noted and skipped, while broken numbers and
        // mismatched counts end the import.
        for (size_t ai = 0; ai < g_.animations.size(); ++ai) {
            const tinygltf::Animation& src = g_.animations[ai];
            const std::string what = "animation " + std::to_string(ai);
            auto clip = std::make_shared<AnimationClip>();
            clip->name = src.name.empty() ? "animation" + std::to_string(ai) : src.name;
            clip->loop = false;
            // glTF itself has no loop flag, so it is read from the animation's extras, and only if
            // it is a real boolean.
            if (src.extras.IsObject() && src.extras.Has("loop") && src.extras.Get("loop").IsBool())
                clip->loop = src.extras.Get("loop").Get<bool>();
            for (size_t ci = 0; ci < src.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = src.channels[ci];
                const std::string cw = what + " channel " + std::to_string(ci);
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m_.nodes.size())
                    return fail(err, cw + " targets node " + std::to_string(ch.target_node) +
                                         ", which does not exist");
                // Tracks find their target by path, and this node has none.
                if (m_.nodes[static_cast<size_t>(ch.target_node)].path.empty()) {
                    problem(cw + ": its node is not part of the model's scene");
                    continue;
                }
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size())
                    return fail(
                        err, cw + " names sampler " + std::to_string(ch.sampler) + ", which does not exist");
                const tinygltf::AnimationSampler& sm = src.samplers[static_cast<size_t>(ch.sampler)];
                int comps = ch.target_path == "rotation" ? 4 : 3;
                const char* property = ch.target_path == "translation" ? "position"
                                       : ch.target_path == "rotation"  ? "quaternion"
                                       : ch.target_path == "scale"     ? "scale"
                                                                       : nullptr;
                // Morph target weights, for example, end here.
                if (!property) {
                    problem(cw + ": '" + ch.target_path + "' is not animated");
                    continue;
                }
                View in, out;
                if (!view(sm.input, 1, in, err, cw + " input") ||
                    !view(sm.output, comps, out, err, cw + " output"))
                    return false;
                bool cubic = sm.interpolation == "CUBICSPLINE";
                // A cubic spline stores an in-tangent, a value and an out-tangent for each key, so
                // 5 keys need 15 values.
                if (out.count != in.count * (cubic ? 3 : 1))
                    return fail(err, cw + ": " + std::to_string(out.count) + " values for " +
                                         std::to_string(in.count) + " keys");
                std::vector<std::vector<float>> keys;
                float last = -std::numeric_limits<float>::infinity();
                Quat prev;
                for (size_t k = 0; k < in.count; ++k) {
                    float t = in.f(k, 0);
                    // Equal times are allowed; only a step back is refused. The check also makes
                    // the last key's time the greatest, which the clip length below relies on.
                    if (t < last) return fail(err, cw + ": key times go backwards");
                    last = t;
                    // For cubic data key 2 is read from element 7. The tangents are not carried
                    // over, only the values.
                    size_t o = cubic ? k * 3 + 1 : k;  // a cubic key's value sits between its tangents
                    std::vector<float> key{t};
                    if (comps == 4) {
                        // The same mirroring as for node rotations.
                        Quat q = normalizedOr({out.f(o, 0), -out.f(o, 1), -out.f(o, 2), out.f(o, 3)});
                        // q and -q are the same rotation, but blending between keys of opposite
                        // sign would swing the long way round. A negative dot product with the
                        // previous key reveals this, and flipping the sign cures it. The first key
                        // has nothing to compare with.
                        if (k > 0 && q.x * prev.x + q.y * prev.y + q.z * prev.z + q.w * prev.w < 0)
                            q = {-q.x, -q.y, -q.z, -q.w};  // the short way to the next key
                        prev = q;
                        key.insert(key.end(), {q.x, q.y, q.z, q.w});
                    } else if (ch.target_path == "translation") {
                        key.insert(key.end(), {-out.f(o, 0), out.f(o, 1), out.f(o, 2)});
                    } else {
                        // Scale is the one property that mirroring leaves unchanged.
                        key.insert(key.end(), {out.f(o, 0), out.f(o, 1), out.f(o, 2)});
                    }
                    keys.push_back(std::move(key));
                }
                if (keys.empty()) continue;
                // The clip is as long as its longest track.
                clip->length = std::max(clip->length, last);
                clip->addTrack(m_.nodes[static_cast<size_t>(ch.target_node)].path, property, keys,
                               sm.interpolation == "STEP");
            }
            m_.clips.push_back(clip);
        }
        return true;
    }

    const Gltf& g_;
    Model& m_;
};

/// Decodes embedded and neighbouring images with the engine's own decoder, into RGBA.
bool decodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    std::string e;
    auto t = size > 0 ? Texture::decode(bytes, static_cast<size_t>(size), e) : nullptr;
    // Returning true lets tinygltf carry on with the rest of the file. The size of 0 tells
    // materials that the image failed, and the text in err reaches the model's problems through
    // fromBytes.
    if (!t) {
        // Not fatal: the model draws with its base colour.
        if (err) *err += "image " + std::to_string(index) + ": " + (e.empty() ? "no data" : e) + "\n";
        image->width = image->height = 0;
        return true;
    }
    image->width = t->width();
    image->height = t->height();
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = t->data().pixels;
    return true;
}

// Case-sensitive, so "A.GLB" does not count as ".glb".
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

// Splits at the first '#': "props/box.glb#mesh0" gives "props/box.glb" and "mesh0". Without a '#'
// the outputs are untouched; with one they are written even if the result is false because the
// file is no model.
bool Model::splitPart(const std::string& assetName, std::string& file, std::string& part) {
    size_t hash = assetName.find('#');
    if (hash == std::string::npos) return false;
    file = assetName.substr(0, hash);
    part = assetName.substr(hash + 1);
    return endsWith(file, ".gltf") || endsWith(file, ".glb");
}

// Parses and converts a model already in memory. baseDir is where tinygltf looks for buffers and
// images kept in neighbouring files. On failure the result is null and err starts with the asset
// name; on success the smaller faults are in problems, and are logged only if asked for.
std::shared_ptr<Model> Model::fromBytes(const std::string& assetName, const std::string& bytes,
                                        const std::string& baseDir, std::string& err, bool log) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&decodeImage, nullptr);
    Gltf g;
    std::string gerr, gwarn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size =
        static_cast<unsigned int>(std::min<size_t>(bytes.size(), std::numeric_limits<unsigned int>::max()));
    // Only the ending of the name picks the binary parser; any other name is parsed as JSON text.
    bool ok = endsWith(assetName, ".glb")
                  ? loader.LoadBinaryFromMemory(&g, &gerr, &gwarn, data, size, baseDir)
                  : loader.LoadASCIIFromString(&g, &gerr, &gwarn, bytes.c_str(), size, baseDir);
    // tinygltf's messages may run over several lines; this makes one line of them for logs.
    auto tidy = [](std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        std::replace(s.begin(), s.end(), '\n', ';');
        return s;
    };
    if (!ok) {
        err = assetName + ": " + (gerr.empty() ? std::string("not a glTF file") : tidy(gerr));
        return nullptr;
    }
    auto m = std::make_shared<Model>();
    m->name = assetName;
    std::string e;
    if (!Importer(g, *m).run(e)) {
        err = assetName + ": " + e;
        return nullptr;
    }
    // Text can remain here even though parsing succeeded, since decodeImage reports undecodable
    // images this way.
    if (!gerr.empty()) m->problems.push_back(tidy(gerr));
    if (log) m->logProblems();
    return m;
}

void Model::logProblems() const {
    for (const std::string& p : problems) Log::warning(name + ": " + p);
}

std::shared_ptr<Model> Model::load(const std::string& assetName, std::string& err) {
    // Differs from read only in that it logs the problems; a caller of read has to call
    // logProblems itself.
    auto m = read(assetName, err);
    if (m) m->logProblems();
    return m;
}

std::shared_ptr<Model> Model::read(const std::string& assetName, std::string& err) {
    if (!endsWith(assetName, ".gltf") && !endsWith(assetName, ".glb")) {
        err = assetName + ": a model is a .gltf or .glb file";
        return nullptr;
    }
    std::string path = Assets::path(assetName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = assetName + ": cannot read the file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The file's own folder serves as baseDir, so relative references resolve next to the model.
    return fromBytes(assetName, ss.str(), std::filesystem::path(path).parent_path().string(), err, false);
}

// Gives the shared mesh itself when there is no skin. With a skin it gives a copy carrying that
// skin's bind poses, because one mesh may be used with several skins. Numbers past the end give
// null.
std::shared_ptr<Mesh> Model::meshFor(int mesh, int skin) const {
    if (mesh < 0 || mesh >= static_cast<int>(meshes.size())) return nullptr;
    if (skin < 0) return meshes[static_cast<size_t>(mesh)];
    if (skin >= static_cast<int>(skins.size())) return nullptr;
    // The copy is made once per pair of mesh and skin and kept, so later calls return the same
    // object. This const method therefore writes to the cache.
    auto& slot = skinned_[{mesh, skin}];
    if (!slot) {
        slot = std::make_shared<Mesh>(*meshes[static_cast<size_t>(mesh)]);
        slot->name = meshes[static_cast<size_t>(mesh)]->name;
        slot->setBindposes(skins[static_cast<size_t>(skin)].bindposes);
    }
    return slot;
}

std::shared_ptr<AnimationClip> Model::clip(const std::string& clipName) const {
    // Clip names are taken from the file as they are and may repeat; the first match wins.
    for (const auto& c : clips)
        if (c->name == clipName) return c;
    return nullptr;
}

// Describes the model as JSON objects, without creating any. The result has the children for the
// model's object and the components that object needs. All ids start with idPrefix, so several
// instances in one scene stay distinct if their prefixes differ.
nlohmann::json Model::sceneObjects(const std::string& idPrefix) const {
    using nlohmann::json;
    auto idOf = [&](int node) { return idPrefix + "/" + nodes[static_cast<size_t>(node)].path; };
    std::function<json(int)> build = [&](int i) {
        const Node& n = nodes[static_cast<size_t>(i)];
        json o = {{"name", n.name},
                  {"id", idOf(i)},
                  {"transform",
                   {{"position", {n.position.x, n.position.y, n.position.z}},
                    {"rotation", {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w}},
                    {"scale", {n.scale.x, n.scale.y, n.scale.z}}}}};
        json comps = json::array();
        if (n.mesh >= 0) {
            json mats = json::array();
            // Keeps one entry per submesh, in order, so that the renderer's list lines up with
            // them.
            for (int m : meshMaterials[static_cast<size_t>(n.mesh)])
                mats.push_back(m >= 0 ? name + "#material" + std::to_string(m) : std::string("mat:#ffffff"));
            std::string mesh = name + "#mesh" + std::to_string(n.mesh);
            if (n.skin >= 0) {
                const Skin& s = skins[static_cast<size_t>(n.skin)];
                json bones = json::array();
                // Listed in joint order, which is what the bone indices in the mesh count by. The
                // '#' marks a reference to another object's id.
                for (int j : s.joints) bones.push_back("#" + idOf(j));
                json r = {{"type", "SkinnedMeshRenderer"},
                          {"mesh", mesh + ".skin" + std::to_string(n.skin)},
                          {"materials", mats},
                          {"bones", bones}};
                if (s.rootBone >= 0) r["rootBone"] = "#" + idOf(s.rootBone);
                comps.push_back(r);
            } else {
                comps.push_back({{"type", "MeshFilter"}, {"mesh", mesh}});
                comps.push_back({{"type", "MeshRenderer"}, {"materials", mats}});
            }
        }
        if (!comps.empty()) o["components"] = comps;
        if (!n.children.empty()) {
            json kids = json::array();
            for (int c : n.children) kids.push_back(build(c));
            o["children"] = kids;
        }
        return o;
    };
    json children = json::array();
    for (int r : roots) children.push_back(build(r));

    // Top nodes named "<anything>_LOD<n>" are levels of detail: an LODGroup on the model's object draws
    // one level at a time, LOD0 nearest.
    std::map<int, std::vector<int>> levels;
    for (int r : roots) {
        const std::string& nm = nodes[static_cast<size_t>(r)].name;
        size_t at = nm.rfind("_LOD");
        // The mark must be followed by at least one character, so a bare "Rock_LOD" stays an
        // ordinary node.
        if (at == std::string::npos || at + 4 >= nm.size()) continue;
        int level = 0;
        bool digits = true;
        for (size_t i = at + 4; i < nm.size(); ++i) {
            // Anything but digits to the end of the name rules the node out. The limit is tested
            // before each digit is added, so 999 can still be reached, while a fourth significant
            // digit is refused and level cannot overflow.
            digits = digits && nm[i] >= '0' && nm[i] <= '9' && level < 100;
            if (digits) level = level * 10 + (nm[i] - '0');
        }
        // Several roots can share a level, such as "Body_LOD0" and "Wheel_LOD0"; they are then
        // switched together.
        if (digits) levels[level].push_back(r);
    }
    json components = json::array();
    if (!levels.empty()) {
        json lods = json::array();
        size_t k = 0;
        for (auto& [level, tops] : levels) {
            json renderers = json::array();
            // Collects the renderers of the whole subtree, as the meshes may hang below the node
            // that carries the level name.
            std::vector<int> stack(tops.begin(), tops.end());
            while (!stack.empty()) {
                int i = stack.back();
                stack.pop_back();
                if (nodes[static_cast<size_t>(i)].mesh >= 0) renderers.push_back("#" + idOf(i));
                for (int c : nodes[static_cast<size_t>(i)].children) stack.push_back(c);
            }
            // Halving heights from a quarter of the view; the last level stays until the model is a speck.
            float height =
                ++k == levels.size() ? 0.01f : 0.25f / static_cast<float>(1 << std::min<size_t>(k - 1, 20));
            lods.push_back({{"screenRelativeTransitionHeight", height}, {"renderers", renderers}});
        }
        components.push_back({{"type", "LODGroup"}, {"lods", lods}});
    }
    return {{"components", components}, {"children", children}};
}

}  // namespace hn
