/*
 * Parses OBJ text into a Mesh, line by line. Positions, normals and uvs are collected in lists,
 * and face corners with the same three indices share one output vertex. Faces gather in groups
 * that change with the material, and each group becomes a submesh. The first bad line ends parsing
 * with a null result and its number in err; readObjFile puts the path in front.
 */
#include "engine/render/obj_reader.h"

#include "engine/core/file_read.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

namespace hn {

namespace {

// Cuts the next token off the front of s; an empty result means the line is used up. A carriage
// return counts as a blank, so files with CRLF line ends parse too.
std::string_view nextToken(std::string_view& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        s = {};
        return {};
    }
    size_t e = s.find_first_of(" \t\r", b);
    std::string_view t = s.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    s = e == std::string_view::npos ? std::string_view{} : s.substr(e);
    return t;
}

bool toFloat(std::string_view t, float& out) {
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole token must be used, so "1.5x" is refused rather than read as 1.5.
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool toInt(std::string_view t, long& out) {
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Resolves a 1-based (or negative, relative) OBJ index into a 0-based one; -1 when absent or out of range.
long resolve(std::string_view t, size_t count) {
    if (t.empty()) return -1;
    long i = 0;
    // -1 is kept for an absent index and -2 for a malformed, zero or out-of-range one. The caller
    // accepts -1 for uv and normal but not for the position.
    if (!toInt(t, i) || i == 0) return -2;
    // Negative indices count back from the newest entry: with 8 read so far, -1 gives 7 and -8
    // gives 0, while a plain 3 gives 2. Since count is the size at this line, a face can only use
    // entries listed above it.
    long r = i > 0 ? i - 1 : static_cast<long>(count) + i;
    return r >= 0 && r < static_cast<long>(count) ? r : -2;
}

// One face corner. The mesh has a single index for all its arrays, so the same position with
// another uv or normal has to be a separate vertex.
struct Key {
    long v, t, n;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return static_cast<size_t>(k.v) * 73856093u ^ static_cast<size_t>(k.t) * 19349663u ^
               static_cast<size_t>(k.n) * 83492791u;
    }
};

}  // namespace

std::shared_ptr<Mesh> readObj(std::string_view text, std::string& err) {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> tex;
    MeshData out;
    std::vector<std::vector<uint32_t>> groups(1);
    std::unordered_map<Key, uint32_t, KeyHash> seen;
    bool anyNormal = false, anyUv = false;
    std::string material;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        err = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (size_t h = line.find('#'); h != std::string_view::npos) line = line.substr(0, h);
        std::string_view tag = nextToken(line);
        if (tag.empty()) continue;
        if (tag == "v" || tag == "vn" || tag == "vt") {
            float f[3] = {0, 0, 0};
            // A third number after vt is parsed but not used, and tokens past the third are not
            // read.
            int need = tag == "vt" ? 2 : 3;
            for (int i = 0; i < 3; ++i) {
                std::string_view t = nextToken(line);
                if (t.empty()) {
                    if (i < need) return fail("expected " + std::to_string(need) + " numbers");
                    break;
                }
                if (!toFloat(t, f[i])) return fail("bad number '" + std::string(t) + "'");
            }
            if (tag == "v")
                pos.push_back({f[0], f[1], f[2]});
            else if (tag == "vn")
                nrm.push_back(Vec3{f[0], f[1], f[2]}.normalized());
            else
                tex.push_back({f[0], 1 - f[1]});  // OBJ counts v from the bottom; our rows start at the top
        } else if (tag == "f") {
            std::vector<uint32_t> poly;
            for (std::string_view t = nextToken(line); !t.empty(); t = nextToken(line)) {
                size_t s1 = t.find('/');
                // "7" gives a position only, "7/2" adds a uv, "7/2/3" a normal as well, and "7//3"
                // leaves the uv empty, which resolve reports as -1.
                std::string_view vs = t.substr(0, s1), ts, ns;
                if (s1 != std::string_view::npos) {
                    std::string_view rest = t.substr(s1 + 1);
                    size_t s2 = rest.find('/');
                    ts = rest.substr(0, s2);
                    if (s2 != std::string_view::npos) ns = rest.substr(s2 + 1);
                }
                Key k{resolve(vs, pos.size()), resolve(ts, tex.size()), resolve(ns, nrm.size())};
                if (k.v < 0 || k.t == -2 || k.n == -2)
                    return fail("face index out of range in '" + std::string(t) + "'");
                // The candidate index is the current vertex count, which is exactly the slot the
                // pushes below fill when the corner is new.
                auto [it, fresh] = seen.try_emplace(k, static_cast<uint32_t>(out.positions.size()));
                if (fresh) {
                    // The three arrays grow together, with zeros for a missing uv or normal, so
                    // their lengths always match.
                    out.positions.push_back(pos[static_cast<size_t>(k.v)]);
                    out.uvs.push_back(k.t >= 0 ? tex[static_cast<size_t>(k.t)] : Vec2{});
                    out.normals.push_back(k.n >= 0 ? nrm[static_cast<size_t>(k.n)] : Vec3{});
                    anyNormal |= k.n >= 0;
                    anyUv |= k.t >= 0;
                }
                poly.push_back(it->second);
            }
            if (poly.size() < 3) return fail("a face needs at least 3 corners");
            // Splits the polygon into a fan around its first corner: corners 0 1 2 3 become (0, 1,
            // 2) and (0, 2, 3).
            for (size_t i = 1; i + 1 < poly.size(); ++i)
                groups.back().insert(groups.back().end(), {poly[0], poly[i], poly[i + 1]});
        } else if (tag == "usemtl") {
            std::string name(nextToken(line));
            // A new name opens a group only once the current one has faces. Going back to an
            // earlier material opens another group, so A, B, A with faces under each gives three
            // submeshes.
            if (name != material && !groups.back().empty()) groups.emplace_back();
            material = name;
        }
        // o, g, s, mtllib and anything else: ignored
    }
    // Vertices are created by face corners, so a file with v lines but no f lines ends here too.
    if (out.positions.empty()) {
        err = "no faces";
        return nullptr;
    }
    if (!anyUv) out.uvs.clear();
    // A single group goes straight in and the constructor spans it with one submesh. With several,
    // the mesh is built from vertices alone; their count has already settled the index format when
    // setTriangles checks the indices.
    if (groups.size() == 1) out.indices = std::move(groups[0]);
    auto mesh = std::make_shared<Mesh>(std::move(out));
    if (groups.size() > 1) {
        mesh->setSubMeshCount(static_cast<int>(groups.size()));
        for (size_t i = 0; i < groups.size(); ++i)
            mesh->setTriangles(std::move(groups[i]), static_cast<int>(i));
    }
    // Runs only when no corner named a normal; otherwise the file's normals are kept, with zeros
    // at corners that had none.
    if (!anyNormal) mesh->recalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> readObjFile(const std::string& path, std::string& err) {
    std::string text;
    if (!readRegularFile(path, text, err)) {
        err = path + ": " + err;
        return nullptr;
    }
    auto m = readObj(text, err);
    if (!m) err = path + ": " + err;
    return m;
}

}  // namespace hn
