// The baked visibility table: grid floors, coarse and refinement cells, bit sets, and the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "game/render/render_hook.h"
#include "game/render/room_school_visibility_data.h"

namespace hn::test {
namespace {

using Data = RoomSchoolVisibilityData;
// These tests turn positions into table indices, read bits from the cells, and send whole tables
// through encode() and decode(). Grid lookups answer -1 for anything outside the table or for
// unusable geometry, so callers can test a single value. A table entry can be missing, present
// without bits, or present with an empty bit set, and the file tests require those states to
// survive a round trip. grid3x3() supplies the common base table, and sample() extends it with one
// example of each state.
constexpr float kInf = std::numeric_limits<float>::infinity();

// This is a floor and not a truncation, so -0.5 gives -1. NaN gives 0, both infinities give the
// lowest int32, and finite values beyond the range clamp to the nearer end, as 3e9 does to the
// maximum.
TEST(VisibilityGrid, FloorHelperKeepsEveryNonFiniteOrHugeValueOutside) {
    struct Case {
        double v;
        int32_t expect;
    } cases[] = {{2.999, 2},
                 {-0.5, -1},
                 {0, 0},
                 {std::nan(""), 0},
                 {kInf, std::numeric_limits<int32_t>::min()},
                 {-kInf, std::numeric_limits<int32_t>::min()},
                 {3e9, std::numeric_limits<int32_t>::max()},
                 {-3e9, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) EXPECT_EQ(render_util::gridFloor(c.v), c.expect) << c.v;
}

Data grid3x3() {
    Data d;
    d.origin = {10, 20};
    d.countX = 3;
    d.countZ = 3;
    // Room for ten layers of nine columns, with every entry still missing. With the default cell
    // size of 6 the grid spans x 10 to 28 and z 20 to 38.
    d.cells.emplace(3 * 3 * 10);
    return d;
}

TEST(VisibilityGrid, CoarseCellsAndLayers) {
    Data d = grid3x3();
    // (15.9 - 10) / 6 floors to 0 and (26.5 - 20) / 6 to 1, so the index is 0 + 3 * 1 = 3.
    EXPECT_EQ(d.coarseIndex({15.9f, 7, 26.5f}), 3);  // ix 0, iz 1, layer 0
    EXPECT_EQ(d.coarseIndex({10 + 3 * 6, 7, 21}), -1);  // the far edge is outside
    EXPECT_EQ(d.coarseIndex({11, 5, 21}), -1);        // no layer holds 5
    EXPECT_EQ(d.layerOf(21), 3);
    EXPECT_EQ(d.layerOf(7.75f), 0);  // shared boundary: the first listed wins
    EXPECT_EQ(d.layerOf(18.1f), 2);
    // Each layer takes 3 * 3 = 9 entries, so the first column of layer 3 has index 27.
    EXPECT_EQ(d.coarseIndex({11, 21, 21}), 3 * 9);
    EXPECT_EQ(d.coarseIndex({std::nanf(""), 7, 21}), 0);  // NaN floors to 0: the first column
    // Infinity floors to the lowest int32, which is negative and therefore outside, unlike NaN
    // above.
    EXPECT_EQ(d.coarseIndex({kInf, 7, 21}), -1);
    // Past the end of cells.
    d.cells->resize(5);
    // Entries 0 to 4 remain. z = 27 still finds index 3, while z = 33 falls in row 2 and would
    // need index 6.
    EXPECT_EQ(d.coarseIndex({11, 7, 27}), 3);
    EXPECT_EQ(d.coarseIndex({11, 7, 33}), -1);
    // Bad geometry never yields a cell.
    for (auto bad : {std::nanf(""), 0.0f, -6.0f, kInf}) {
        Data g = grid3x3();
        g.cellSize = bad;
        EXPECT_FALSE(g.geometryValid());
        // The same position gave index 3 with valid geometry, so only the cell size can cause the
        // -1.
        EXPECT_EQ(g.coarseIndex({15.9f, 7, 26.5f}), -1);
    }
    Data g = grid3x3();
    g.height = kInf;
    EXPECT_FALSE(g.geometryValid());
    g = grid3x3();
    g.origin.x = std::nanf("");
    EXPECT_FALSE(g.geometryValid());
}

TEST(VisibilityGrid, RefinementCellsEachGetTheirOwnIndex) {
    Data::Refinement r;
    r.origin = {1, 2, 3};
    r.step = {0.5f, 1, 2};
    r.dimensions = {2, 3, 4};
    r.cells.emplace(24);
    std::set<int64_t> seen;
    for (int jx = 0; jx < 2; ++jx)
        for (int jy = 0; jy < 3; ++jy)
            for (int jz = 0; jz < 4; ++jz) {
                // Points lie at cell centres, away from rounding at the edges. For jx 1, jy 2, jz
                // 3 the point is (1.75, 4.5, 10) and the index 1 + 2 * (3 + 4 * 2) = 23, the last
                // cell. x runs fastest, then z, then y.
                Vec3 p{1 + (jx + 0.5f) * 0.5f, 2 + (jy + 0.5f), 3 + (jz + 0.5f) * 2};
                int64_t i = r.cellIndex(p);
                EXPECT_EQ(i, jx + 2 * (jz + 4 * jy));
                seen.insert(i);
            }
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_EQ(r.cellIndex({0.9f, 2.5f, 3.5f}), -1);
    // (2.1 - 1) / 0.5 floors to 2, one past the last x index.
    EXPECT_EQ(r.cellIndex({2.1f, 2.5f, 3.5f}), -1);
    r.step = {0.5f, 0, 0.5f};
    EXPECT_EQ(r.cellIndex({1.1f, 2.5f, 3.5f}), -1);  // never used
}

TEST(VisibilityGrid, BitSetsCoverTargetsLeastSignificantBitFirst) {
    Data::Cell c;
    // Two bytes hold bits for targets 0 to 15. covers() takes a number of targets, so 16 fits and
    // 17 does not. The value 4 sets bit 2 of the second byte, which is target 8 + 2 = 10.
    c.hidden = std::vector<uint8_t>{0, 4};
    EXPECT_FALSE(c.covers(17));
    EXPECT_TRUE(c.covers(16));
    EXPECT_TRUE(c.has(10));
    EXPECT_FALSE(c.has(9));
    EXPECT_FALSE(c.has(100));
    Data::Cell missing;
    // A missing bit set does not cover even zero targets, which keeps it apart from an empty one.
    EXPECT_FALSE(missing.covers(0));
}

Data sample() {
    Data d = grid3x3();
    d.cells->at(0) = Data::Cell{std::vector<uint8_t>{0xff, 0x01}};
    d.cells->at(1) = Data::Cell{std::vector<uint8_t>{}};  // empty, not missing
    d.cells->at(2) = Data::Cell{};                         // a record whose bits are missing
    Data::Refinement r;
    r.step = {1, 1, 1};
    r.dimensions = {1, 1, 1};
    r.maxFieldOfView = 60;
    r.cells.emplace(1, Data::Cell{std::vector<uint8_t>{3}});
    d.refinements.emplace();
    d.refinements->push_back(r);
    d.refinements->push_back(std::nullopt);
    d.targetTransforms.emplace(2, Mat4::trs({1, 2, 3}, {}, {1, 1, 1}));
    // Present but with no entries, to be told apart from a missing list after decoding.
    d.blockerTransforms.emplace();
    return d;
}

TEST(VisibilityFile, RoundTripsKeepingMissingApartFromEmpty) {
    Data d = sample();
    std::vector<uint8_t> bytes = d.encode();
    Data back;
    std::string error;
    ASSERT_TRUE(Data::decode(bytes, back, error)) << error;
    // Encoding the decoded table again and comparing bytes also covers encoded fields that have no
    // check of their own below.
    EXPECT_EQ(back.encode(), bytes);
    EXPECT_TRUE(back.cells->at(1)->hidden && back.cells->at(1)->hidden->empty());
    EXPECT_FALSE(back.cells->at(2)->hidden);
    EXPECT_FALSE(back.cells->at(3));
    EXPECT_TRUE(back.blockerTransforms && back.blockerTransforms->empty());
    EXPECT_FALSE(back.refinements->at(1));
    EXPECT_EQ(back.refinements->at(0)->maxFieldOfView, 60);
    EXPECT_EQ(back.targetTransforms->at(1).m[3][2], 3);
}

TEST(VisibilityFile, RefusesTruncatedOversizedAndInflatedData) {
    std::vector<uint8_t> bytes = sample().encode();
    Data out;
    std::string error;
    // Every proper prefix must be refused, including the empty one.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(Data::decode(cut, out, error)) << n;
    }
    std::vector<uint8_t> extra = bytes;
    extra.push_back(0);
    EXPECT_FALSE(Data::decode(extra, out, error));
    EXPECT_NE(error.find("after the end"), std::string::npos);
    // A count far beyond the bytes left is refused before anything is allocated.
    Data d;
    // With minY missing, only its presence byte is written and no count follows, so the lines
    // below can forge both. Index 28 depends on the size of everything encoded before minY and
    // must move if that layout changes.
    d.minY.reset();
    std::vector<uint8_t> b = d.encode();
    b[28] = 1;  // minY present ...
    b.insert(b.begin() + 29, {0xff, 0xff, 0xff, 0x7f});  // ... with 2^31 - 1 entries
    EXPECT_FALSE(Data::decode(b, out, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    std::vector<uint8_t> wrong = bytes;
    wrong[4] = 2;  // version
    EXPECT_FALSE(Data::decode(wrong, out, error));
}

}  // namespace
}  // namespace hn::test
