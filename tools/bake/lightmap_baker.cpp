/*
 * Turns renderers into lightmap pages on the CPU. bakeLightmaps first unwraps the usable meshes at
 * one texel density and packs the charts onto pages, lowering the density and repeating both steps
 * while they do not fit. It then builds one world-space triangle hierarchy, finds the surface
 * point behind each texel, shades those points on several threads, and fills texels buried in
 * geometry from lit neighbours before writing bytes. The pieces and out.entries share the target
 * index throughout, so a target that cannot be baked keeps its slot with page index -1. The
 * hierarchy is only read once built, which lets the threads share it without locks.
 */
#include "tools/bake/lightmap_baker.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_uv.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/assets.h"

namespace hn::bake {

namespace {

// --- triangles and their hierarchy ---

struct Tri {
    // Edges are b - a and c - a, the form the ray test in Bvh::walk works with directly.
    Vec3 a, e1, e2;  // corner and edges
    // Unit length. Rays use only its sign against their direction, to tell back hits, so it may
    // point the opposite way from cross(e1, e2).
    Vec3 n;          // the side the surface faces (from its vertex normals when it has them)
};

// Children are stored as adjacent pairs, so one index finds both. A count of 0 can mark an inner
// node because a leaf of a non-empty tree holds at least one triangle.
struct Node {
    Vec3 lo, hi;
    uint32_t first = 0, count = 0;  // leaf: triangles [first, first + count); inner: count 0, children first, first + 1
};

// Bounding volume hierarchy split at the median. Nothing in it changes after construction, and
// walk keeps its stack in local variables, so several threads can query one instance.
class Bvh {
public:
    // build permutes order_ rather than the triangles; afterwards the triangles are copied into
    // that order, so a leaf's range indexes tris_ directly. order_ and centre_ keep the old
    // numbering and must not be used with tris_ from then on.
    explicit Bvh(std::vector<Tri> tris) : tris_(std::move(tris)) {
        order_.resize(tris_.size());
        std::iota(order_.begin(), order_.end(), 0u);
        centre_.resize(tris_.size());
        for (size_t i = 0; i < tris_.size(); ++i)
            centre_[i] = tris_[i].a + (tris_[i].e1 + tris_[i].e2) * (1.0f / 3.0f);
        // A binary tree over n triangles with no empty leaf has at most 2n - 1 nodes, so the
        // push_backs in build stay within this reserve.
        nodes_.reserve(tris_.size() * 2 + 1);
        nodes_.push_back({});
        if (!tris_.empty()) build(0, 0, static_cast<uint32_t>(tris_.size()));
        std::vector<Tri> sorted;
        sorted.reserve(tris_.size());
        for (uint32_t i : order_) sorted.push_back(tris_[i]);
        tris_ = std::move(sorted);
    }

    /// The nearest hit along o + t d with 0 < t < tmax: its distance and whether it met the back of a surface.
    bool nearest(Vec3 o, Vec3 d, float tmax, float& t, bool& back) const { return walk(o, d, tmax, false, &t, &back); }
    // Shadow query: stops at the first hit found, which need not be the nearest, and so reports no
    // distance.
    bool any(Vec3 o, Vec3 d, float tmax) const { return walk(o, d, tmax, true, nullptr, nullptr); }

private:
    // Fills the given node, which must already exist, for order_[first, first + count). Ten
    // triangles split into 5 and 5, then each five into leaves of 2 and 3.
    void build(uint32_t node, uint32_t first, uint32_t count) {
        // lo and hi enclose whole triangles and become the node's box; clo and chi enclose only
        // the centres and serve to choose the split axis.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f}, clo = lo, chi = hi;
        for (uint32_t i = first; i < first + count; ++i) {
            const Tri& t = tris_[order_[i]];
            for (Vec3 p : {t.a, t.a + t.e1, t.a + t.e2}) lo = vmin(lo, p), hi = vmax(hi, p);
            clo = vmin(clo, centre_[order_[i]]);
            chi = vmax(chi, centre_[order_[i]]);
        }
        nodes_[node].lo = lo;
        nodes_[node].hi = hi;
        if (count <= 4) {
            nodes_[node].first = first;
            nodes_[node].count = count;
            return;
        }
        const Vec3 span = chi - clo;
        const int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
        auto key = [&](uint32_t i) { return axis == 0 ? centre_[i].x : (axis == 1 ? centre_[i].y : centre_[i].z); };
        const uint32_t half = count / 2;
        // Only the two halves matter, not a full sort. Equal keys fall back to the triangle index,
        // so which triangles go left does not depend on how the library treats ties.
        std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                         [&](uint32_t a, uint32_t b) { return key(a) < key(b) || (key(a) == key(b) && a < b); });
        // Both children are pushed before either is built; building the left one first would put
        // its descendants between the pair and break the first + 1 rule.
        const uint32_t left = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        nodes_[node].first = left;
        nodes_[node].count = 0;
        build(left, first, half);
        build(left + 1, first + half, count - half);
    }

    // Narrows [0, tmax] by the ray's entry and exit on each axis and fails once the interval is
    // empty. Starting at 0 rejects boxes behind the origin, and passing the best hit so far as
    // tmax rejects boxes beyond it.
    static bool slab(const Node& n, Vec3 o, Vec3 inv, float tmax) {
        float t0 = 0, t1 = tmax;
        const float os[3] = {o.x, o.y, o.z}, is[3] = {inv.x, inv.y, inv.z};
        const float lo[3] = {n.lo.x, n.lo.y, n.lo.z}, hi[3] = {n.hi.x, n.hi.y, n.hi.z};
        for (int i = 0; i < 3; ++i) {
            float a = (lo[i] - os[i]) * is[i], b = (hi[i] - os[i]) * is[i];
            // A negative direction component meets the high plane first, so the two distances
            // change places.
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }

    // Depth-first walk with an explicit stack. On a miss tOut and backOut are left untouched, and
    // with anyHit set neither is written, so that caller may pass null.
    bool walk(Vec3 o, Vec3 d, float tmax, bool anyHit, float* tOut, bool* backOut) const {
        // An empty tree still has a root with count 0, which the loop would take for an inner node
        // with children that do not exist.
        if (tris_.empty()) return false;
        // A zero component gets a huge finite inverse instead of infinity: an origin lying exactly
        // on a slab plane then gives 0, where 0 times infinity would give NaN.
        auto invOf = [](float v) { return std::fabs(v) > 1e-20f ? 1.0f / v : (v < 0 ? -1e30f : 1e30f); };
        const Vec3 inv{invOf(d.x), invOf(d.y), invOf(d.z)};
        uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        float best = tmax;
        bool hit = false;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!slab(n, o, inv, best)) continue;
            if (n.count == 0) {
                // Each inner node takes one entry and adds two, so the stack grows by one per
                // level. Halving a 32-bit triangle count down to 4 takes about 30 levels, well
                // under 64.
                if (top + 2 > 64) continue;
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
                continue;
            }
            for (uint32_t i = n.first; i < n.first + n.count; ++i) {
                const Tri& t = tris_[i];
                const Vec3 p = cross(d, t.e2);
                // det nears zero when the ray runs parallel to the triangle. Both signs are
                // accepted, so a triangle stops rays from either side; u and v are the hit's
                // weights along e1 and e2.
                const float det = dot(t.e1, p);
                if (std::fabs(det) < 1e-12f) continue;
                const float f = 1.0f / det;
                const Vec3 s = o - t.a;
                const float u = f * dot(s, p);
                if (u < 0 || u > 1) continue;
                const Vec3 qv = cross(s, t.e1);
                const float v = f * dot(d, qv);
                if (v < 0 || u + v > 1) continue;
                const float dist = f * dot(t.e2, qv);
                // Hits at or behind the origin do not count, and at equal distance the first one
                // found stays.
                if (dist <= 0 || dist >= best) continue;
                if (anyHit) return true;
                best = dist;
                hit = true;
                // The ray runs the same way as the facing normal, so it came from behind. Each
                // nearer hit overwrites the answer, leaving that of the nearest.
                if (backOut) *backOut = dot(t.n, d) > 0;
            }
        }
        if (hit && tOut) *tOut = best;
        return hit;
    }

    std::vector<Tri> tris_;
    std::vector<uint32_t> order_;
    std::vector<Vec3> centre_;
    std::vector<Node> nodes_;
};

// --- one renderer's charts in world space ---

struct Piece {
    const MeshRenderer* renderer = nullptr;
    // Null when the target is left out of the bake; the later loops test this before they touch
    // the piece.
    std::shared_ptr<Mesh> source;
    std::string sourceName;  // its asset name
    LightmapUnwrap unwrap;
    // Carries the source name and the unwrap scale together; pack hands it to the entry as its
    // mesh.
    std::string name;
    Mat4 world;
};

// Lengths of the matrix's three basis vectors: how far one local unit reaches in the world along
// each local axis. A mirrored axis gives the same length as an unmirrored one.
Vec3 scaleOf(const Mat4& m) {
    return {Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.length(), Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.length(),
            Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.length()};
}

// Inverse transpose, which keeps normals perpendicular under uneven scale. With scale (2, 1, 1)
// the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge (2, -1,
// 0). Results are not unit length, so callers normalise them or use only their direction.
Mat4 normalMatrixOf(const Mat4& m) {
    Mat4 inv = m.inverse(), t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) t.m[c][r] = inv.m[r][c];
    t.m[3][0] = t.m[3][1] = t.m[3][2] = 0;
    return t;
}

// The unwrap of a renderer's mesh at a density, fitted inside a page (the density drops for a renderer that
// would not fit).
bool unwrapFor(Piece& p, float density, int page) {
    const Vec3 s = scaleOf(p.world);
    float k = density;
    for (int tries = 0; tries < 12; ++tries) {
        // World scale times density gives texels per local unit: scale 2 at 8 texels per metre
        // asks for 16. The floor keeps a flattened axis from asking for zero.
        Vec3 want{std::max(s.x * k, 0.01f), std::max(s.y * k, 0.01f), std::max(s.z * k, 0.01f)};
        p.name = lightmapMeshName(p.sourceName, want);
        Vec3 parsed;
        std::string back;
        // The unwrap uses the scale read back from the name, not want, so the charts match what
        // the name alone describes even if it holds fewer digits.
        if (!parseLightmapMeshName(p.name, back, parsed)) return false;
        p.unwrap = unwrapLightmap(*p.source, parsed);
        const int longest = std::max(p.unwrap.width, p.unwrap.height);
        if (longest <= page) return true;
        // Shrinks by the overshoot and 5 % more: a chart of 2048 on a page of 1024 multiplies k by
        // 0.475. k is local, so the other renderers keep their density.
        k *= 0.95f * static_cast<float>(page) / static_cast<float>(longest);
    }
    return false;
}

// One chart still to be placed; piece indexes both the pieces and the entries.
struct Rect {
    size_t piece;
    int w, h;
};

// Shelves on pages, tallest first; false when more than `maxPages` are needed.
bool pack(std::vector<Piece>& pieces, std::vector<LightmapEntry>& entries, int size, int maxPages, int& pages) {
    // Wipes the placement of an earlier, denser attempt and keeps only the renderer, so a piece
    // without a source ends at index -1.
    for (LightmapEntry& e : entries) e = LightmapEntry{e.renderer, {}, -1, {1, 1, 0, 0}, 0, 0, 0, 0};
    std::vector<Rect> rects;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].source) rects.push_back({i, pieces[i].unwrap.width, pieces[i].unwrap.height});
    // Comparing b with a sorts by falling height, then falling width. The stable sort keeps equal
    // charts in target order, so the layout is repeatable.
    std::stable_sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return std::tie(b.h, b.w) < std::tie(a.h, a.w);
    });
    int page = 0, x = 0, y = 0, shelf = 0;
    for (const Rect& r : rects) {
        // The row is full: the next shelf starts below the tallest chart of this one. On a page of
        // 1024, a chart 200 wide at x = 900 moves to x = 0.
        if (x + r.w > size) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Heights only fall, so a chart that continues a shelf fits under its first one; this test
        // can succeed only where a new shelf has just begun. A fresh page holds any single chart
        // because unwrapFor limited both its sides to the page.
        if (y + r.h > size) {
            ++page;
            x = y = shelf = 0;
        }
        if (page >= maxPages) return false;
        LightmapEntry& e = entries[r.piece];
        e.index = page;
        e.x = x;
        e.y = y;
        e.width = r.w;
        e.height = r.h;
        const float inv = 1.0f / static_cast<float>(size);
        // Scale first, then offset, in page fractions: a chart 256 wide at x = 512 on a page of
        // 1024 gets 0.25 and 0.5 across.
        e.scaleOffset = {static_cast<float>(r.w) * inv, static_cast<float>(r.h) * inv, static_cast<float>(x) * inv,
                         static_cast<float>(y) * inv};
        e.mesh = pieces[r.piece].name;
        x += r.w;
        shelf = std::max(shelf, r.h);
    }
    pages = rects.empty() ? 0 : page + 1;
    return true;
}

// A texel's surface point: where on which triangle of its renderer, and how far off the chart it lies.
struct Sample {
    // normal is the smooth shading normal and face the flat one, turned to the same side; shade
    // uses the first for brightness and the second to keep rays out of the surface.
    Vec3 position, normal, face;
    // In texels. The large start value lets the first triangle within reach win.
    float distance = 1e30f;
    bool used = false;
};

// The point of triangle abc (2D) nearest p, as barycentric weights.
Vec3 nearestOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto d2 = [](Vec2 u, Vec2 v) { return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y); };
    // Twice the signed area. Its sign cancels in the divisions, so the winding of the uvs does not
    // matter. For corners (0,0), (4,0), (0,4) and p (1,1) it is 16, and the weights come out as
    // 0.5, 0.25, 0.25.
    const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(den) > 1e-12f) {
        const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / den;
        const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / den;
        if (wa >= 0 && wb >= 0 && wa + wb <= 1) return {wa, wb, 1 - wa - wb};
    }
    // Outside (or a sliver): the nearest point of the three edges.
    Vec3 best{1, 0, 0};
    // Starting from corner a leaves a valid answer even when the three corners coincide.
    float bestD = d2(p, a);
    // Projects p onto the edge and clamps it to the ends, then puts the weights in the slots of
    // the two corners. From (0,0) to (4,0) with p at (6,0), t is 1.5, clamped to 1, so the second
    // corner gets full weight.
    auto edge = [&](Vec2 u, Vec2 v, int iu, int iv) {
        const Vec2 e{v.x - u.x, v.y - u.y};
        const float len = e.x * e.x + e.y * e.y;
        float t = len > 1e-12f ? ((p.x - u.x) * e.x + (p.y - u.y) * e.y) / len : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vec2 q{u.x + e.x * t, u.y + e.y * t};
        const float dq = d2(p, q);
        if (dq < bestD) {
            bestD = dq;
            float w[3] = {0, 0, 0};
            w[iu] = 1 - t;
            w[iv] = t;
            best = {w[0], w[1], w[2]};
        }
    };
    edge(a, b, 0, 1);
    edge(b, c, 1, 2);
    edge(c, a, 2, 0);
    return best;
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. Each step can be undone
// (shifted xors and odd multipliers), so different inputs never collide; 0 stays 0.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Eases from 0 at e0 to 1 at e1, which must differ. A quarter of the way gives about 0.156,
// halfway 0.5.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Null targets, targets without a readable mesh and null lights are skipped, yet out.entries gets
// one row per target, so callers can pair the two lists by index. o.atlasSize sizes the page
// buffers and divides the chart offsets, so it must be above 0.
LightmapBake bakeLightmaps(const std::vector<const MeshRenderer*>& targets, const std::vector<const Light*>& lights,
                           Color ambient, const LightmapOptions& o) {
    LightmapBake out;
    out.size = o.atlasSize;
    std::vector<Piece> pieces(targets.size());
    out.entries.resize(targets.size());
    std::vector<Tri> tris;
    for (size_t i = 0; i < targets.size(); ++i) {
        const MeshRenderer* r = targets[i];
        out.entries[i].renderer = r;
        if (!r) continue;
        const MeshFilter* f = r->gameObject().getComponent<MeshFilter>();
        if (!f || !f->sharedMesh || !f->sharedMesh->isReadable()) continue;
        // Baked from the mesh it was made of, so a scene baked before bakes the same again.
        std::string source = Assets::nameOf(f->sharedMesh.get());
        // Receives the scale stored in the old lightmap mesh's name. It is dropped because
        // unwrapFor works out the scale again from the current transform.
        Vec3 unused;
        std::shared_ptr<Mesh> m = f->sharedMesh;
        if (std::string made; parseLightmapMeshName(source, made, unused)) {
            source = made;
            m = Assets::load<Mesh>(source);
        }
        // A mesh made at run time has no name the game could load it by.
        if (source.empty() || !m || !m->isReadable() || m->vertexCount() == 0) continue;
        pieces[i].renderer = r;
        pieces[i].source = m;
        pieces[i].sourceName = source;
        pieces[i].world = r->transform().localToWorldMatrix();
    }
    // The density drops until every chart fits the pages.
    float density = o.texelsPerMetre;
    int pages = 0;
    // Chart sizes follow from the density, so each round unwraps the pieces again. A piece dropped
    // in one round stays out of the later ones.
    for (int attempt = 0;; ++attempt) {
        for (Piece& p : pieces)
            if (p.source && !unwrapFor(p, density, o.atlasSize)) p.source = nullptr;
        if (pack(pieces, out.entries, o.atlasSize, o.maxAtlases, pages) || attempt >= 20) break;
        // From 8 texels per metre the rounds try 7.2, then 6.48.
        density *= 0.9f;
    }
    out.texelsPerMetre = density;

    // Every target's triangles, in world space, cast the shadows.
    for (const Piece& p : pieces) {
        // A piece that lost its source adds no triangles, so it casts no shadow on the others
        // either.
        if (!p.source) continue;
        const MeshData& d = p.source->data();
        const Mat4 nm = normalMatrixOf(p.world);
        const std::vector<uint32_t>& idx = p.source->triangles();
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            const uint32_t ia = idx[k], ib = idx[k + 1], ic = idx[k + 2];
            // A triangle that points past the vertex array is left out rather than read.
            if (ia >= d.positions.size() || ib >= d.positions.size() || ic >= d.positions.size()) continue;
            const Vec3 a = p.world.transformPoint(d.positions[ia]), b = p.world.transformPoint(d.positions[ib]),
                       c = p.world.transformPoint(d.positions[ic]);
            Vec3 n = cross(b - a, c - a);
            if (d.normals.size() == d.positions.size()) {
                // The sum serves only as a direction. A mirroring transform reverses the winding
                // in world space while these normals still point outwards.
                Vec3 s = nm.transformVector(d.normals[ia] + d.normals[ib] + d.normals[ic]);
                if (dot(s, n) < 0) n = n * -1.0f;  // winding turned against the normals: they decide
            }
            // n still has the length of twice the triangle's area here, so this drops triangles
            // too thin to have a usable normal.
            if (n.lengthSq() < 1e-16f) continue;
            tris.push_back({a, b - a, c - a, n.normalized()});
        }
    }
    const Bvh bvh(std::move(tris));

    // Each texel's point on its renderer: the nearest of the renderer's triangles within 1.5 texels, so a
    // chart's border texels carry its edge (bilinear sampling reaches half a texel past a chart).
    const size_t S = static_cast<size_t>(o.atlasSize);
    std::vector<std::vector<Sample>> samples(static_cast<size_t>(pages), std::vector<Sample>(S * S));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const LightmapEntry& e = out.entries[i];
        if (!p.source || e.index < 0) continue;
        const MeshData& d = p.source->data();
        const Mat4 nm = normalMatrixOf(p.world);
        const bool normals = d.normals.size() == d.positions.size();
        std::vector<Sample>& page = samples[static_cast<size_t>(e.index)];
        for (const auto& sub : p.unwrap.submeshes)
            for (size_t k = 0; k + 2 < sub.size(); k += 3) {
                Vec2 uv[3];
                Vec3 wp[3], wn[3];
                for (int c = 0; c < 3; ++c) {
                    const uint32_t v = sub[k + static_cast<size_t>(c)];
                    // Chart uvs run over the entry's own rectangle: u = 0.5 in a chart 100 wide at
                    // x = 200 lands on page texel 250.
                    uv[c] = {p.unwrap.uv2[v].x * static_cast<float>(e.width) + static_cast<float>(e.x),
                             p.unwrap.uv2[v].y * static_cast<float>(e.height) + static_cast<float>(e.y)};
                    // The unwrap has its own vertex list; sourceVertex leads back to the mesh
                    // vertex that holds the position and normal.
                    const uint32_t s = p.unwrap.sourceVertex[v];
                    wp[c] = p.world.transformPoint(d.positions[s]);
                    wn[c] = normals ? nm.transformVector(d.normals[s]) : Vec3{};
                }
                Vec3 face = cross(wp[1] - wp[0], wp[2] - wp[0]);
                if (face.lengthSq() < 1e-16f) continue;
                face = face.normalized();
                if (normals && dot(wn[0] + wn[1] + wn[2], face) < 0) face = face * -1.0f;
                // The triangle's box grown by the 1.5 texel reach, then cut to the entry's
                // rectangle so a chart cannot write into its neighbour's texels.
                const int x0 = std::max(e.x, static_cast<int>(std::floor(std::min({uv[0].x, uv[1].x, uv[2].x}) - 1.5f)));
                const int x1 = std::min(e.x + e.width - 1, static_cast<int>(std::ceil(std::max({uv[0].x, uv[1].x, uv[2].x}) + 1.5f)));
                const int y0 = std::max(e.y, static_cast<int>(std::floor(std::min({uv[0].y, uv[1].y, uv[2].y}) - 1.5f)));
                const int y1 = std::min(e.y + e.height - 1, static_cast<int>(std::ceil(std::max({uv[0].y, uv[1].y, uv[2].y}) + 1.5f)));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        // Measured from the texel's centre, hence the half.
                        const Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                        const Vec3 w = nearestOnTriangle(c, uv[0], uv[1], uv[2]);
                        const Vec2 q{uv[0].x * w.x + uv[1].x * w.y + uv[2].x * w.z, uv[0].y * w.x + uv[1].y * w.y + uv[2].y * w.z};
                        const float dist = std::hypot(q.x - c.x, q.y - c.y);
                        Sample& s = page[static_cast<size_t>(y) * S + static_cast<size_t>(x)];
                        // On a tie, such as an edge two triangles share, the earlier triangle
                        // keeps the texel, so the result follows from triangle order alone.
                        if (dist > 1.5f || dist >= s.distance) continue;
                        s.distance = dist;
                        s.used = true;
                        // The weights belong to the nearest point on the triangle, so a border
                        // texel gets a point on the edge and not one hanging in the air beside it.
                        s.position = wp[0] * w.x + wp[1] * w.y + wp[2] * w.z;
                        Vec3 n = normals ? (wn[0] * w.x + wn[1] * w.y + wn[2] * w.z) : face;
                        // Opposed vertex normals can cancel out between corners; the flat normal
                        // then stands in.
                        s.normal = n.lengthSq() > 1e-12f ? n.normalized() : face;
                        s.face = face;
                    }
            }
    }

    // Fixed cosine-weighted directions about +Z (a spiral), turned about the normal per texel.
    std::vector<Vec3> dirs;
    const int rays = std::max(1, o.aoRays);
    for (int k = 0; k < rays; ++k) {
        // Even steps in u spread points evenly over a disc; lifting them to the hemisphere makes
        // steep directions more frequent, so shade can take a plain mean without a cosine factor.
        // With 24 rays, z runs from about 0.99 at k = 0 down to about 0.14 at k = 23.
        const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(rays);
        const float r = std::sqrt(u), phi = static_cast<float>(k) * 2.39996323f;
        dirs.push_back({r * std::cos(phi), r * std::sin(phi), std::sqrt(std::max(0.0f, 1 - u))});
    }
    struct Baked {
        LightType type;
        Vec3 position, direction;
        // Already multiplied by the intensity.
        Vec3 color;
        float range, cosOuter, cosInner;
    };
    std::vector<Baked> baked;
    for (const Light* l : lights) {
        if (!l || !l->isActiveAndEnabled() || l->lightmapBakeType == LightmapBakeType::Realtime || l->intensity <= 0)
            continue;
        const LightItem it = l->toItem();
        // Half the cone, so a spot angle of 60 gives 30 degrees: cosOuter about 0.866 and, at
        // three quarters of it, cosInner about 0.924. The clamp keeps the two cosines apart, which
        // smoothstep needs to avoid dividing by zero.
        const float half = std::clamp(it.spotAngle * 0.5f, 0.5f, 89.5f) * kDeg2Rad;
        baked.push_back({it.type, it.position, it.direction.normalized(),
                         Vec3{it.color.r, it.color.g, it.color.b} * it.intensity, std::max(it.range, 1e-3f),
                         std::cos(half), std::cos(half * 0.75f)});
    }

    // Light every used texel. Texels whose point lies inside other geometry (most of their rays meet the
    // backs of surfaces: a floor under a wall) are marked and filled from their neighbours afterwards, so
    // they do not bleed dark into the visible edge.
    out.pages.assign(static_cast<size_t>(pages), std::vector<uint8_t>(S * S * 4, 0));
    // One byte per texel, so threads that mark different texels write different memory locations.
    std::vector<std::vector<uint8_t>> state(static_cast<size_t>(pages), std::vector<uint8_t>(S * S, 0));  // 0 unused, 1 lit, 2 buried
    std::vector<std::vector<Vec3>> light(static_cast<size_t>(pages), std::vector<Vec3>(S * S));
    const Vec3 amb{ambient.r, ambient.g, ambient.b};
    const float eps = 0.004f;
    // Returns ambient plus direct light, not yet clamped to 1, and sets buried. It only reads
    // shared data and its result depends on the sample and seed alone, so it can run on any
    // thread.
    auto shade = [&](const Sample& s, uint32_t seed, bool& buried) {
        const Vec3 n = s.normal, f = s.face;
        // Lifted off the surface so rays do not hit the triangle they start from. The flat normal
        // is used because a smooth one can lean along the surface.
        const Vec3 origin = s.position + f * eps;
        // Ambient occlusion.
        Vec3 tx = std::fabs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // The helper axis is X unless n lies within about 26 degrees of it, so this cross product
        // cannot shrink towards zero.
        tx = cross(tx, n).normalized();
        const Vec3 ty = cross(n, tx);
        // Takes 16 bits of the hash as a fraction of a full turn: 0x8000 gives half a turn.
        // Neighbouring texels thus use the same directions at different angles, which breaks up
        // banding.
        const float turn = static_cast<float>(hash(seed) & 0xffff) / 65536.0f * 2 * kPi;
        const float ct = std::cos(turn), st = std::sin(turn);
        float occlusion = 0;
        int backs = 0;
        for (const Vec3& d0 : dirs) {
            const float dx = d0.x * ct - d0.y * st, dy = d0.x * st + d0.y * ct;
            Vec3 d = tx * dx + ty * dy + n * d0.z;
            // Around a smooth normal some directions dip below the flat surface. This lifts them
            // to 0.02 above it, so they do not count the texel's own surface as an occluder.
            if (dot(d, f) <= 0.01f) d = d + f * (0.02f - dot(d, f));
            d = d.normalized();
            float t = 0;
            bool back = false;
            if (bvh.nearest(origin, d, o.aoDistance, t, back)) {
                if (back && t < o.aoDistance * 0.5f) ++backs;
                // Nearer hits darken more and the effect fades to nothing at aoDistance. At 1.5
                // metres, a hit at 0.3 weighs 0.64 and one at 0.75 weighs 0.25.
                const float w = 1 - t / o.aoDistance;
                occlusion += w * w;
            }
        }
        // More than half of the rays: with 24, at least 13 must meet a back within half of
        // aoDistance.
        buried = backs * 2 > rays;
        Vec3 sum = amb * (1 - occlusion / static_cast<float>(rays));
        for (const Baked& l : baked) {
            Vec3 dir;
            float att = 1, tmax = 1e4f;
            if (l.type == LightType::Directional) {
                // The light's direction is the way it travels; dir points from the surface to the
                // light.
                dir = l.direction * -1.0f;
            } else {
                const Vec3 d = l.position - s.position;
                const float dist = d.length();
                if (dist >= l.range) continue;
                dir = d * (1.0f / std::max(dist, 1e-4f));
                const float x = dist / l.range;
                // The window brings the falloff to exactly zero at the range, so there is no
                // visible rim. At half the range it is 0.9375, and att becomes about 0.12.
                const float window = std::clamp(1 - x * x * x * x, 0.0f, 1.0f);
                att = window * window / (1 + 25 * x * x);
                if (l.type == LightType::Spot) att *= smoothstep(l.cosOuter, l.cosInner, dot(dir * -1.0f, l.direction));
                // Stops just short of the light, so geometry right at its position does not shadow
                // it.
                tmax = std::max(dist - 0.02f, 0.0f);
            }
            const float ndl = std::max(dot(n, dir), 0.0f);
            // Cheap rejections come before the ray cast. The flat normal is tested as well because
            // a smooth normal can face a light that lies behind the surface.
            if (ndl * att < 1e-4f || dot(f, dir) <= 0) continue;
            if (bvh.any(origin, dir, tmax)) continue;
            sum = sum + l.color * (ndl * att);
        }
        return sum;
    };
    std::vector<std::pair<uint32_t, uint32_t>> work;  // page, texel
    for (size_t pg = 0; pg < samples.size(); ++pg)
        for (size_t t = 0; t < S * S; ++t)
            if (samples[pg][t].used) work.emplace_back(static_cast<uint32_t>(pg), static_cast<uint32_t>(t));
    out.texels = work.size();
    const int threads = std::max(1, o.threads);
    // Thread k takes items k, k + threads and so on: with 3 threads, thread 1 shades items 1, 4
    // and 7. Each item belongs to one thread, which writes only that texel's slots, so no lock is
    // needed.
    auto run = [&](int k) {
        for (size_t w = static_cast<size_t>(k); w < work.size(); w += static_cast<size_t>(threads)) {
            const auto [pg, t] = work[w];
            bool buried = false;
            // The seed comes from the texel and page numbers, not from the thread, so the split of
            // the work cannot change the result.
            light[pg][t] = shade(samples[pg][t], t * 2654435761u + pg, buried);
            state[pg][t] = buried ? 2 : 1;
        }
    };
    std::vector<std::thread> pool;
    for (int k = 1; k < threads; ++k) pool.emplace_back(run, k);
    // The calling thread does share 0 itself. The joins must come before the fill below, which
    // reads neighbours shaded by other threads.
    run(0);
    for (auto& th : pool) th.join();

    // Buried texels take the mean of their lit neighbours, ring by ring (in a fixed order: deterministic).
    for (size_t pg = 0; pg < light.size(); ++pg) {
        auto& st = state[pg];
        auto& li = light[pg];
        // Each pass reaches one texel further in. A texel still buried after four keeps the light
        // shade gave it.
        for (int pass = 0; pass < 4; ++pass) {
            // Collected first and applied after the scan, so a texel filled in this pass does not
            // feed others in the same pass and the scan direction leaves no trace.
            std::vector<std::pair<size_t, Vec3>> filled;
            for (size_t t = 0; t < S * S; ++t) {
                if (st[t] != 2) continue;
                const int x = static_cast<int>(t % S), y = static_cast<int>(t / S);
                Vec3 sum;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= o.atlasSize || qy >= o.atlasSize) continue;
                        const size_t q = static_cast<size_t>(qy) * S + static_cast<size_t>(qx);
                        if (st[q] == 1) sum = sum + li[q], ++n;
                    }
                if (n) filled.emplace_back(t, sum * (1.0f / static_cast<float>(n)));
            }
            // Marked as lit, so the next pass can draw on it.
            for (auto& [t, v] : filled) li[t] = v, st[t] = 1;
            if (filled.empty()) break;
        }
        // Light above 1 is cut off here; 0.5 becomes 128.
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (size_t t = 0; t < S * S; ++t) {
            if (!st[t]) continue;
            uint8_t* px = &out.pages[pg][t * 4];
            px[0] = byte(li[t].x);
            px[1] = byte(li[t].y);
            px[2] = byte(li[t].z);
            px[3] = 255;
        }
    }
    return out;
}

// Returns false for a page that does not exist, before it touches the disk, and also when the
// write fails.
bool writeLightmapPng(const std::string& path, const LightmapBake& bake, size_t page) {
    if (page >= bake.pages.size()) return false;
    const size_t n = static_cast<size_t>(bake.size) * static_cast<size_t>(bake.size);
    std::vector<uint8_t> rgb(n * 3);
    // Drops the alpha byte, so pixel i moves from offset 4i to 3i; the row length passed to the
    // writer is size * 3 to match.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + static_cast<size_t>(c)] = bake.pages[page][i * 4 + static_cast<size_t>(c)];
    return stbi_write_png(path.c_str(), bake.size, bake.size, 3, rgb.data(), bake.size * 3) != 0;
}

}  // namespace hn::bake
