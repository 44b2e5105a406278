/*
 * Builds a second uv set for lightmapping by cutting a mesh into flat charts, one per connected
 * group of triangles facing the same axis direction, and packing them into a texel rectangle.
 * unwrapLightmap scales positions to texels, groups, measures and packs, then records which source
 * vertex each output vertex copies. transferLightmapUnwrap fits another mesh into the same
 * rectangle, and applyLightmapUnwrap turns either result into a real mesh. loadLightmapMesh drives
 * these steps from an asset name that encodes the texel density, so the scale given to unwrap and
 * transfer must be the same.
 */
#include "engine/render/lightmap_uv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/render/mesh.h"
#include "engine/scene/assets.h"

namespace hn {

namespace {

constexpr const char* kPrefix = "lightmap:";

// w and h exclude the one-texel border on each side, so the packed slot is w + 2 by h + 2 with its
// corner at x, y. Once turned is set, minU, minV, w and h are all in swapped coordinates.
struct Chart {
    int axis = 0;  // 0..5: +X, -X, +Y, -Y, +Z, -Z
    std::vector<uint32_t> triangles;
    float minU = 0, minV = 0;
    int w = 0, h = 0;  // interior texels
    int x = 0, y = 0;  // slot corner in the rectangle
    bool turned = false;  // u and v swapped, so the chart lies wider than high
};

// The plane a chart of this axis is projected onto: the other two axes.
Vec2 project(Vec3 q, int axis) {
    // Dividing by 2 drops the sign, so +X (0) and -X (1) project onto the same plane and opposite
    // faces get the same uv orientation.
    switch (axis / 2) {
        case 0: return {q.z, q.y};
        case 1: return {q.x, q.z};
        default: return {q.x, q.y};
    }
}

// Finds the root of a union-find set, pointing each visited entry at its grandparent on the way so
// later lookups are shorter.
int find(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return static_cast<int>(i);
}

// Where a texel-space point falls in a chart, as uv over the rectangle; `inside` keeps it within the chart.
Vec2 chartUv(const LightmapChart& c, Vec3 q, int width, int height, bool inside) {
    Vec2 p = project(q, c.axis);
    // The swap must come before subtracting minU and minV, because those were swapped when the
    // chart was turned.
    if (c.turned) std::swap(p.x, p.y);
    float u = p.x - c.minU, v = p.y - c.minV;
    if (inside) {
        u = std::clamp(u, 0.0f, static_cast<float>(c.w));
        v = std::clamp(v, 0.0f, static_cast<float>(c.h));
    }
    // The + 1 skips the slot's border texel: a chart at x = 10 in a rectangle 40 wide maps its
    // left edge to 11 / 40 = 0.275.
    return {(static_cast<float>(c.x + 1) + u) / static_cast<float>(width),
            (static_cast<float>(c.y + 1) + v) / static_cast<float>(height)};
}

// A submesh's corners: a mesh without indices is one plain triangle list of its vertices in order.
std::vector<uint32_t> trianglesOf(const Mesh& mesh, int submesh) {
    const MeshData& m = mesh.data();
    if (!m.indices.empty()) return mesh.getTriangles(submesh);
    std::vector<uint32_t> idx;
    if (submesh == 0) {
        // Drops vertices that do not complete a triangle, so 8 positions give 6 indices. Submeshes
        // other than 0 come back empty.
        idx.resize(m.positions.size() - m.positions.size() % 3);
        std::iota(idx.begin(), idx.end(), 0u);
    }
    return idx;
}

// Picks the largest component of the normal, with ties going to X, then Y. A degenerate triangle
// has a zero normal and so lands on axis 0 (+X) rather than being dropped.
int axisOf(Vec3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return n.x >= 0 ? 0 : 1;
    if (ay >= az) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

}  // namespace

LightmapUnwrap unwrapLightmap(const Mesh& source, Vec3 d) {
    LightmapUnwrap out;
    const MeshData& m = source.data();
    const size_t nv = m.positions.size();
    std::vector<Vec3> q(nv);
    // From here on one unit is one texel. Normals are taken from these scaled positions, so uneven
    // densities can change which axis a slanted triangle faces.
    for (size_t i = 0; i < nv; ++i) q[i] = {m.positions[i].x * d.x, m.positions[i].y * d.y, m.positions[i].z * d.z};

    // Every triangle with its submesh.
    std::vector<uint32_t> corners;
    std::vector<int> submeshOf;
    const int subs = std::max(1, source.subMeshCount());
    for (int s = 0; s < subs; ++s) {
        const std::vector<uint32_t> idx = trianglesOf(source, s);
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            // A triangle with an index past the vertex array is left out entirely, which keeps
            // later lookups in range.
            if (idx[k] >= nv || idx[k + 1] >= nv || idx[k + 2] >= nv) continue;
            corners.insert(corners.end(), {idx[k], idx[k + 1], idx[k + 2]});
            submeshOf.push_back(s);
        }
    }
    const uint32_t nt = static_cast<uint32_t>(submeshOf.size());
    std::vector<int> axis(nt);
    for (uint32_t t = 0; t < nt; ++t) {
        Vec3 a = q[corners[3 * t]], b = q[corners[3 * t + 1]], c = q[corners[3 * t + 2]];
        axis[t] = axisOf(cross(b - a, c - a));
    }

    // Triangles join a chart across an edge shared by position (split normals do not split a chart) when
    // they face the same axis direction.
    std::map<std::tuple<float, float, float>, uint32_t> place;
    // Gives vertices at exactly equal positions one shared id. There is no tolerance, so positions
    // that differ in the last bit stay separate.
    std::vector<uint32_t> spot(nv);
    for (size_t i = 0; i < nv; ++i)
        spot[i] = place.emplace(std::make_tuple(m.positions[i].x, m.positions[i].y, m.positions[i].z),
                                static_cast<uint32_t>(place.size()))
                      .first->second;
    std::vector<uint32_t> parent(nt);
    std::iota(parent.begin(), parent.end(), 0u);
    std::map<std::tuple<uint32_t, uint32_t, int>, uint32_t> edges;
    for (uint32_t t = 0; t < nt; ++t)
        for (int e = 0; e < 3; ++e) {
            uint32_t a = spot[corners[3 * t + e]], b = spot[corners[3 * t + (e + 1) % 3]];
            // Ordering the ends makes an edge match whichever way each triangle winds along it.
            if (a > b) std::swap(a, b);
            auto [it, fresh] = edges.emplace(std::make_tuple(a, b, axis[t]), t);
            // The axis is part of the key, so triangles on either side of a cube's edge never meet
            // here. A third triangle on the same edge joins through the first one recorded.
            if (!fresh) {
                const int ra = find(parent, t), rb = find(parent, it->second);
                // The smaller root wins, so a set's root is its lowest triangle index and charts
                // come out in order of first appearance.
                if (ra != rb) parent[static_cast<size_t>(std::max(ra, rb))] = static_cast<uint32_t>(std::min(ra, rb));
            }
        }
    std::vector<Chart> charts;
    std::vector<int> chartOfRoot(nt, -1);
    for (uint32_t t = 0; t < nt; ++t) {
        const int r = find(parent, t);
        if (chartOfRoot[static_cast<size_t>(r)] < 0) {
            chartOfRoot[static_cast<size_t>(r)] = static_cast<int>(charts.size());
            charts.push_back(Chart{axis[t], {}, 0, 0, 0, 0, 0, 0});
        }
        charts[static_cast<size_t>(chartOfRoot[static_cast<size_t>(r)])].triangles.push_back(t);
    }
    for (Chart& c : charts) {
        float lu = 1e30f, lv = 1e30f, hu = -1e30f, hv = -1e30f;
        for (uint32_t t : c.triangles)
            for (int k = 0; k < 3; ++k) {
                Vec2 p = project(q[corners[3 * t + k]], c.axis);
                lu = std::min(lu, p.x), lv = std::min(lv, p.y), hu = std::max(hu, p.x), hv = std::max(hv, p.y);
            }
        c.minU = lu;
        c.minV = lv;
        // The 1e-3 absorbs rounding, so a span of 4.0005 texels takes 4 rather than 5. A flat or
        // zero span still gets one texel.
        c.w = std::max(1, static_cast<int>(std::ceil(hu - lu - 1e-3f)));
        c.h = std::max(1, static_cast<int>(std::ceil(hv - lv - 1e-3f)));
        if (c.h > c.w) {
            std::swap(c.w, c.h);
            std::swap(c.minU, c.minV);
            c.turned = true;
        }
    }

    // Shelves, tallest charts first, in a rectangle about as wide as it is high.
    std::vector<size_t> order(charts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Height, then width, both descending. The stable sort keeps equal charts in creation order,
    // so the same mesh packs the same way each time.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(charts[b].h, charts[b].w) < std::tie(charts[a].h, charts[a].w);
    });
    double area = 0;
    int widest = 1;
    for (const Chart& c : charts) {
        area += static_cast<double>(c.w + 2) * (c.h + 2);
        widest = std::max(widest, c.w + 2);
    }
    // The 10% allows for gaps on the shelves: slots totalling 300 texels give sqrt 17.3 and a
    // width of 20. Taking at least the widest slot guarantees that any chart fits on an empty
    // shelf.
    const int W = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.1)));
    int x = 0, y = 0, shelf = 0, usedW = 0;
    for (size_t i : order) {
        Chart& c = charts[i];
        // Starts a new shelf below the current one. Heights only fall in this order, so the first
        // chart on a shelf sets its height.
        if (x + c.w + 2 > W) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w + 2;
        usedW = std::max(usedW, x);
        shelf = std::max(shelf, c.h + 2);
    }
    // The minimum of 1 keeps a mesh without triangles from giving a zero-sized rectangle.
    out.width = std::max(usedW, 1);
    out.height = std::max(y + shelf, 1);
    for (const Chart& c : charts) {
        LightmapChart o{c.axis, c.turned, c.minU, c.minV, c.x, c.y, c.w, c.h, {}, 0};
        // The chart's plane comes from its first triangle alone, so for a curved chart it is an
        // approximation. If that triangle has no area, normal and offset are both zero.
        const uint32_t t = c.triangles.front();
        const Vec3 a = q[corners[3 * t]];
        const Vec3 n = cross(q[corners[3 * t + 1]] - a, q[corners[3 * t + 2]] - a);
        o.normal = n.lengthSq() > 0 ? n.normalized() : Vec3{};
        o.offset = dot(o.normal, a);
        out.charts.push_back(o);
    }

    // One output vertex per (chart, source vertex).
    out.submeshes.assign(static_cast<size_t>(subs), {});
    std::vector<uint32_t> corner(3 * static_cast<size_t>(nt));
    for (size_t ci = 0; ci < charts.size(); ++ci) {
        const Chart& c = charts[ci];
        // Reset for each chart, so a vertex used by several charts is copied once per chart. A
        // cube with 8 shared corners ends up with 6 * 4 = 24 vertices, each holding its own uv2.
        std::map<uint32_t, uint32_t> local;
        for (uint32_t t : c.triangles)
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = corners[3 * t + k];
                auto [it, fresh] = local.emplace(v, static_cast<uint32_t>(out.sourceVertex.size()));
                if (fresh) {
                    out.sourceVertex.push_back(v);
                    out.uv2.push_back(chartUv(out.charts[ci], q[v], out.width, out.height, false));
                }
                corner[3 * t + k] = it->second;
            }
    }
    // Walks the triangles in their original order, not chart order, so draw order within each
    // submesh is kept.
    for (uint32_t t = 0; t < nt; ++t)
        for (int k = 0; k < 3; ++k) out.submeshes[static_cast<size_t>(submeshOf[t])].push_back(corner[3 * t + k]);
    return out;
}

// Lays a second mesh, such as a simpler version of the first, over an existing set of charts so
// both can sample one lightmap. Each triangle goes whole to a single chart, chosen by its centre,
// and nothing is packed again. With no charts to choose from, the submeshes stay empty.
LightmapUnwrap transferLightmapUnwrap(const Mesh& other, Vec3 d, const LightmapUnwrap& u) {
    LightmapUnwrap out;
    out.width = u.width;
    out.height = u.height;
    out.charts = u.charts;
    const MeshData& m = other.data();
    const size_t nv = m.positions.size();
    auto scaled = [&](uint32_t i) { return Vec3{m.positions[i].x * d.x, m.positions[i].y * d.y, m.positions[i].z * d.z}; };
    const int subs = std::max(1, other.subMeshCount());
    out.submeshes.assign(static_cast<size_t>(subs), {});
    std::map<std::pair<uint32_t, size_t>, uint32_t> made;  // (vertex, chart) -> output vertex
    for (int s = 0; s < subs; ++s) {
        const std::vector<uint32_t> idx = trianglesOf(other, s);
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            if (idx[k] >= nv || idx[k + 1] >= nv || idx[k + 2] >= nv || u.charts.empty()) continue;
            const Vec3 a = scaled(idx[k]), b = scaled(idx[k + 1]), c = scaled(idx[k + 2]);
            const int axis = axisOf(cross(b - a, c - a));
            const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
            // The chart facing this way whose plane lies nearest and whose rectangle holds the centre (or
            // comes nearest to it); any chart when none faces this way.
            size_t best = 0;
            float bestCost = 1e30f;
            for (size_t ci = 0; ci < u.charts.size(); ++ci) {
                const LightmapChart& ch = u.charts[ci];
                Vec2 p = project(centre, ch.axis);
                if (ch.turned) std::swap(p.x, p.y);
                const float du = std::max({0.0f, ch.minU - p.x, p.x - (ch.minU + static_cast<float>(ch.w))});
                const float dv = std::max({0.0f, ch.minV - p.y, p.y - (ch.minV + static_cast<float>(ch.h))});
                // Sums texel distances from the plane and the rectangle. The 1e6 penalty outweighs
                // ordinary distances: a chart facing the right way at cost 5 beats a coplanar one
                // facing elsewhere at 1000000.
                const float cost = std::fabs(dot(ch.normal, centre) - ch.offset) + du + dv + (ch.axis == axis ? 0 : 1e6f);
                if (cost < bestCost) bestCost = cost, best = ci;
            }
            for (size_t j = 0; j < 3; ++j) {
                const uint32_t v = idx[k + j];
                auto [it, fresh] = made.emplace(std::make_pair(v, best), static_cast<uint32_t>(out.sourceVertex.size()));
                if (fresh) {
                    out.sourceVertex.push_back(v);
                    // Clamped, because this mesh may stick out past the chart and would otherwise
                    // sample a neighbour's texels.
                    out.uv2.push_back(chartUv(u.charts[best], scaled(v), u.width, u.height, true));
                }
                out.submeshes[static_cast<size_t>(s)].push_back(it->second);
            }
        }
    }
    return out;
}

// Copies each vertex attribute in the order of sourceVertex. The unwrap must have been made for
// this same mesh, as the indices are used without a range check.
std::shared_ptr<Mesh> applyLightmapUnwrap(const Mesh& source, const LightmapUnwrap& u) {
    const MeshData& s = source.data();
    MeshData d;
    auto pick = [&](const auto& from, auto& to) {
        // An attribute whose count differs from the positions, including an absent one, is left
        // empty.
        if (from.size() != s.positions.size()) return;
        to.reserve(u.sourceVertex.size());
        for (uint32_t v : u.sourceVertex) to.push_back(from[v]);
    };
    pick(s.positions, d.positions);
    pick(s.normals, d.normals);
    pick(s.uvs, d.uvs);
    pick(s.colors, d.colors);
    pick(s.uv3, d.uv3);
    pick(s.boneWeights, d.boneWeights);
    d.uv2 = u.uv2;
    auto mesh = std::make_shared<Mesh>(std::move(d));
    mesh->setBindposes(source.bindposes());
    // 65536 vertices still fit 16-bit indices, the highest being 65535.
    if (u.sourceVertex.size() > 65536) mesh->setIndexFormat(IndexFormat::UInt32);
    mesh->setSubMeshCount(static_cast<int>(std::max<size_t>(1, u.submeshes.size())));
    for (size_t i = 0; i < u.submeshes.size(); ++i) mesh->setTriangles(u.submeshes[i], static_cast<int>(i), false);
    mesh->recalculateBounds();
    return mesh;
}

// Writes the densities with two decimals, so 4, 4, 2.5 and "wall" give
// "lightmap:4.00,4.00,2.50:wall", which parseLightmapMeshName reads back.
std::string lightmapMeshName(const std::string& source, Vec3 t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%.2f,%.2f,%.2f:", kPrefix, static_cast<double>(t.x), static_cast<double>(t.y),
                  static_cast<double>(t.z));
    return buf + source;
}

bool parseLightmapMeshName(const std::string& name, std::string& source, Vec3& texelsPerUnit) {
    if (name.rfind(kPrefix, 0) != 0) return false;
    float v[3];
    // 9 is the length of kPrefix, so the two must change together.
    const char* p = name.data() + 9;
    const char* end = name.data() + name.size();
    for (int i = 0; i < 3; ++i) {
        auto r = std::from_chars(p, end, v[i]);
        // The end test comes before reading *r.ptr. The first two numbers must be followed by a
        // comma and the third by a colon.
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != (i < 2 ? ',' : ':')) return false;
        // from_chars accepts "inf" and "nan", so finiteness is checked separately. The outputs are
        // written only after everything has passed.
        if (!std::isfinite(v[i]) || v[i] <= 0) return false;
        p = r.ptr + 1;
    }
    if (p == end) return false;
    source.assign(p, end);
    texelsPerUnit = {v[0], v[1], v[2]};
    return true;
}

std::shared_ptr<Mesh> loadLightmapMesh(const std::string& name, std::string& err) {
    std::string source;
    Vec3 t;
    if (!parseLightmapMeshName(name, source, t)) {
        err = "'" + name + "': expected lightmap:<tx>,<ty>,<tz>:<mesh> with texels per unit above 0";
        return nullptr;
    }
    std::string otherName;
    // In "lightmap:4,4,4:wall|wallLow" the charts come from wall, while the mesh returned is
    // wallLow laid over them. With nothing after the bar, the first mesh is used itself.
    if (size_t bar = source.find('|'); bar != std::string::npos) {
        otherName = source.substr(bar + 1);
        source.resize(bar);
    }
    auto base = Assets::load<Mesh>(source, err);
    if (!base) return nullptr;
    // A mesh of millions of lightmap texels along an axis is a typo, not a lightmap.
    const Bounds& b = base->bounds();
    // Extents are half sizes, hence the 2: an extent of 100 at 100 texels per unit is 20000 and is
    // refused. Checking before the unwrap avoids sizing charts for it.
    if (b.extents.x * 2 * t.x > 16384 || b.extents.y * 2 * t.y > 16384 || b.extents.z * 2 * t.z > 16384) {
        err = "'" + name + "': more than 16384 lightmap texels across";
        return nullptr;
    }
    LightmapUnwrap u = unwrapLightmap(*base, t);
    std::shared_ptr<Mesh> m;
    if (!otherName.empty()) {
        auto other = Assets::load<Mesh>(otherName, err);
        if (!other) return nullptr;
        m = applyLightmapUnwrap(*other, transferLightmapUnwrap(*other, t, u));
    } else {
        m = applyLightmapUnwrap(*base, u);
    }
    // The full name, densities included, tells this mesh apart from its source and from other
    // densities of it.
    m->name = name;
    return m;
}

}  // namespace hn
