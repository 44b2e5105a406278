#pragma once
// The visibility baker: decides, by casting segments against blocker boxes, which renderers cannot be seen
// from a point, a fixed camera place or anywhere in a cell of the school's grid. Blockers are the oriented
// boxes of their renderers' local bounds; a renderer counts as seen from a point when a segment from there to
// its centre or any of the points spread about a metre apart over its box (3 to 7 along each edge, pulled 2 %
// towards the centre) passes no other blocker.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class MeshRenderer;
class Renderer;
class RoomFixedCameraVisibility;
class RoomSchoolVisibility;
class RoomSchoolVisibilityData;

namespace bake {

struct Box {
    const Renderer* renderer = nullptr;
    Mat4 toLocal;        // world to the box's model space
    Vec3 lo, hi;         // model-space bounds
    Vec3 worldLo, worldHi;
};

Box boxOf(const Renderer& r);

/// Blockers in a uniform grid over X and Z for quick segment walks.
class Occluders {
public:
    explicit Occluders(std::vector<Box> boxes, float cell = 1.0f);
    /// A segment from a to b passes through some box other than `ignore`'s.
    bool blocked(Vec3 a, Vec3 b, const Renderer* ignore) const;
    /// p lies inside some box.
    bool inside(Vec3 p) const;
    size_t size() const { return boxes_.size(); }

private:
    std::vector<Box> boxes_;
    float cell_;
    Vec2 origin_;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<uint32_t>> cells_;
    mutable std::vector<uint32_t> stamp_;
    mutable uint32_t serial_ = 0;
};

/// The sample points of a renderer's box, in world space.
std::vector<Vec3> samplePoints(const Renderer& r);

/// Whether any of `points` (of `target`) can be seen from `eye`.
bool seen(const Occluders& occ, Vec3 eye, const std::vector<Vec3>& points, const Renderer* target);

/// Fills the component's hidden indices from each view's baked place, and the baked transforms of its
/// visuals and blockers from where they stand now.
void bakeFixedViews(RoomFixedCameraVisibility& c);

struct SchoolGrid {
    float cellSize = 6;
    float refinementStep = 2;       ///< metres; refinements of this step are made over the grid (0: none)
    float sampleSpacing = 1;        ///< camera places tried along each axis, metres
    std::vector<float> minY{0.75f};
    float height = 1.5f;
    float margin = 1;               ///< the grid reaches this far past the targets and blockers
    int threads = 3;
};

/// Bakes the component's table: grid over its targets and blockers, per cell the targets no camera place in
/// the cell can see (the coarse sets are what no place of any of their refinement cells sees).
std::shared_ptr<RoomSchoolVisibilityData> bakeSchool(const RoomSchoolVisibility& c, const SchoolGrid& g);

}  // namespace bake
}  // namespace hn
