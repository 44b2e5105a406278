/*
 * Keeps a mesh's vertex arrays, its single index array and the submesh ranges over that array in
 * step with one another. The array getters and setters first ask refuseUnreadable, and a setter
 * that succeeds ends in data_.touch() so the backend sees the change. Positions have to be set
 * first, because attribute lengths and triangle indices are checked against the vertex count.
 * Mesh::load picks a source by name prefix: a built primitive, a lightmap mesh, an outline mesh
 * made from another asset, or an OBJ file.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/lightmap_uv.h"
#include "engine/render/obj_reader.h"
#include "engine/render/primitives.h"
#include "engine/render/render_resources.h"
#include "engine/scene/assets.h"

namespace hn {

namespace {
// Highest index a 16-bit buffer holds. Indices start at 0, so 65536 vertices still fit, hence the
// + 1 wherever a vertex count is compared.
constexpr uint32_t kMax16 = 65535;

// The getters return references, so a refused read needs an object that outlives the call: one
// static empty vector per element type.
template <class T>
const std::vector<T>& emptyOf() {
    static const std::vector<T> e;
    return e;
}
}  // namespace

Mesh::Mesh() = default;

Mesh::Mesh(MeshData data) : data_(std::move(data)) {
    subMeshes_ = {SubMesh{0, static_cast<uint32_t>(data_.indices.size())}};
    uint32_t top = 0;
    for (uint32_t i : data_.indices) top = std::max(top, i);
    // A mesh starts as 16-bit and is widened when needed: 65536 positions stay 16-bit, while 65537
    // positions or an index of 65536 switch to 32-bit.
    if (top > kMax16 || data_.positions.size() > kMax16 + 1) indexFormat_ = IndexFormat::UInt32;
    recalculateBounds();
}

// The copy is readable even when the source is not, which works because marking a mesh unreadable
// sets a flag and keeps the arrays. The upload count restarts at 0.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      data_(o.data_),
      bindposes_(o.bindposes_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_),
      indexFormat_(o.indexFormat_),
      readable_(true) {}

Mesh::~Mesh() { RenderResources::release(data_.id); }

// True means the caller must stop; the log line then names the array that was asked for. Only the
// flag is tested, and data() bypasses it so that drawing goes on.
bool Mesh::refuseUnreadable(const char* what) const {
    if (readable_) return false;
    Log::error("mesh '" + name + "': " + what + " is not readable (uploaded with markNoLongerReadable)");
    return true;
}

const std::vector<Vec3>& Mesh::vertices() const {
    return refuseUnreadable("vertices") ? emptyOf<Vec3>() : data_.positions;
}
const std::vector<Vec3>& Mesh::normals() const {
    return refuseUnreadable("normals") ? emptyOf<Vec3>() : data_.normals;
}
const std::vector<Vec2>& Mesh::uv() const { return refuseUnreadable("uv") ? emptyOf<Vec2>() : data_.uvs; }
const std::vector<Color>& Mesh::colors() const {
    return refuseUnreadable("colors") ? emptyOf<Color>() : data_.colors;
}
const std::vector<Vec2>& Mesh::uv2() const { return refuseUnreadable("uv2") ? emptyOf<Vec2>() : data_.uv2; }
const std::vector<Vec3>& Mesh::uv3() const { return refuseUnreadable("uv3") ? emptyOf<Vec3>() : data_.uv3; }
const std::vector<uint32_t>& Mesh::triangles() const {
    return refuseUnreadable("triangles") ? emptyOf<uint32_t>() : data_.indices;
}

void Mesh::setVertices(std::vector<Vec3> positions) {
    if (refuseUnreadable("vertices")) return;
    size_t n = positions.size();
    data_.positions = std::move(positions);
    // Attributes that still match the new count are kept as they are, so moving the vertices of a
    // mesh keeps its uvs and weights. Kept normals are not recomputed; call recalculateNormals for
    // that.
    if (data_.normals.size() != n) data_.normals.clear();
    if (data_.uvs.size() != n) data_.uvs.clear();
    if (data_.uv2.size() != n) data_.uv2.clear();
    if (data_.colors.size() != n) data_.colors.clear();
    if (data_.uv3.size() != n) data_.uv3.clear();
    if (data_.boneWeights.size() != n) data_.boneWeights.clear();
    // Shrinking from 8 to 4 vertices while index 5 is in use drops the triangles of every submesh;
    // growing keeps them.
    bool outside =
        std::any_of(data_.indices.begin(), data_.indices.end(), [n](uint32_t i) { return i >= n; });
    if (outside) {
        data_.indices.clear();
        // The number of submeshes survives, but each range goes back to start 0, count 0, so none
        // points into the emptied index array.
        for (SubMesh& s : subMeshes_) s = {};
    }
    recalculateBounds();
    data_.touch();
}

// Shared check of the attribute setters. An empty array is accepted and removes the attribute; 3
// normals for 4 vertices are logged and refused with dst untouched.
template <class T>
static bool setArray(std::vector<T>& dst, std::vector<T>&& src, size_t vertexCount, const std::string& mesh,
                     const char* what) {
    if (!src.empty() && src.size() != vertexCount) {
        Log::error("mesh '" + mesh + "': " + what + " has " + std::to_string(src.size()) + " entries for " +
                   std::to_string(vertexCount) + " vertices");
        return false;
    }
    dst = std::move(src);
    return true;
}

bool Mesh::setNormals(std::vector<Vec3> v) {
    if (refuseUnreadable("normals")) return false;
    if (!setArray(data_.normals, std::move(v), data_.positions.size(), name, "normals")) return false;
    data_.touch();
    return true;
}
bool Mesh::setUVs(std::vector<Vec2> v) {
    if (refuseUnreadable("uv")) return false;
    if (!setArray(data_.uvs, std::move(v), data_.positions.size(), name, "uv")) return false;
    data_.touch();
    return true;
}
bool Mesh::setUV2(std::vector<Vec2> v) {
    if (refuseUnreadable("uv2")) return false;
    if (!setArray(data_.uv2, std::move(v), data_.positions.size(), name, "uv2")) return false;
    data_.touch();
    return true;
}
bool Mesh::setColors(std::vector<Color> v) {
    if (refuseUnreadable("colors")) return false;
    if (!setArray(data_.colors, std::move(v), data_.positions.size(), name, "colors")) return false;
    data_.touch();
    return true;
}

bool Mesh::setUV3(std::vector<Vec3> v) {
    if (refuseUnreadable("uv3")) return false;
    if (!setArray(data_.uv3, std::move(v), data_.positions.size(), name, "uv3")) return false;
    data_.touch();
    return true;
}

const std::vector<BoneWeight>& Mesh::boneWeights() const {
    return refuseUnreadable("bone weights") ? emptyOf<BoneWeight>() : data_.boneWeights;
}
bool Mesh::setBoneWeights(std::vector<BoneWeight> v) {
    if (refuseUnreadable("bone weights")) return false;
    if (!setArray(data_.boneWeights, std::move(v), data_.positions.size(), name, "bone weights"))
        return false;
    data_.touch();
    return true;
}

std::vector<uint32_t> Mesh::getTriangles(int submesh) const {
    if (refuseUnreadable("triangles") || submesh < 0 || submesh >= subMeshCount()) return {};
    const SubMesh& s = subMeshes_[static_cast<size_t>(submesh)];
    // The result is a copy of the range, so it stays valid when a later setTriangles shifts the
    // index array.
    auto b = data_.indices.begin() + s.indexStart;
    return {b, b + s.indexCount};
}

// Every check runs before the first change, so a refused call leaves indices, ranges and bounds as
// they were.
bool Mesh::setTriangles(std::vector<uint32_t> idx, int submesh, bool calculateBounds) {
    if (refuseUnreadable("triangles")) return false;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::error("mesh '" + name + "': submesh " + std::to_string(submesh) + " out of range (count " +
                   std::to_string(subMeshCount()) + ")");
        return false;
    }
    if (idx.size() % 3 != 0) {
        Log::error("mesh '" + name + "': triangle index count " + std::to_string(idx.size()) +
                   " is not a multiple of 3");
        return false;
    }
    uint32_t n = static_cast<uint32_t>(data_.positions.size());
    for (uint32_t i : idx) {
        if (i >= n) {
            Log::error("mesh '" + name + "': triangle index " + std::to_string(i) + " past the " +
                       std::to_string(n) + " vertices");
            return false;
        }
        // Not covered by the test above: setVertices does not look at the index format, so a
        // 16-bit mesh can have more than 65536 vertices.
        if (indexFormat_ == IndexFormat::UInt16 && i > kMax16) {
            Log::error("mesh '" + name + "': index " + std::to_string(i) + " needs the 32-bit index format");
            return false;
        }
    }
    SubMesh& s = subMeshes_[static_cast<size_t>(submesh)];
    // Submeshes lie back to back, so the old range is cut out and the new indices go into the same
    // place. erase returns the position of the gap, which insert needs because the old iterator is
    // no longer valid.
    auto at = data_.indices.begin() + s.indexStart;
    at = data_.indices.erase(at, at + s.indexCount);
    data_.indices.insert(at, idx.begin(), idx.end());
    // Signed, since a submesh may shrink. With ranges 0+6 and 6+3, giving submesh 0 three indices
    // makes delta -3, and the second range then starts at 3. Ranges before the edited one do not
    // move.
    int64_t delta = static_cast<int64_t>(idx.size()) - static_cast<int64_t>(s.indexCount);
    s.indexCount = static_cast<uint32_t>(idx.size());
    for (size_t k = static_cast<size_t>(submesh) + 1; k < subMeshes_.size(); ++k)
        subMeshes_[k].indexStart = static_cast<uint32_t>(subMeshes_[k].indexStart + delta);
    // The box depends on the positions alone, so passing false keeps a box given to setBounds,
    // while true replaces it.
    if (calculateBounds) recalculateBounds();
    data_.touch();
    return true;
}

void Mesh::clear() {
    data_.positions.clear();
    data_.normals.clear();
    data_.uvs.clear();
    data_.uv2.clear();
    data_.colors.clear();
    data_.uv3.clear();
    data_.indices.clear();
    data_.boneWeights.clear();
    bindposes_.clear();
    // One empty submesh remains, so setTriangles can fill submesh 0 straight away. Name, resource
    // id and index format are kept.
    subMeshes_ = {SubMesh{}};
    bounds_ = {};
    data_.touch();
}

int Mesh::triangleCount() const {
    // Without indices the positions are read as a plain list, three per triangle, as
    // recalculateNormals and the renderer do.
    if (data_.indices.empty()) return static_cast<int>(data_.positions.size() / 3);
    return static_cast<int>(data_.indices.size() / 3);
}

void Mesh::setSubMeshCount(int count) {
    count = std::max(count, 1);
    size_t c = static_cast<size_t>(count);
    if (c < subMeshes_.size()) {
        // Ranges are contiguous, so the start of the first dropped submesh is the length of what
        // stays: with starts 0, 6 and 9, a count of 2 keeps 9 indices.
        data_.indices.resize(subMeshes_[c].indexStart);
        subMeshes_.resize(c);
        data_.touch();
        return;
    }
    // New submeshes begin at the end of the index array with no indices, which keeps the ranges
    // contiguous for setTriangles.
    uint32_t end = static_cast<uint32_t>(data_.indices.size());
    while (subMeshes_.size() < c) subMeshes_.push_back({end, 0});
}

SubMesh Mesh::getSubMesh(int i) const {
    if (i < 0 || i >= subMeshCount()) return {};
    return subMeshes_[static_cast<size_t>(i)];
}

bool Mesh::setIndexFormat(IndexFormat f) {
    if (f == IndexFormat::UInt16) {
        bool big =
            data_.positions.size() > kMax16 + 1 ||
            std::any_of(data_.indices.begin(), data_.indices.end(), [](uint32_t i) { return i > kMax16; });
        if (big) {
            Log::error("mesh '" + name + "': " + std::to_string(data_.positions.size()) +
                       " vertices need the 32-bit index format");
            return false;
        }
    }
    // The CPU indices stay 32-bit whatever the format, so the flag is all that changes, and
    // setting the same format again does not mark the data as changed.
    if (f != indexFormat_) data_.touch();
    indexFormat_ = f;
    return true;
}

void Mesh::recalculateBounds() {
    if (data_.positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values
    // from 5 to 7 give 5 to 7, not 0 to 7.
    Vec3 lo = data_.positions[0], hi = lo;
    for (const Vec3& p : data_.positions) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

// Sums face normals per vertex, then normalises. Corners are joined by index, so duplicated
// vertices along a split edge keep separate normals; smoothedNormals is the one that joins by
// position.
void Mesh::recalculateNormals() {
    const auto& p = data_.positions;
    std::vector<Vec3> n(p.size());
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        // A triangle that points past the positions is skipped, as arrays edited through data()
        // can be out of step.
        if (a >= p.size() || b >= p.size() || c >= p.size()) return;
        Vec3 f = cross(p[b] - p[a], p[c] - p[a]);  // length is twice the area: larger faces weigh more
        n[a] += f;
        n[b] += f;
        n[c] += f;
    };
    if (data_.indices.empty()) {
        for (uint32_t i = 0; i + 2 < p.size(); i += 3) face(i, i + 1, i + 2);
    } else {
        for (size_t i = 0; i + 2 < data_.indices.size(); i += 3)
            face(data_.indices[i], data_.indices[i + 1], data_.indices[i + 2]);
    }
    for (Vec3& v : n) {
        Vec3 u = v.normalized();
        // A vertex in no triangle, or only in zero-area ones, has a zero sum and gets the up
        // vector instead.
        v = u.lengthSq() > 0 ? u : Vec3::up();
    }
    data_.normals = std::move(n);
    data_.touch();
}

// Counts the call and marks the arrays as changed. They stay in memory even when marked
// unreadable, because drawing still takes them from data().
void Mesh::uploadMeshData(bool markNoLongerReadable) {
    ++uploads_;
    data_.touch();
    if (markNoLongerReadable) readable_ = false;
}

size_t Mesh::runtimeMemorySize() const {
    size_t bytes = sizeof(Mesh);
    bytes += data_.positions.size() * sizeof(Vec3) + data_.normals.size() * sizeof(Vec3);
    bytes += (data_.uvs.size() + data_.uv2.size()) * sizeof(Vec2) + data_.colors.size() * sizeof(Color);
    bytes += data_.uv3.size() * sizeof(Vec3);
    // Indices count at the width of the format, not of the CPU array: 36 indices are 72 bytes as
    // 16-bit and 144 as 32-bit.
    bytes += data_.indices.size() * (indexFormat_ == IndexFormat::UInt16 ? 2 : 4);
    bytes += data_.boneWeights.size() * sizeof(BoneWeight) + bindposes_.size() * sizeof(Mat4);
    bytes += subMeshes_.size() * sizeof(SubMesh) + name.size();
    return bytes;
}

std::shared_ptr<Mesh> Mesh::load(const std::string& name, std::string& err) {
    std::shared_ptr<Mesh> m;
    // The rest of the name is loaded as an asset of its own, so "outline:prim:cube" builds on
    // "prim:cube". This branch returns before the renaming below, so the mesh keeps the name
    // buildOutlineMesh gave it.
    if (name.rfind("outline:", 0) == 0) {
        std::shared_ptr<Mesh> source = Assets::load<Mesh>(name.substr(8), err);
        return source ? buildOutlineMesh(*source) : nullptr;
    }
    if (name.rfind("lightmap:", 0) == 0) return loadLightmapMesh(name, err);
    if (name.rfind("prim:", 0) == 0) {
        m = Primitives::create(name.substr(5), err);
    } else {
        std::string file = name;
        // "rock" and "rock.obj" open the same file. The length test comes first because size() - 4
        // would wrap around for shorter names.
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".obj") != 0) file += ".obj";
        if (Assets::validName(file, err)) m = readObjFile(Assets::path(file), err);
    }
    if (m) m->name = name;
    return m;
}

std::vector<Vec3> smoothedNormals(const Mesh& mesh) {
    const std::vector<Vec3>& pos = mesh.vertices();
    const std::vector<Vec3>& normals = mesh.normals();
    std::vector<Vec3> out(pos.size());
    for (size_t i = 0; i < pos.size() && i < normals.size(); ++i) out[i] = normals[i];
    // Grouping is by exact float values, so positions that differ by a rounding error stay in
    // separate groups.
    std::map<std::tuple<float, float, float>, std::vector<size_t>> groups;
    for (size_t i = 0; i < pos.size(); ++i) groups[{pos[i].x, pos[i].y, pos[i].z}].push_back(i);
    for (auto& [where, members] : groups) {
        if (members.size() < 2) continue;
        Vec3 sum;
        for (size_t i : members)
            if (i < normals.size()) sum += normals[i];
        // A cube corner with normals along x, y and z sums to length 1.732, and its three vertices
        // each get about (0.577, 0.577, 0.577). Opposite normals, as on a two-sided sheet, cancel
        // out and give zero.
        float l = sum.length();
        Vec3 n = l > 1e-5f ? sum / l : Vec3{};
        for (size_t i : members) out[i] = n;
    }
    return out;
}

std::shared_ptr<Mesh> buildOutlineMesh(const Mesh& source) {
    auto m = std::make_shared<Mesh>();
    m->name = "Outline (Procedural)";
    // The format has to be widened before setTriangles, which refuses indices above 65535 on a
    // 16-bit mesh.
    if (source.vertexCount() > 65535) m->setIndexFormat(IndexFormat::UInt32);
    m->setVertices(source.vertices());
    m->setTriangles(source.triangles(), 0, false);
    m->recalculateBounds();
    m->recalculateNormals();
    // Taken from the source's own normals, not from those just recomputed on the copy. It comes
    // after setVertices because the length must match the vertex count.
    m->setUV3(smoothedNormals(source));
    return m;
}

}  // namespace hn
