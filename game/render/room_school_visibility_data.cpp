/*
 * Finds the baked cell for a world position and converts the whole table to and from its byte
 * format. A coarse lookup pairs an X/Z column with a height layer, while a refinement lookup
 * divides each axis by its own step. Writer and Reader visit the same fields in the same order, so
 * a layout change has to be made in both encode and decode. Reader keeps the first error and turns
 * later reads into zeros, so decode can read many fields and check once. The caller's object is
 * replaced only after the last check has passed.
 */
#include "game/render/room_school_visibility_data.h"

#include <cmath>
#include <cstring>

#include "engine/scene/assets.h"
#include "game/render/render_hook.h"

namespace hn {

using render_util::gridFloor;
using render_util::inRange;

// Layers need be neither sorted nor disjoint, so the array order decides. With the default layers
// y = 18.1 lies in 18 to 19.5 (index 2) and in 16.75 to 18.25 (index 9), and gets 2. A NaN y fails
// both comparisons and gives -1.
int RoomSchoolVisibilityData::layerOf(float y) const {
    if (!minY) return -1;
    for (size_t i = 0; i < minY->size(); ++i)
        if ((*minY)[i] <= y && y <= (*minY)[i] + height) return static_cast<int>(i);
    return -1;
}

bool RoomSchoolVisibilityData::geometryValid() const {
    // Infinity passes the > 0 test, so finiteness is asked separately: dividing by an infinite
    // cell size would put every finite position in cell 0.
    return std::isfinite(cellSize) && cellSize > 0 && std::isfinite(origin.x) && std::isfinite(origin.y) &&
           std::isfinite(height);
}

int64_t RoomSchoolVisibilityData::coarseIndex(Vec3 p) const {
    if (!cells || !geometryValid()) return -1;
    const int64_t ix = gridFloor((static_cast<double>(p.x) - origin.x) / cellSize);
    const int64_t iz = gridFloor((static_cast<double>(p.z) - origin.y) / cellSize);
    // Each axis is checked before the index is built, because ix == countX would otherwise land on
    // the first cell of the next row. A count of zero or less rejects every position.
    if (ix < 0 || iz < 0 || ix >= countX || iz >= countZ) return -1;
    const int layer = layerOf(p.y);
    if (layer < 0) return -1;
    // X runs fastest, then Z, then the layer. With countX 10 and countZ 5, ix 2, iz 1 and layer 1
    // give 2 + 1 * 10 + 1 * 10 * 5 = 62.
    const int64_t index = ix + iz * countX + static_cast<int64_t>(layer) * countX * countZ;
    // The counts and the cell list are decoded independently, so a list shorter than the counts
    // promise is caught here.
    return inRange(index, cells->size()) ? index : -1;
}

int64_t RoomSchoolVisibilityData::Refinement::cellIndex(Vec3 p) const {
    // Written as !(step > 0) so that a NaN step is refused along with zero and negative ones.
    if (!cells || !(step.x > 0) || !(step.y > 0) || !(step.z > 0)) return -1;
    const int64_t jx = gridFloor((static_cast<double>(p.x) - origin.x) / step.x);
    const int64_t jy = gridFloor((static_cast<double>(p.y) - origin.y) / step.y);
    const int64_t jz = gridFloor((static_cast<double>(p.z) - origin.z) / step.z);
    if (jx < 0 || jy < 0 || jz < 0 || jx >= dimensions[0] || jy >= dimensions[1] || jz >= dimensions[2]) return -1;
    // The order here is X, then Z, then Y. With dimensions {4, 2, 3}, jx 1, jy 1 and jz 2 give 1 +
    // 4 * (2 + 3 * 1) = 21.
    const int64_t index = jx + int64_t{dimensions[0]} * (jz + int64_t{dimensions[2]} * jy);
    return inRange(index, cells->size()) ? index : -1;
}

// --- the file ---

namespace {

constexpr char kMagic[4] = {'H', 'N', 'V', 'S'};
constexpr uint32_t kVersion = 1;

class Writer {
public:
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u32(uint32_t v) {
        // Shifting puts the low byte first on any host: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void mat(const Mat4& m) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) f32(m.m[c][r]);
    }
    template <class T, class F>
    void array(const std::optional<std::vector<T>>& a, F each) {
        // A missing array takes the single byte 0; an empty one takes five, 1 and a zero count.
        u8(a ? 1 : 0);
        if (!a) return;
        u32(static_cast<uint32_t>(a->size()));
        for (const T& x : *a) each(x);
    }
    void cell(const std::optional<RoomSchoolVisibilityData::Cell>& c) {
        u8(c ? 1 : 0);
        if (c) array(c->hidden, [this](uint8_t b) { u8(b); });
    }
    void cells(const std::optional<std::vector<std::optional<RoomSchoolVisibilityData::Cell>>>& a) {
        array(a, [this](const auto& c) { cell(c); });
    }
};

// A forward-only cursor over bytes it does not own; the span's storage must outlive it. Once error
// is set, no further read moves the cursor.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    std::string error;
    bool ok() const { return error.empty(); }
    size_t left() const { return b_.size() - at_; }

    // Only checks that n bytes remain; the caller advances at_ itself. An earlier error is left in
    // place, so the message names the first point of failure.
    bool take(size_t n, const char* what) {
        if (!ok()) return false;
        if (left() < n) {
            error = std::string("truncated at ") + what + " (byte " + std::to_string(at_) + ")";
            return false;
        }
        return true;
    }
    uint8_t u8(const char* what) {
        if (!take(1, what)) return 0;
        return b_[at_++];
    }
    uint32_t u32(const char* what) {
        if (!take(4, what)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    int32_t i32(const char* what) { return static_cast<int32_t>(u32(what)); }
    float f32(const char* what) {
        uint32_t u = u32(what);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    Mat4 mat(const char* what) {
        Mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m.m[c][r] = f32(what);
        return m;
    }
    /// A present flag and a count no larger than the bytes left allow at `minSize` bytes an element.
    bool arrayHead(const char* what, size_t minSize, bool& present, uint32_t& count) {
        uint8_t flag = u8(what);
        if (!ok()) return false;
        if (flag > 1) return error = std::string(what) + ": bad presence flag " + std::to_string(flag), false;
        present = flag == 1;
        count = 0;
        if (!present) return true;
        count = u32(what);
        if (!ok()) return false;
        // Multiplied in 64 bits so that a huge count cannot wrap to a small product. 1000 matrices
        // at 64 bytes need 64000 bytes; with 63999 left they are refused before array reserves
        // memory.
        if (static_cast<uint64_t>(count) * minSize > left())
            return error = std::string(what) + ": " + std::to_string(count) + " entries do not fit in the " +
                           std::to_string(left()) + " bytes left",
                   false;
        return true;
    }
    template <class T, class F>
    void array(std::optional<std::vector<T>>& out, const char* what, size_t minSize, F each) {
        bool present = false;
        uint32_t count = 0;
        if (!arrayHead(what, minSize, present, count)) return;
        // The reset matters for minY, whose default is a filled list: without it a missing array
        // would decode as the default layers.
        if (!present) return out.reset();
        out.emplace();
        out->reserve(count);
        for (uint32_t i = 0; i < count && ok(); ++i) out->push_back(each());
    }
    // nullopt stands both for an absent cell and for a failed read; ok() tells them apart.
    std::optional<RoomSchoolVisibilityData::Cell> cell() {
        uint8_t flag = u8("cell");
        if (!ok()) return std::nullopt;
        if (flag > 1) {
            error = "cell: bad presence flag " + std::to_string(flag);
            return std::nullopt;
        }
        if (!flag) return std::nullopt;
        RoomSchoolVisibilityData::Cell c;
        array(c.hidden, "cell bits", 1, [this] { return u8("cell bits"); });
        return c;
    }
    void cells(std::optional<std::vector<std::optional<RoomSchoolVisibilityData::Cell>>>& out, const char* what) {
        // The minimum size is 1 because an absent cell is just its flag byte.
        array(out, what, 1, [this] { return cell(); });
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> RoomSchoolVisibilityData::encode() const {
    Writer w;
    for (char c : kMagic) w.u8(static_cast<uint8_t>(c));
    w.u32(kVersion);
    w.f32(origin.x);
    w.f32(origin.y);
    w.i32(countX);
    w.i32(countZ);
    w.f32(cellSize);
    w.array(minY, [&](float v) { w.f32(v); });
    w.f32(height);
    w.array(refinements, [&](const std::optional<Refinement>& r) {
        w.u8(r ? 1 : 0);
        if (!r) return;
        for (float v : {r->origin.x, r->origin.y, r->origin.z, r->step.x, r->step.y, r->step.z}) w.f32(v);
        for (int32_t d : r->dimensions) w.i32(d);
        w.f32(r->maxFieldOfView);
        w.f32(r->maxNearClip);
        w.f32(r->maxAspect);
        w.cells(r->cells);
    });
    w.cells(cells);
    w.array(targetTransforms, [&](const Mat4& m) { w.mat(m); });
    w.array(blockerTransforms, [&](const Mat4& m) { w.mat(m); });
    // bytes is a member of a local, which a plain return would copy, hence the explicit move.
    return std::move(w.bytes);
}

bool RoomSchoolVisibilityData::decode(std::span<const uint8_t> bytes, RoomSchoolVisibilityData& out,
                                      std::string& error) {
    Reader r(bytes);
    RoomSchoolVisibilityData d;
    for (char c : kMagic)
        if (r.u8("magic") != static_cast<uint8_t>(c) && r.ok()) return error = "not a visibility file", false;
    if (!r.ok()) return error = r.error, false;
    uint32_t version = r.u32("version");
    // Checked before the remaining fields, since their layout depends on the version.
    if (r.ok() && version != kVersion) return error = "unsupported version " + std::to_string(version), false;
    d.origin.x = r.f32("origin");
    d.origin.y = r.f32("origin");
    d.countX = r.i32("countX");
    d.countZ = r.i32("countZ");
    d.cellSize = r.f32("cellSize");
    r.array(d.minY, "minY", 4, [&] { return r.f32("minY"); });
    d.height = r.f32("height");
    r.array(d.refinements, "refinements", 1, [&]() -> std::optional<Refinement> {
        uint8_t flag = r.u8("refinement");
        if (!r.ok() || flag == 0) return std::nullopt;
        if (flag > 1) {
            r.error = "refinement: bad presence flag " + std::to_string(flag);
            return std::nullopt;
        }
        Refinement f;
        // Braced initialisation evaluates from left to right, so the three reads follow the file
        // order; ordinary function arguments would not promise that.
        f.origin = {r.f32("refinement"), r.f32("refinement"), r.f32("refinement")};
        f.step = {r.f32("refinement"), r.f32("refinement"), r.f32("refinement")};
        for (int32_t& v : f.dimensions) v = r.i32("refinement");
        f.maxFieldOfView = r.f32("refinement");
        f.maxNearClip = r.f32("refinement");
        f.maxAspect = r.f32("refinement");
        r.cells(f.cells, "refinement cells");
        return f;
    });
    r.cells(d.cells, "cells");
    // 64 is the encoded size of one matrix: 16 floats of 4 bytes.
    r.array(d.targetTransforms, "targetTransforms", 64, [&] { return r.mat("targetTransforms"); });
    r.array(d.blockerTransforms, "blockerTransforms", 64, [&] { return r.mat("blockerTransforms"); });
    if (!r.ok()) return error = r.error, false;
    // Leftover bytes mean the layout was misread or the file has extra content, so they fail the
    // load too.
    if (r.left() != 0) return error = std::to_string(r.left()) + " bytes after the end of the data", false;
    out = std::move(d);
    return true;
}

std::shared_ptr<RoomSchoolVisibilityData> RoomSchoolVisibilityData::load(const std::string& name,
                                                                         std::string& error) {
    std::string bytes;
    if (!Assets::readFile(name, bytes, error)) return nullptr;
    auto d = std::make_shared<RoomSchoolVisibilityData>();
    std::string why;
    if (!decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, *d, why)) {
        // Decode messages carry no file name, so it is put in front here.
        error = name + ": " + why;
        return nullptr;
    }
    return d;
}

}  // namespace hn
