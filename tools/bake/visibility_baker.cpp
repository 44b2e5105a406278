/*
 * Finds out which renderers cannot be seen from the places a camera may take, by testing straight
 * lines from eye points to sample points against oriented boxes. boxOf and samplePoints turn
 * renderers into boxes and points, Occluders files the boxes in a grid over X-Z, and seen asks
 * whether a free line reaches a target. bakeFixedViews writes lists of hidden indices into the
 * component it is given, while bakeSchool returns new data with sets of hidden bits per grid cell.
 * Occluders::blocked is const but updates scratch state, so each thread needs its own copy of the
 * occluders.
 */
#include "tools/bake/visibility_baker.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_visibility.h"

namespace hn::bake {

// Keeps two boxes: the world one for the grid and quick rejection, and the tighter local one with
// toLocal for the exact test. The box holds a plain pointer to r and uses it only to tell
// renderers apart.
Box boxOf(const Renderer& r) {
    Box b;
    b.renderer = &r;
    const Mat4& m = r.transform().localToWorldMatrix();
    b.toLocal = m.inverse();
    Bounds local = r.localBounds();
    b.lo = local.min();
    b.hi = local.max();
    Bounds w = r.bounds();
    b.worldLo = w.min();
    b.worldHi = w.max();
    return b;
}

// Files each box under the X-Z cells its world bounds overlap; height plays no part. cell must be
// above 0.
Occluders::Occluders(std::vector<Box> boxes, float cell) : boxes_(std::move(boxes)), cell_(cell) {
    if (boxes_.empty()) return;
    Vec3 lo = boxes_[0].worldLo, hi = boxes_[0].worldHi;
    for (const Box& b : boxes_) {
        lo = vmin(lo, b.worldLo);
        hi = vmax(hi, b.worldHi);
    }
    // A 2D point: its y holds world z.
    origin_ = {lo.x, lo.z};
    // The extra cell takes a box that ends exactly on a cell border: 8 metres at cell size 4 give
    // 3 columns, and the far edge falls in column 2.
    nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)) + 1);
    nz_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)) + 1);
    cells_.resize(static_cast<size_t>(nx_) * nz_);
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const Box& b = boxes_[i];
        int x0 = std::clamp(static_cast<int>((b.worldLo.x - origin_.x) / cell_), 0, nx_ - 1);
        int x1 = std::clamp(static_cast<int>((b.worldHi.x - origin_.x) / cell_), 0, nx_ - 1);
        int z0 = std::clamp(static_cast<int>((b.worldLo.z - origin_.y) / cell_), 0, nz_ - 1);
        int z1 = std::clamp(static_cast<int>((b.worldHi.z - origin_.y) / cell_), 0, nz_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(z) * nx_ + x].push_back(i);
    }
    stamp_.assign(boxes_.size(), 0);
}

namespace {
// Segment a..b (t in [0, 1]) against an axis-aligned box, slab by slab.
bool segmentHitsBox(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi) {
    // Touching a face counts as a hit, and so does a segment that lies wholly inside the box.
    float t0 = 0, t1 = 1;
    const float o[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // The segment runs parallel to this pair of planes, so there is nothing to divide by: it
        // is either between them for its whole length or misses.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float ta = (l[i] - o[i]) * inv, tb = (h[i] - o[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

// True when a box other than ignore's meets the segment. Two threads must not call this on one
// object, since serial_ and stamp_ change during the query.
bool Occluders::blocked(Vec3 a, Vec3 b, const Renderer* ignore) const {
    if (boxes_.empty()) return false;
    // A new number for each query: a box filed under several cells is tested once, and the stamps
    // need no clearing in between.
    ++serial_;
    const Vec3 slo = vmin(a, b), shi = vmax(a, b);
    auto test = [&](int cx, int cz) {
        // A segment may start outside the grid and enter it later, so an outside cell is only
        // passed over and does not end the walk.
        if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return false;
        for (uint32_t i : cells_[static_cast<size_t>(cz) * nx_ + cx]) {
            if (stamp_[i] == serial_) continue;
            stamp_[i] = serial_;
            const Box& box = boxes_[i];
            if (box.renderer == ignore) continue;
            if (shi.x < box.worldLo.x || slo.x > box.worldHi.x || shi.y < box.worldLo.y || slo.y > box.worldHi.y ||
                shi.z < box.worldLo.z || slo.z > box.worldHi.z)
                continue;
            // An affine transform keeps lines straight and fractions along them unchanged, so the
            // plain axis-aligned test in local space is exact for turned and scaled boxes.
            if (segmentHitsBox(box.toLocal.transformPoint(a), box.toLocal.transformPoint(b), box.lo, box.hi))
                return true;
        }
        return false;
    };
    // Every grid cell the segment's shadow on X-Z crosses, in order (a 2D grid walk).
    const float gx0 = (a.x - origin_.x) / cell_, gz0 = (a.z - origin_.y) / cell_;
    const float gx1 = (b.x - origin_.x) / cell_, gz1 = (b.z - origin_.y) / cell_;
    int cx = static_cast<int>(std::floor(gx0)), cz = static_cast<int>(std::floor(gz0));
    const int ex = static_cast<int>(std::floor(gx1)), ez = static_cast<int>(std::floor(gz1));
    const float dx = gx1 - gx0, dz = gz1 - gz0;
    const int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
    const float inf = 1e30f;
    // Share of the segment needed to cross one column. From 2.5 to 6.5 in cell units it is 0.25,
    // and tx starts at 0.125 because the first border is half a cell away.
    const float tdx = std::fabs(dx) > 1e-12f ? std::fabs(1.0f / dx) : inf;
    const float tdz = std::fabs(dz) > 1e-12f ? std::fabs(1.0f / dz) : inf;
    float tx = std::fabs(dx) > 1e-12f ? ((sx > 0 ? (static_cast<float>(cx) + 1 - gx0) : (gx0 - static_cast<float>(cx))) * tdx) : inf;
    float tz = std::fabs(dz) > 1e-12f ? ((sz > 0 ? (static_cast<float>(cz) + 1 - gz0) : (gz0 - static_cast<float>(cz))) * tdz) : inf;
    // The walk needs one step per column and row between the two ends. The small surplus bounds
    // the loop should rounding make it miss the end cell.
    const int limit = std::abs(ex - cx) + std::abs(ez - cz) + 2;
    for (int n = 0; n <= limit; ++n) {
        if (test(cx, cz)) return true;
        if (cx == ex && cz == ez) break;
        // Steps over whichever border comes first; on an exact corner the row changes before the
        // column.
        if (tx < tz) {
            cx += sx;
            tx += tdx;
        } else {
            cz += sz;
            tz += tdz;
        }
    }
    return false;
}

// Checks the boxes one by one and touches no scratch state. A point exactly on a face counts as
// outside.
bool Occluders::inside(Vec3 p) const {
    for (const Box& b : boxes_) {
        Vec3 q = b.toLocal.transformPoint(p);
        if (q.x > b.lo.x && q.x < b.hi.x && q.y > b.lo.y && q.y < b.hi.y && q.z > b.lo.z && q.z < b.hi.z)
            return true;
    }
    return false;
}

std::vector<Vec3> samplePoints(const Renderer& r) {
    const Mat4& m = r.transform().localToWorldMatrix();
    Bounds local = r.localBounds();
    // About a point a metre over the surface (3 to 7 along each edge), pulled 2 % inwards, and the centre.
    Vec3 scale{Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.length(), Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.length(),
               Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.length()};
    // An edge of 3 metres gets 4 points; 1 metre would give 2 and is raised to 3, and 10 would
    // give 11 and is cut to 7.
    auto count = [](float size) { return std::clamp(static_cast<int>(std::lround(size)) + 1, 3, 7); };
    const int n[3] = {count(local.extents.x * 2 * scale.x), count(local.extents.y * 2 * scale.y),
                      count(local.extents.z * 2 * scale.z)};
    std::vector<Vec3> out{m.transformPoint(local.center)};
    // Pulling the points in keeps them off the box's faces, where a neighbour that merely touches
    // the target would already count as blocking.
    const Vec3 e = local.extents * 0.98f;
    for (int i = 0; i < n[0]; ++i)
        for (int j = 0; j < n[1]; ++j)
            for (int k = 0; k < n[2]; ++k) {
                // Grid points inside the volume are skipped. The smallest grid, 3 by 3 by 3,
                // leaves 26 surface points, 27 with the centre.
                bool surface = i == 0 || j == 0 || k == 0 || i == n[0] - 1 || j == n[1] - 1 || k == n[2] - 1;
                if (!surface) continue;
                // Maps the index to -1..1: with 4 points, -1, -1/3, 1/3 and 1. count is at least
                // 3, so the divisor cannot be zero.
                auto at = [](int q, int count) { return 2.0f * static_cast<float>(q) / static_cast<float>(count - 1) - 1; };
                Vec3 p = local.center + Vec3{e.x * at(i, n[0]), e.y * at(j, n[1]), e.z * at(k, n[2])};
                out.push_back(m.transformPoint(p));
            }
    return out;
}

// Stops at the first free line, so a hidden target is the costly case, with one query per point.
// An empty point list gives false, which is why callers test for a null renderer first.
bool seen(const Occluders& occ, Vec3 eye, const std::vector<Vec3>& points, const Renderer* target) {
    for (const Vec3& p : points)
        if (!occ.blocked(eye, p, target)) return true;
    return false;
}

// Rewrites the hidden list of each view from its bakedPosition. The stored numbers index
// c.visuals, so they hold only while that list keeps its order. Null renderers are never listed as
// hidden.
void bakeFixedViews(RoomFixedCameraVisibility& c) {
    std::vector<Box> boxes;
    for (auto& b : c.blockers)
        if (Renderer* r = b.renderer.get()) {
            // Stores the pose the result was computed for, here for blockers and below for
            // visuals.
            b.bakedTransform = r->transform().localToWorldMatrix();
            boxes.push_back(boxOf(*r));
        }
    Occluders occ(std::move(boxes));
    // Runs parallel to c.visuals, with an empty list for a null renderer. The points do not depend
    // on the eye, so the views share them.
    std::vector<std::vector<Vec3>> points(c.visuals.size());
    for (size_t i = 0; i < c.visuals.size(); ++i)
        if (Renderer* r = c.visuals[i].renderer.get()) {
            c.visuals[i].bakedTransform = r->transform().localToWorldMatrix();
            points[i] = samplePoints(*r);
        }
    for (auto& v : c.views) {
        v.hiddenIndices.clear();
        for (size_t i = 0; i < c.visuals.size(); ++i) {
            const Renderer* r = c.visuals[i].renderer.get();
            if (r && !seen(occ, v.bakedPosition, points[i], r)) v.hiddenIndices.push_back(static_cast<int>(i));
        }
    }
}

// In the sets of hidden bits, bit k % 8 of byte k / 8 stands for c.targets[k]. Each layer first
// records what single eye places see, then joins places into fine cells and fine cells into coarse
// ones. cellSize and sampleSpacing act as divisors and must be above 0.
std::shared_ptr<RoomSchoolVisibilityData> bakeSchool(const RoomSchoolVisibility& c, const SchoolGrid& g) {
    auto d = std::make_shared<RoomSchoolVisibilityData>();
    d->cellSize = g.cellSize;
    d->minY = g.minY;
    d->height = g.height;
    std::vector<Box> boxes;
    d->blockerTransforms.emplace();
    for (const auto& b : c.blockers) {
        const MeshRenderer* r = b.get();
        // A null blocker still gets a default matrix, which keeps this list in step with
        // c.blockers.
        d->blockerTransforms->push_back(r ? r->transform().localToWorldMatrix() : Mat4{});
        if (r) boxes.push_back(boxOf(*r));
    }
    const size_t T = c.targets.size();
    d->targetTransforms.emplace();
    std::vector<std::vector<Vec3>> points(T);
    bool any = false;
    Vec3 lo{}, hi{};
    // The first bounds replace lo and hi; merging them with the zero start would stretch the area
    // to the world origin.
    auto grow = [&](const Bounds& b) {
        lo = any ? vmin(lo, b.min()) : b.min();
        hi = any ? vmax(hi, b.max()) : b.max();
        any = true;
    };
    for (size_t k = 0; k < T; ++k) {
        const MeshRenderer* r = c.targets[k].get();
        d->targetTransforms->push_back(r ? r->transform().localToWorldMatrix() : Mat4{});
        if (!r) continue;
        points[k] = samplePoints(*r);
        grow(r->bounds());
    }
    // Must come before the boxes are moved into occ on the next line.
    for (const Box& b : boxes) grow(Bounds::fromMinMax(b.worldLo, b.worldHi));
    Occluders occ(std::move(boxes));
    if (!any) {
        d->cells.emplace();
        return d;
    }
    // Whole refinement cells per coarse cell, so a coarse set is the meet of its refinement sets.
    const float step = g.refinementStep > 0 ? g.refinementStep : g.cellSize;
    // Fine cells along one side of a coarse cell: 4 when cellSize is 4 and the step 1. The two
    // grids line up only if cellSize is a whole multiple of the step.
    const int per = std::max(1, static_cast<int>(std::lround(g.cellSize / step)));
    d->origin = {std::floor(lo.x - g.margin), std::floor(lo.z - g.margin)};
    d->countX = std::max(1, static_cast<int>(std::ceil((hi.x + g.margin - d->origin.x) / g.cellSize)));
    d->countZ = std::max(1, static_cast<int>(std::ceil((hi.z + g.margin - d->origin.y) / g.cellSize)));
    const int layers = static_cast<int>(g.minY.size());
    const int fx = d->countX * per, fz = d->countZ * per;
    // One bit per target, rounded up to whole bytes: 10 targets take 2.
    const size_t bytes = (T + 7) / 8;
    // Intervals, not places: a step of 1 at spacing 0.5 gives 2 intervals and so 3 places along a
    // cell's side, with the outer ones shared.
    const int samples = std::max(1, static_cast<int>(std::lround(step / g.sampleSpacing)));
    const int ySamples = std::max(1, static_cast<int>(std::lround(g.height / g.sampleSpacing)));

    // What each camera place of a layer's lattice sees (places are shared by neighbouring cells), spread over
    // a few threads, each with its own copy of the occluders (their walk keeps scratch state).
    const int lx = fx * samples + 1, lz = fz * samples + 1, ly = ySamples + 1;
    const int threads = std::max(1, g.threads);
    std::vector<Occluders> occs(static_cast<size_t>(threads), occ);
    d->cells.emplace(static_cast<size_t>(d->countX) * d->countZ * layers);
    d->refinements.emplace();
    for (int L = 0; L < layers; ++L) {
        const float y0 = g.minY[static_cast<size_t>(L)];
        // One bit set per place, where a set bit means seen. Places own separate bytes, so the
        // threads can write without a lock.
        std::vector<uint8_t> lattice(static_cast<size_t>(lx) * lz * ly * bytes, 0);
        auto eyeAt = [&](int ix, int iz, int iy) {
            return Vec3{d->origin.x + step * static_cast<float>(ix) / samples,
                        y0 + g.height * static_cast<float>(iy) / ySamples,
                        d->origin.y + step * static_cast<float>(iz) / samples};
        };
        auto work = [&](int t) {
            const Occluders& o = occs[static_cast<size_t>(t)];
            for (int i = t; i < lx * lz * ly; i += threads) {
                // Undoes i = ix + lx * (iz + lz * iy). With lx 17 and lz 9, place 200 is ix 13, iz
                // 2, iy 1.
                const int ix = i % lx, iz = (i / lx) % lz, iy = i / (lx * lz);
                Vec3 eye = eyeAt(ix, iz, iy);
                uint8_t* bits = &lattice[static_cast<size_t>(i) * bytes];
                if (o.inside(eye)) {
                    // A place inside a wall stands for the free space beside it (a camera close to the wall
                    // sees past its openings at angles the places a metre in do not); none free: no camera.
                    bool moved = false;
                    for (Vec3 off : {Vec3{0.45f, 0, 0}, Vec3{-0.45f, 0, 0}, Vec3{0, 0, 0.45f}, Vec3{0, 0, -0.45f}})
                        if (!moved && !o.inside(eye + off)) eye = eye + off, moved = true;
                    // The bits stay zero, so the place adds nothing to the cells that read it. A
                    // cell with only such places ends up hiding all its targets.
                    if (!moved) continue;
                }
                // Out in the open (nothing overhead): taken to see everything, which hides nothing there.
                if (!o.blocked(eye, eye + Vec3{0, 100, 0}, nullptr)) {
                    // This also sets spare bits beyond the last target; they do no harm because
                    // the hidden sets are built target by target.
                    std::fill(bits, bits + bytes, uint8_t{0xff});
                    continue;
                }
                // A null target is marked as seen, so it does not turn up in a hidden set.
                for (size_t k = 0; k < T; ++k) {
                    const MeshRenderer* r = c.targets[k].get();
                    if (!r || seen(o, eye, points[k], r)) bits[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
        work(0);
        // The cells below read places written by other threads, so the lattice must be complete
        // first.
        for (auto& th : pool) th.join();

        RoomSchoolVisibilityData::Refinement ref;
        ref.origin = {d->origin.x, y0, d->origin.y};
        ref.step = {step, g.height, step};
        ref.dimensions = {fx, 1, fz};
        ref.cells.emplace(static_cast<size_t>(fx) * fz);
        for (int jz = 0; jz < fz; ++jz)
            for (int jx = 0; jx < fx; ++jx) {
                std::vector<uint8_t> seenBits(bytes, 0);
                // The cell's places and one step around it: a camera near the edge may see past what the cell's
                // own places see (a place behind a wall from the cell does not count).
                for (int sz = -1; sz <= samples + 1; ++sz)
                    for (int sx = -1; sx <= samples + 1; ++sx)
                        for (int sy = 0; sy < ly; ++sy) {
                            const int qx = jx * samples + sx, qz = jz * samples + sz;
                            // The ring reaches past the lattice at the border of the area; there
                            // is nothing to read there.
                            if (qx < 0 || qz < 0 || qx >= lx || qz >= lz) continue;
                            const bool ring = sx < 0 || sz < 0 || sx > samples || sz > samples;
                            if (ring) {
                                // Only a place the nearest own place can see: not one behind a wall.
                                const int ox = jx * samples + std::clamp(sx, 0, samples);
                                const int oz = jz * samples + std::clamp(sz, 0, samples);
                                if (occ.blocked(eyeAt(qx, qz, sy), eyeAt(ox, oz, sy), nullptr)) continue;
                            }
                            const size_t i = static_cast<size_t>(qx + lx * (qz + lz * sy));
                            // A target seen from one place counts as seen for the whole cell.
                            for (size_t b = 0; b < bytes; ++b) seenBits[b] |= lattice[i * bytes + b];
                        }
                std::vector<uint8_t> hidden(bytes, 0);
                for (size_t k = 0; k < T; ++k)
                    if (!(seenBits[k / 8] >> (k % 8) & 1)) hidden[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
                (*ref.cells)[static_cast<size_t>(jx + fx * jz)] = RoomSchoolVisibilityData::Cell{hidden};
            }
        for (int iz = 0; iz < d->countZ; ++iz)
            for (int ix = 0; ix < d->countX; ++ix) {
                // Starts with everything hidden and keeps a target only if each fine cell hides
                // it: fine sets 110 and 011 leave 010.
                std::vector<uint8_t> hidden(bytes, 0xff);
                for (int a = 0; a < per; ++a)
                    for (int b = 0; b < per; ++b) {
                        const auto& fine = (*ref.cells)[static_cast<size_t>((ix * per + a) + fx * (iz * per + b))];
                        for (size_t i = 0; i < bytes; ++i) hidden[i] &= (*fine->hidden)[i];
                    }
                // Clears the bits beyond the last target: with 10 targets the last byte keeps its
                // lowest two.
                if (T % 8 && bytes) hidden[bytes - 1] &= static_cast<uint8_t>((1u << (T % 8)) - 1);
                (*d->cells)[static_cast<size_t>(ix + iz * d->countX + L * d->countX * d->countZ)] =
                    RoomSchoolVisibilityData::Cell{hidden};
            }
        // Stored only when finer than the coarse grid, so the list holds either one refinement per
        // layer, in layer order, or none. The move comes last because the coarse loop above still
        // reads ref.
        if (g.refinementStep > 0 && per > 1) d->refinements->push_back(std::move(ref));
    }
    return d;
}

}  // namespace hn::bake
