#pragma once
// The school's baked visibility table: a coarse grid of cells in X and Z with vertical layers, finer
// refinement grids, per-cell bit sets of target renderers to hide, and the baked transforms of the targets
// and blockers. Read-only at run time; written by tools/bake/visibility.py.
//
// File (asset name "visibility/<name>.hnvis"), little-endian, version 1:
//   "HNVS", u32 version,
//   f32 origin[2], i32 countX, i32 countZ, f32 cellSize, array<f32> minY, f32 height,
//   array<opt Refinement> refinements, array<opt Cell> cells, array<Mat4> targetTransforms,
//   array<Mat4> blockerTransforms; nothing after.
//   array<T>: u8 present (0: missing, 1: present), then when present u32 count and count elements;
//   opt T: u8 present, then T when present. Cell: array<u8> hidden. Mat4: 16 f32, column by column.
//   Refinement: f32 origin[3], f32 step[3], i32 dimensions[3], f32 maxFieldOfView, f32 maxNearClip,
//   f32 maxAspect, array<opt Cell> cells.
// A count is checked against the bytes left before anything is allocated; missing stays apart from empty.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class RoomSchoolVisibilityData {
public:
    /// A bit set over the reading component's targets: target k is bit (k mod 8) of byte (k div 8).
    struct Cell {
        std::optional<std::vector<uint8_t>> hidden;
        /// Present and at least (targets + 7) / 8 bytes long.
        bool covers(size_t targets) const { return hidden && hidden->size() >= (targets + 7) / 8; }
        /// Bit k (false past the end).
        bool has(size_t k) const { return hidden && k / 8 < hidden->size() && ((*hidden)[k / 8] >> (k % 8)) & 1; }
    };
    struct Refinement {
        Vec3 origin;
        Vec3 step;
        std::array<int32_t, 3> dimensions{0, 0, 0};
        float maxFieldOfView = 70;  ///< degrees
        float maxNearClip = 0.3f;   ///< metres
        float maxAspect = 2.5f;
        std::optional<std::vector<std::optional<Cell>>> cells;
        /// Index into cells of the position, or -1 when the grid is unusable or the position outside.
        int64_t cellIndex(Vec3 p) const;
    };

    Vec2 origin{0, 0};  ///< world X and Z of the grid's minimum corner
    int32_t countX = 0;
    int32_t countZ = 0;
    float cellSize = 6;
    std::optional<std::vector<float>> minY =
        std::vector<float>{6.25f, 7.75f, 18, 19.5f, 9.25f, 10.75f, 12.25f, 13.75f, 15.25f, 16.75f};
    float height = 1.5f;
    std::optional<std::vector<std::optional<Refinement>>> refinements;
    std::optional<std::vector<std::optional<Cell>>> cells;
    std::optional<std::vector<Mat4>> targetTransforms;
    std::optional<std::vector<Mat4>> blockerTransforms;

    /// The first layer, in array order, holding y (both bounds included), or -1.
    int layerOf(float y) const;
    /// Coarse cell index of p, or -1 when outside (also for a grid whose cell size is not finite and
    /// positive or whose origin or height is not finite: see geometryValid).
    int64_t coarseIndex(Vec3 p) const;
    /// Cell size finite and above 0, origin and height finite.
    bool geometryValid() const;

    /// The file bytes (see the top of this file).
    std::vector<uint8_t> encode() const;
    /// Reads the file bytes; false with `error` on anything malformed (truncated, oversized, bad counts).
    static bool decode(std::span<const uint8_t> bytes, RoomSchoolVisibilityData& out, std::string& error);
    /// Asset loader.
    static std::shared_ptr<RoomSchoolVisibilityData> load(const std::string& name, std::string& error);
};

}  // namespace hn
