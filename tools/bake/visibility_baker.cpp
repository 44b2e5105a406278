#include "tools/bake/visibility_baker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/render/room_fixed_camera_visibility.h"
#include "game/render/room_school_visibility.h"

namespace hn::bake {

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

Occluders::Occluders(std::vector<Box> boxes, float cell) : boxes_(std::move(boxes)), cell_(cell) {
    if (boxes_.empty()) return;
    Vec3 lo = boxes_[0].worldLo, hi = boxes_[0].worldHi;
    for (const Box& b : boxes_) {
        lo = vmin(lo, b.worldLo);
        hi = vmax(hi, b.worldHi);
    }
    origin_ = {lo.x, lo.z};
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
    float t0 = 0, t1 = 1;
    const float o[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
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

bool Occluders::blocked(Vec3 a, Vec3 b, const Renderer* ignore) const {
    if (boxes_.empty()) return false;
    ++serial_;
    // Walk the grid cells the segment crosses (in X and Z), sampled at a quarter cell.
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (cell_ * 0.25f))));
    int lastCell = -1;
    for (int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(steps);
        float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
        int cx = static_cast<int>(std::floor((x - origin_.x) / cell_));
        int cz = static_cast<int>(std::floor((z - origin_.y) / cell_));
        if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) continue;
        int c = cz * nx_ + cx;
        // The 3x3 block around the cell, so a crossing between samples is never missed.
        if (c == lastCell) continue;
        lastCell = c;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int ux = cx + dx, uz = cz + dz;
                if (ux < 0 || uz < 0 || ux >= nx_ || uz >= nz_) continue;
                for (uint32_t i : cells_[static_cast<size_t>(uz) * nx_ + ux]) {
                    if (stamp_[i] == serial_) continue;
                    stamp_[i] = serial_;
                    const Box& box = boxes_[i];
                    if (box.renderer == ignore) continue;
                    Vec3 wlo = vmin(a, b), whi = vmax(a, b);
                    if (whi.x < box.worldLo.x || wlo.x > box.worldHi.x || whi.y < box.worldLo.y ||
                        wlo.y > box.worldHi.y || whi.z < box.worldLo.z || wlo.z > box.worldHi.z)
                        continue;
                    if (segmentHitsBox(box.toLocal.transformPoint(a), box.toLocal.transformPoint(b), box.lo, box.hi))
                        return true;
                }
            }
    }
    return false;
}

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
    std::vector<Vec3> out;
    out.reserve(27);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                Vec3 e = local.extents * 0.98f;
                Vec3 p = local.center + Vec3{e.x * static_cast<float>(i), e.y * static_cast<float>(j),
                                             e.z * static_cast<float>(k)};
                out.push_back(m.transformPoint(p));
            }
    return out;
}

bool seen(const Occluders& occ, Vec3 eye, const std::vector<Vec3>& points, const Renderer* target) {
    for (const Vec3& p : points)
        if (!occ.blocked(eye, p, target)) return true;
    return false;
}

void bakeFixedViews(RoomFixedCameraVisibility& c) {
    std::vector<Box> boxes;
    for (auto& b : c.blockers)
        if (Renderer* r = b.renderer.get()) {
            b.bakedTransform = r->transform().localToWorldMatrix();
            boxes.push_back(boxOf(*r));
        }
    Occluders occ(std::move(boxes));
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

std::shared_ptr<RoomSchoolVisibilityData> bakeSchool(const RoomSchoolVisibility& c, const SchoolGrid& g) {
    auto d = std::make_shared<RoomSchoolVisibilityData>();
    d->cellSize = g.cellSize;
    d->minY = g.minY;
    d->height = g.height;
    std::vector<Box> boxes;
    d->blockerTransforms.emplace();
    for (const auto& b : c.blockers) {
        const MeshRenderer* r = b.get();
        d->blockerTransforms->push_back(r ? r->transform().localToWorldMatrix() : Mat4{});
        if (r) boxes.push_back(boxOf(*r));
    }
    const size_t T = c.targets.size();
    d->targetTransforms.emplace();
    std::vector<std::vector<Vec3>> points(T);
    bool any = false;
    Vec3 lo{}, hi{};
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
    for (const Box& b : boxes) grow(Bounds::fromMinMax(b.worldLo, b.worldHi));
    Occluders occ(std::move(boxes));
    if (!any) {
        d->cells.emplace();
        return d;
    }
    // Whole refinement cells per coarse cell, so a coarse set is the meet of its refinement sets.
    const float step = g.refinementStep > 0 ? g.refinementStep : g.cellSize;
    const int per = std::max(1, static_cast<int>(std::lround(g.cellSize / step)));
    d->origin = {std::floor(lo.x - g.margin), std::floor(lo.z - g.margin)};
    d->countX = std::max(1, static_cast<int>(std::ceil((hi.x + g.margin - d->origin.x) / g.cellSize)));
    d->countZ = std::max(1, static_cast<int>(std::ceil((hi.z + g.margin - d->origin.y) / g.cellSize)));
    const int layers = static_cast<int>(g.minY.size());
    const int fx = d->countX * per, fz = d->countZ * per;
    const size_t bytes = (T + 7) / 8;
    const int samples = std::max(1, static_cast<int>(std::lround(step / g.sampleSpacing)));
    const int ySamples = std::max(1, static_cast<int>(std::lround(g.height / g.sampleSpacing)));

    // Visibility from each lattice point of one layer: what some camera place sees.
    auto seenFrom = [&](Vec3 eye, std::vector<uint8_t>& seenBits) {
        if (occ.inside(eye)) return;  // no camera stands inside a wall
        for (size_t k = 0; k < T; ++k) {
            if (seenBits[k / 8] >> (k % 8) & 1) continue;
            const MeshRenderer* r = c.targets[k].get();
            if (!r || seen(occ, eye, points[k], r)) seenBits[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
        }
    };
    d->cells.emplace(static_cast<size_t>(d->countX) * d->countZ * layers);
    d->refinements.emplace();
    for (int L = 0; L < layers; ++L) {
        RoomSchoolVisibilityData::Refinement ref;
        ref.origin = {d->origin.x, g.minY[static_cast<size_t>(L)], d->origin.y};
        ref.step = {step, g.height, step};
        ref.dimensions = {fx, 1, fz};
        ref.cells.emplace(static_cast<size_t>(fx) * fz);
        for (int jz = 0; jz < fz; ++jz)
            for (int jx = 0; jx < fx; ++jx) {
                std::vector<uint8_t> seenBits(bytes, 0);
                for (int sz = 0; sz <= samples; ++sz)
                    for (int sx = 0; sx <= samples; ++sx)
                        for (int sy = 0; sy <= ySamples; ++sy) {
                            Vec3 eye{ref.origin.x + step * (static_cast<float>(jx) + static_cast<float>(sx) / samples),
                                     ref.origin.y + g.height * static_cast<float>(sy) / ySamples,
                                     ref.origin.z + step * (static_cast<float>(jz) + static_cast<float>(sz) / samples)};
                            seenFrom(eye, seenBits);
                        }
                std::vector<uint8_t> hidden(bytes, 0);
                for (size_t k = 0; k < T; ++k)
                    if (!(seenBits[k / 8] >> (k % 8) & 1)) hidden[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
                (*ref.cells)[static_cast<size_t>(jx + fx * jz)] = RoomSchoolVisibilityData::Cell{hidden};
            }
        for (int iz = 0; iz < d->countZ; ++iz)
            for (int ix = 0; ix < d->countX; ++ix) {
                std::vector<uint8_t> hidden(bytes, 0xff);
                for (int a = 0; a < per; ++a)
                    for (int b = 0; b < per; ++b) {
                        const auto& fine = (*ref.cells)[static_cast<size_t>((ix * per + a) + fx * (iz * per + b))];
                        for (size_t i = 0; i < bytes; ++i) hidden[i] &= (*fine->hidden)[i];
                    }
                if (T % 8 && bytes) hidden[bytes - 1] &= static_cast<uint8_t>((1u << (T % 8)) - 1);
                (*d->cells)[static_cast<size_t>(ix + iz * d->countX + L * d->countX * d->countZ)] =
                    RoomSchoolVisibilityData::Cell{hidden};
            }
        if (g.refinementStep > 0 && per > 1) d->refinements->push_back(std::move(ref));
    }
    return d;
}

}  // namespace hn::bake
