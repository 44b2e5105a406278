/*
 * Makes a coarser copy of a mesh, judged by how far its surface strays from the original, and
 * packs such meshes into a binary glTF string. simplifyForDistance welds the corners, lets
 * meshoptimizer remove triangles, maps what is left back to source vertices, then measures it with
 * surfaceDeviation and retries with a smaller bound when it strays too far. farMeshGlb is a
 * separate step: it fills one Glb, whose binary buffer and JSON grow together, and wraps both in
 * the container's header and chunks at the end. Nothing is kept between calls.
 */
#include "tools/bake/far_mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/model/model.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_optimize.h"

namespace hn::bake {

namespace {

using Key = std::array<uint32_t, 3>;

Key keyOf(const Vec3& p) {
    // Places are compared by their exact bits, without tolerance, which also gives the map a plain
    // integer order. 0.0 and -0.0 differ in bits, so they count as two places.
    Key k;
    std::memcpy(k.data(), &p, sizeof(k));
    return k;
}

// Dot products sort p into a corner, an edge or the inside of the triangle; corners and edges
// return early, which leaves the final division to points that project inside. With a=(0,0,0),
// b=(1,0,0), c=(0,1,0) and p=(2,0,0), d3 is 1 and d4 is 0, so the answer is b.
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is c's weight before scaling; at zero or below, p projects onto ab or beyond it. The
    // quotient is the share of the way from a to b: d1 = 0.25 and d3 = -0.75 give 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float den = 1 / (va + vb + vc);
    return a + ab * (vb * den) + ac * (vc * den);
}

/// The farthest that points spread over `from`'s triangles (about 2.5 cm apart) lie from `to`'s surface.
float farthestFrom(const Mesh& from, const Mesh& to) {
    const auto& fp = from.vertices();
    const auto& ft = from.triangles();
    const auto& tp = to.vertices();
    const auto& tt = to.triangles();
    float worst = 0;
    for (size_t i = 0; i + 2 < ft.size(); i += 3) {
        const Vec3 a = fp[ft[i]], b = fp[ft[i + 1]], c = fp[ft[i + 2]];
        const float edge = std::max({distance(a, b), distance(b, c), distance(c, a)});
        // Steps along each side, sized by the longest edge: 0.1 m gives 4 steps and so 15 points.
        // The cap of 32 bounds the work on large triangles, so above 0.8 m the points lie farther
        // apart than 2.5 cm.
        const int k = std::clamp(static_cast<int>(std::ceil(edge / 0.025f)), 1, 32);
        for (int u = 0; u <= k; ++u)
            for (int v = 0; u + v <= k; ++v) {
                const Vec3 p = a + (b - a) * (float(u) / float(k)) + (c - a) * (float(v) / float(k));
                float nearest = 1e30f;
                // Once some triangle is as near as the worst distance so far, this point can no
                // longer raise the maximum, so the search stops early without changing the result.
                for (size_t j = 0; j + 2 < tt.size() && nearest > worst; j += 3)
                    nearest = std::min(nearest, distance(p, closestOnTriangle(p, tp[tt[j]], tp[tt[j + 1]], tp[tt[j + 2]])));
                if (tt.empty()) nearest = distance(p, a) + edge;  // nothing left: as far as the part is large
                worst = std::max(worst, nearest);
            }
    }
    return worst;
}

}  // namespace

// Both directions are needed: if a panel vanished, what remains still lies on the source, and only
// the points spread over the source show the gap.
float surfaceDeviation(const Mesh& a, const Mesh& b) { return std::max(farthestFrom(a, b), farthestFrom(b, a)); }

std::shared_ptr<Mesh> simplifyForDistance(const Mesh& source, const FarMeshSettings& settings, float* error) {
    // Set before the early returns, so a caller that gets null still reads a defined value.
    if (error) *error = 0;
    if (!source.isReadable()) return nullptr;
    const MeshData& d = source.data();
    const size_t n = d.positions.size();
    if (n == 0 || d.indices.empty()) return nullptr;

    // Weld by position: the props are flat shaded, so every corner is split per face, and the simplifier
    // would see each face as an island with locked borders. It gets the distinct places only: a second
    // vertex at a place, even one no triangle names, would make it hold that place as a seam.
    std::map<Key, uint32_t> first;
    // Source vertex to place, the inverse of `at`. Positions A, B, A give places {A, B}, weld {0,
    // 1, 0} and at {{0, 2}, {1}}.
    std::vector<uint32_t> weld(n);
    std::vector<Vec3> places;
    std::vector<std::vector<uint32_t>> at;  // place -> the source vertices there
    for (uint32_t v = 0; v < n; ++v) {
        auto [it, fresh] = first.emplace(keyOf(d.positions[v]), static_cast<uint32_t>(places.size()));
        if (fresh) {
            places.push_back(d.positions[v]);
            at.emplace_back();
        }
        weld[v] = it->second;
        at[it->second].push_back(v);
    }
    // Normals count only when there is one per vertex. Otherwise the sign stays positive and each
    // kept corner takes the first source vertex at its place.
    const bool normals = d.normals.size() == n;
    // Which way round the source's triangles face, so a new triangle's normal can be compared with theirs.
    float facing = 0;
    if (normals)
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            const uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            Vec3 f = cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
            // The cross product is as long as twice the triangle's area, so large faces weigh more
            // in the vote and a few odd slivers cannot turn it.
            facing += dot(f, d.normals[a] + d.normals[b] + d.normals[c]);
        }
    const float sign = facing < 0 ? -1.0f : 1.0f;

    // Factor between the simplifier's relative error and mesh units: with a scale of 2, a bound of
    // 0.0125 becomes 0.00625. It is zero when all places coincide, hence the guard where it
    // divides.
    const float scale = meshopt_simplifyScale(&places[0].x, places.size(), sizeof(Vec3));
    auto attempt = [&](float relative) -> std::shared_ptr<Mesh> {
        // Starts from a full copy, so the vertex data and submeshes carry over and only the index
        // lists are replaced.
        auto out = std::make_shared<Mesh>(source);
        out->name = source.name + " (far)";
        for (int s = 0; s < source.subMeshCount(); ++s) {
            std::vector<uint32_t> tris = source.getTriangles(s);
            // An index past the vertex array is sent to place 0, because the simplifier needs
            // every index to name an existing place.
            for (uint32_t& i : tris) i = i < n ? weld[i] : 0;
            std::vector<uint32_t> kept(tris.size());
            // Counts whole triangles before scaling, so the target stays a multiple of 3: 10
            // triangles at 0.25 give 2.5, cut to 2, or 6 indices.
            const size_t target =
                static_cast<size_t>(static_cast<float>(tris.size() / 3) * settings.targetRatio) * 3;
            kept.resize(meshopt_simplify(kept.data(), tris.data(), tris.size(), &places[0].x, places.size(),
                                         sizeof(Vec3), target, relative, 0, nullptr));
            for (size_t t = 0; t + 2 < kept.size(); t += 3) {
                const Vec3 a = places[kept[t]], b = places[kept[t + 1]], c = places[kept[t + 2]];
                const Vec3 face = cross(b - a, c - a) * sign;
                for (size_t k = 0; k < 3; ++k) {
                    // Turns a place back into a source vertex. At a cube's corner with normals
                    // along x, y and z, a face vector of (0, 0, 2) scores 0, 0 and 2, so the z
                    // vertex is taken and the face keeps its flat shading.
                    uint32_t best = at[kept[t + k]].front();
                    if (normals) {
                        float bestDot = -1e30f;
                        for (uint32_t v : at[kept[t + k]])
                            if (float f = dot(d.normals[v], face); f > bestDot) bestDot = f, best = v;
                    }
                    kept[t + k] = best;
                }
            }
            if (!out->setTriangles(std::move(kept), s, false)) return nullptr;
        }
        // Has to follow the last setTriangles, as the index lists above are still in the source's
        // vertex numbering.
        optimizeMeshForDrawing(*out);  // drops the vertices no kept triangle uses
        out->recalculateBounds();
        return out;
    };
    // The simplifier's own error weighs each plane by its area, so flattening a panel whose edges are small
    // faces can pass it while the panel's back moves by its whole thickness. The result is measured instead,
    // and the simplifier asked again with half the bound until the surfaces lie within it of each other.
    float relative = scale > 0 ? settings.maxError / scale : 0.0f;
    for (int tries = 0; tries < 12; ++tries, relative *= 0.5f) {
        auto out = attempt(relative);
        if (!out) return nullptr;
        const float deviation = surfaceDeviation(source, *out);
        // An unchanged triangle count also ends the search, since a tighter bound has nothing more
        // to give back.
        if (deviation <= settings.maxError || out->triangleCount() == source.triangleCount()) {
            if (error) *error = deviation;
            return out;
        }
    }
    // After twelve halvings a zero bound leaves only the collapses the simplifier counts as free.
    // The deviation is still measured, so `error` describes the mesh returned.
    auto same = attempt(0);
    if (same && error) *error = surfaceDeviation(source, *same);
    return same;
}

namespace {

struct Glb {
    std::string bin;
    nlohmann::json doc = {{"asset", {{"version", "2.0"}, {"generator", "hungry-nights hn-bake"}}},
                          {"bufferViews", nlohmann::json::array()},
                          {"accessors", nlohmann::json::array()}};

    // Appends one block and returns its accessor index. Padding comes before the offset is
    // recorded, so each block starts on a multiple of 4, and byteLength leaves the padding out.
    int add(const void* data, size_t bytes, size_t count, int componentType, const char* type, int target,
            const nlohmann::json& extra = nlohmann::json::object()) {
        while (bin.size() % 4) bin.push_back('\0');
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes},
                                      {"target", target}});
        bin.append(static_cast<const char*>(data), bytes);
        nlohmann::json a = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
                            {"count", count}, {"type", type}};
        a.update(extra);
        doc["accessors"].push_back(a);
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    template <typename T>
    int floats(const std::vector<T>& v, const char* type, const nlohmann::json& extra = nlohmann::json::object()) {
        // 5126 and 34962 are glTF's codes for float components and vertex data. T must consist of
        // floats alone, as many as `type` names, because its bytes are copied as they lie.
        return add(v.data(), v.size() * sizeof(T), v.size(), 5126, type, 34962, extra);
    }
};

// Lowest byte first, as the container requires, whatever the machine's own order: 300 becomes 2C
// 01 00 00.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string farMeshGlb(const std::vector<std::shared_ptr<Mesh>>& meshes, const Model* layout) {
    Glb g;
    nlohmann::json gmeshes = nlohmann::json::array(), nodes = nlohmann::json::array(), roots = nlohmann::json::array();
    for (const auto& mesh : meshes) {
        const MeshData& d = mesh->data();
        const size_t n = d.positions.size();
        // glTF's axes: X mirrored, triangles turned round (the import does both again).
        std::vector<Vec3> pos(d.positions);
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (Vec3& p : pos) {
            // The bounds are taken after the mirroring, since glTF wants those of the stored
            // values: x from 1 to 3 is stored as -3 to -1.
            p.x = -p.x;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        nlohmann::json attributes;
        if (n) attributes["POSITION"] = g.floats(pos, "VEC3", {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
        if (d.normals.size() == n && n) {
            std::vector<Vec3> nor(d.normals);
            for (Vec3& v : nor) v.x = -v.x;
            attributes["NORMAL"] = g.floats(nor, "VEC3");
        }
        if (d.uvs.size() == n && n) attributes["TEXCOORD_0"] = g.floats(d.uvs, "VEC2");
        if (d.uv2.size() == n && n) attributes["TEXCOORD_1"] = g.floats(d.uv2, "VEC2");
        if (d.colors.size() == n && n) attributes["COLOR_0"] = g.floats(d.colors, "VEC4");
        nlohmann::json prims = nlohmann::json::array();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            std::vector<uint32_t> tris = mesh->getTriangles(s);
            // Mirroring alone would leave each triangle's cross product pointing against its
            // mirrored normal; swapping two corners turns it back.
            for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
            if (tris.empty() || !n) continue;
            const int ix = g.add(tris.data(), tris.size() * 4, tris.size(), 5125, "SCALAR", 34963);
            prims.push_back({{"attributes", attributes}, {"indices", ix}, {"mode", 4}});
        }
        // Added even when no primitive was written, so mesh numbers keep matching positions in
        // `meshes`.
        gmeshes.push_back({{"name", mesh->name}, {"primitives", prims}});
        if (!layout) {
            // Read before the push, so the size is the index the new node is about to get.
            roots.push_back(nodes.size());
            nodes.push_back({{"name", mesh->name}, {"mesh", gmeshes.size() - 1}});
        }
    }
    if (layout) {
        // Nodes are written in the model's own order, which is why the child and root indices can
        // be copied unchanged.
        for (const Model::Node& src : layout->nodes) {
            // The import's mirror undone: X of the position, Y and Z of the rotation.
            nlohmann::json node = {{"name", src.name},
                                   {"translation", {-src.position.x, src.position.y, src.position.z}},
                                   {"rotation", {src.rotation.x, -src.rotation.y, -src.rotation.z, src.rotation.w}},
                                   {"scale", {src.scale.x, src.scale.y, src.scale.z}}};
            // The index is the model's, so `meshes` must be in the model's mesh order. Nodes with
            // a skin keep their placement but get no mesh.
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) < meshes.size() && src.skin < 0) node["mesh"] = src.mesh;
            if (!src.children.empty()) node["children"] = src.children;
            nodes.push_back(node);
        }
        roots = layout->roots;
    }
    g.doc["meshes"] = gmeshes;
    g.doc["nodes"] = nodes;
    g.doc["scenes"] = nlohmann::json::array({{{"nodes", roots}}});
    g.doc["scene"] = 0;
    while (g.bin.size() % 4) g.bin.push_back('\0');
    g.doc["buffers"] = nlohmann::json::array({{{"byteLength", g.bin.size()}}});
    // Dumped only after the buffer has its final padded length, which the JSON states. The text is
    // then padded with spaces, which JSON ignores, to reach a multiple of 4.
    std::string json = g.doc.dump();
    while (json.size() % 4) json.push_back(' ');
    std::string out = "glTF";
    put32(out, 2);
    // Whole file size: a 12-byte header, then an 8-byte header before each chunk. 100 bytes of
    // JSON and 40 of data make 168.
    put32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + g.bin.size()));
    put32(out, static_cast<uint32_t>(json.size()));
    out += "JSON";
    out += json;
    put32(out, static_cast<uint32_t>(g.bin.size()));
    out += "BIN";
    // The chunk type is four bytes, and appending the literal stops before its terminator, so the
    // zero is added by hand.
    out.push_back('\0');
    out += g.bin;
    return out;
}

}  // namespace hn::bake
