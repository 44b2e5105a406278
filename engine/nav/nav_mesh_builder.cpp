/*
 * Bakes triangles into a single-tile Detour navmesh. The input is checked and wound upwards,
 * voxelised, filtered, shrunk by the agent radius, split into regions, traced into contours and
 * polygons, packed for Detour, and finally lowered onto the original triangles. Each stage reads
 * the result of earlier ones, so their order is fixed, and a failed stage ends the bake with an
 * empty mesh and a message. buildCached puts a small process-wide list in front of this, so equal
 * input shares one bake.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/nav_internal.h"

namespace hn {

namespace {

/// Collects Recast's error messages so a failed bake can say why.
class BuildContext : public rcContext {
public:
    // Passing true enables logging; with it off, rcContext would not forward messages to doLog.
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(len));
    }
};

// Recast objects must be released by their own free functions. The overloads pick the right one by
// pointer type, so every early return in build cleans up.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

NavMesh fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return {};
}

// The finite test matters for infinity, which passes `v > 0`; NaN fails both.
bool positive(float v) { return std::isfinite(v) && v > 0; }

/// The walkable input triangles, bucketed on a coarse grid seen from above, for height look-ups.
class WalkableSurfaces {
public:
    // Files each walkable triangle under every cell its bounding rectangle touches, so a look-up
    // needs to read just one cell. `v` and `t` are held by reference and must outlive this object.
    WalkableSurfaces(const std::vector<float>& v, const std::vector<int>& t,
                     const std::vector<unsigned char>& areas, const float* bmin, const float* bmax)
        : v_(v), t_(t), x0_(bmin[0]), z0_(bmin[2]) {
        // Rounded up so the far edge is covered: 10 m gives ceil(2.5) = 3 cells. At least one cell
        // exists even for a zero extent.
        w_ = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / kCell)));
        h_ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / kCell)));
        cells_.resize(static_cast<size_t>(w_ * h_));
        for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
            // Leaves out steep triangles, so a mesh vertex is not settled on a wall or a slope
            // that cannot be walked.
            if (areas[i] == RC_NULL_AREA) continue;
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* p = &v_[t_[i * 3 + k] * 3];
                lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
                lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
            }
            // A triangle from 3 m to 9 m past the grid's origin in x lands in columns 0, 1 and 2.
            for (int cz = cellZ(lo[1]); cz <= cellZ(hi[1]); ++cz)
                for (int cx = cellX(lo[0]); cx <= cellX(hi[0]); ++cx) cells_[cz * w_ + cx].push_back(i);
        }
    }

    /// Height of the highest walkable triangle under (x, z) between y - maxDrop and y (a hair above y
    /// counts too); nothing when there is none.
    bool heightBelow(float x, float y, float z, float maxDrop, float* out) const {
        bool found = false;
        for (int i : cells_[cellZ(z) * w_ + cellX(x)]) {
            const float* a = &v_[t_[i * 3] * 3];
            const float* b = &v_[t_[i * 3 + 1] * 3];
            const float* c = &v_[t_[i * 3 + 2] * 3];
            // Twice the signed area of the triangle seen from above. It divides the barycentric
            // weights below, so a value near zero has to be skipped first.
            const float d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
            if (std::fabs(d) < 1e-9f) continue;  // vertical
            const float l1 = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / d;
            const float l2 = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / d;
            const float l3 = 1.0f - l1 - l2;
            // The small negative margin lets a point on a shared edge count as inside despite
            // rounding, so it does not fall between two triangles.
            constexpr float kEdge = -1e-4f;
            if (l1 < kEdge || l2 < kEdge || l3 < kEdge) continue;
            // Blends the corner heights by weight: weights 0.5, 0.25, 0.25 with heights 0, 2, 4
            // give 1.5.
            const float hy = l1 * a[1] + l2 * b[1] + l3 * c[1];
            // With y = 1 and maxDrop = 0.45, heights from 0.55 to 1.01 qualify. This keeps a
            // vertex from jumping to another storey above or below.
            if (hy > y + 0.01f || hy < y - maxDrop) continue;
            // `*out` is read only after a first hit has written it, and stays untouched when
            // nothing is found.
            if (!found || hy > *out) *out = hy;
            found = true;
        }
        return found;
    }

private:
    static constexpr float kCell = 4.0f;  // m
    // The clamp brings a point on the far border back into the last cell: 12 m is 3 cells, and x =
    // 12 would otherwise index column 3.
    int cellX(float x) const { return std::clamp(static_cast<int>((x - x0_) / kCell), 0, w_ - 1); }
    int cellZ(float z) const { return std::clamp(static_cast<int>((z - z0_) / kCell), 0, h_ - 1); }

    const std::vector<float>& v_;
    const std::vector<int>& t_;
    float x0_, z0_;
    int w_ = 1, h_ = 1;
    std::vector<std::vector<int>> cells_;
};

// Voxels round a surface up to the next cell boundary and the detail samples sit a cell higher still, so
// the mesh floats up to two cells above the floor and agents placed from it would hover. Drop every mesh
// vertex onto the input surface just below it.
void settleOnSurfaces(const dtNavMesh& mesh, const WalkableSurfaces& surfaces, float maxDrop) {
    // Tile 0 is the only tile, because build initialises the mesh from a single block of data.
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header) return;
    // Changes the height alone, leaving x and z and so the polygon outlines as they were. A vertex
    // with no surface in range keeps its height.
    auto settle = [&](float* p) {
        float y = 0;
        if (surfaces.heightBelow(p[0], p[1], p[2], maxDrop, &y)) p[1] = y;
    };
    // Polygon corners and the extra detail vertices live in separate arrays; settling just one
    // would leave the surface uneven between them.
    for (int i = 0; i < tile->header->vertCount; ++i) settle(&tile->verts[i * 3]);
    for (int i = 0; i < tile->header->detailVertCount; ++i) settle(&tile->detailVerts[i * 3]);
}

}  // namespace

NavMesh NavMeshBuilder::build(const NavGeometry& geometry, const NavMeshSettings& settings,
                              std::string* error) {
    return build(geometry.vertices, geometry.triangles, settings, error);
}

NavMesh NavMeshBuilder::build(const std::vector<Vec3>& verts, const std::vector<uint32_t>& tris,
                              const NavMeshSettings& s, std::string* error) {
    if (error) error->clear();
    // The negated comparisons also turn away NaN, for which any comparison is false.
    if (!positive(s.cellSize) || !positive(s.cellHeight) || !positive(s.agentHeight) ||
        !(s.agentRadius >= 0) || !(s.maxClimb >= 0) || !(s.maxSlope > 0 && s.maxSlope < 90))
        return fail(error, "navmesh settings out of range");
    if (tris.empty() || tris.size() % 3 != 0) return fail(error, "navmesh input needs whole triangles");
    // Must come before the winding pass and Recast, which index the vertices without checking.
    for (uint32_t i : tris)
        if (i >= verts.size()) return fail(error, "navmesh triangle index out of range");

    const int nv = static_cast<int>(verts.size());
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<float> v(verts.size() * 3);
    for (size_t i = 0; i < verts.size(); ++i) {
        v[i * 3] = verts[i].x;
        v[i * 3 + 1] = verts[i].y;
        v[i * 3 + 2] = verts[i].z;
    }
    // Recast only walks triangles whose (v1 - v0) x (v2 - v0) points up; authored data comes in both
    // windings, so turn every downward-facing one over.
    std::vector<int> t(tris.begin(), tris.end());
    // Swapping two corners reverses the normal. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the
    // cross product is (0,-1,0), so b and c change places. Vertical triangles give 0 and stay as
    // they are.
    for (int i = 0; i < nt; ++i) {
        const Vec3 a = verts[t[i * 3]], b = verts[t[i * 3 + 1]], c = verts[t[i * 3 + 2]];
        if (cross(b - a, c - a).y < 0) std::swap(t[i * 3 + 1], t[i * 3 + 2]);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Voxel counts are rounded to the cautious side: height and radius up, climb down. With cells
    // 0.25 high, a height of 1.9 becomes 8 voxels and a climb of 0.6 becomes 2, so the mesh never
    // promises more room or step than was asked.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Converts 12 m to cells, 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells, so the real area follows cellSize: at 0.25 m, 64 cells are 4 m².
    cfg.minRegionArea = 8 * 8;      // cells; smaller islands are noise
    cfg.mergeRegionArea = 20 * 20;  // cells
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 0.5f;  // below one voxel, so steps and ramps get sampled
    rcCalcBounds(v.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return fail(error, "navmesh input has no horizontal extent");

    BuildContext ctx;
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail(error, "navmesh heightfield: " + ctx.errors);
    // All triangles start as unwalkable, and the marking call sets only those within the slope
    // limit. The array is needed again at the end, when vertices are settled on the walkable
    // triangles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v.data(), nv, t.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, v.data(), nv, t.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return fail(error, "navmesh rasterisation: " + ctx.errors);
    // Goes before the other two filters because it can make spans walkable, and those spans must
    // still pass the ledge and headroom tests.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail(error, "navmesh compact heightfield: " + ctx.errors);
    // The compact heightfield has all that later stages read, so the larger voxel data is freed
    // early.
    solid.reset();
    // Erosion comes first so that distances and regions describe the shrunken area, where an
    // agent's centre keeps its radius from walls. The 0 is the border size; a lone tile has no
    // neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(error, "navmesh regions: " + ctx.errors);

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail(error, "navmesh contours: " + ctx.errors);
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail(error, "navmesh polygons: " + ctx.errors);
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail(error, "navmesh detail: " + ctx.errors);
    if (pmesh->npolys == 0) return fail(error, "navmesh input has no walkable surface");
    // Detour stores vertex indices in 16 bits, which caps the vertices one tile can hold.
    if (pmesh->nverts >= 0xffff) return fail(error, "navmesh too large for one tile");

    // Detour's default filter refuses polygons with no flags, so every walkable one gets flag 1.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres and come straight from the settings, unlike the voxel counts of
    // the same names in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
        return fail(error, "navmesh data could not be created");

    auto data = std::make_shared<detail::NavMeshData>();
    data->mesh = dtAllocNavMesh();
    if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);  // the mesh owns the data only once init succeeds
        return fail(error, "navmesh could not be initialised");
    }
    data->query = dtAllocNavMeshQuery();
    // On failure here the NavMeshData destructor frees the query and the mesh, and the mesh frees
    // `navData`.
    if (!data->query || dtStatusFailed(data->query->init(data->mesh, detail::kQueryNodes)))
        return fail(error, "navmesh query could not be initialised");
    // Up to a cell of rounding, and Recast lifts detail samples by one more.
    settleOnSurfaces(*data->mesh, WalkableSurfaces(v, t, areas, cfg.bmin, cfg.bmax), cfg.ch * 2.25f);
    data->settings = s;
    data->polygonCount = pmesh->npolys;
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(data->mesh)->getTile(0);
    // Reading the first vertex is fine because a mesh without polygons was refused earlier.
    Vec3 lo = detail::fromDt(tile->verts), hi = lo;
    for (int i = 1; i < tile->header->vertCount; ++i) {
        lo = vmin(lo, detail::fromDt(&tile->verts[i * 3]));
        hi = vmax(hi, detail::fromDt(&tile->verts[i * 3]));
    }
    data->bounds = Bounds::fromMinMax(lo, hi);
    return NavMesh(std::move(data));
}

namespace {
// The two counts are compared along with the key, so a hash collision between inputs of different
// sizes is not taken for a match.
struct CachedBake {
    uint64_t key;
    size_t vertices, triangles;
    NavMesh mesh;
};
std::vector<CachedBake>& bakeCache() {
    // Shared by the whole process and used without a lock, as is the hit counter, so cached bakes
    // must be requested from one thread at a time.
    static std::vector<CachedBake> c;
    return c;
}
int g_cacheHits = 0;

uint64_t contentKey(const NavGeometry& g, const NavMeshSettings& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bytes
    // Every byte changes all later steps, so order counts: the same triangles listed differently
    // get another key and are baked again.
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(g.vertices.data(), g.vertices.size() * sizeof(Vec3));
    mix(g.triangles.data(), g.triangles.size() * sizeof(uint32_t));
    // Hashes the settings by their bytes, so the struct must stay plain data; a string or pointer
    // member would be hashed by address instead of content.
    mix(&s, sizeof s);
    return h;
}
}  // namespace

// Looks for an earlier bake of the same content and hands out another handle on it; otherwise
// bakes and remembers the result. A hit costs one pass over the input for the hash.
NavMesh NavMeshBuilder::buildCached(const NavGeometry& geometry, const NavMeshSettings& settings, std::string* error) {
    const uint64_t key = contentKey(geometry, settings);
    auto& cache = bakeCache();
    for (const CachedBake& c : cache)
        if (c.key == key && c.vertices == geometry.vertices.size() && c.triangles == geometry.triangles.size()) {
            ++g_cacheHits;
            return c.mesh.share();
        }
    NavMesh mesh = build(geometry, settings, error);
    // Failed bakes are not kept, so repeating one runs it again and reports its error anew.
    if (!mesh.valid()) return mesh;
    constexpr size_t kKept = 8;  // a few scenes' worth
    // Drops the entry added first; hits do not move an entry back. The ninth different bake evicts
    // the first, whose data lives on while any handle still shares it.
    if (cache.size() == kKept) cache.erase(cache.begin());
    cache.push_back({key, geometry.vertices.size(), geometry.triangles.size(), mesh.share()});
    return mesh;
}

int NavMeshBuilder::cacheHits() { return g_cacheHits; }

}  // namespace hn
