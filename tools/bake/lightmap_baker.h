#pragma once
// The lightmap baker: lays the static renderers' lightmap charts (engine/render/lightmap_uv.h) out in a few
// square atlas pages and fills every texel with the ambient light darkened by ambient occlusion plus the
// direct light of the baked lights (Mixed or Baked), shadowed by ray casts against the renderers' own
// triangles through a bounding volume hierarchy. Every texel is computed on its own from fixed sample
// directions, so the same scene gives the same bytes whatever the thread count.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class Light;
class MeshRenderer;

namespace bake {

struct LightmapOptions {
    float texelsPerMetre = 8;
    int atlasSize = 1024;    ///< texels along each side of a page
    int maxAtlases = 4;      ///< the density drops until the charts fit this many pages
    int aoRays = 24;
    float aoDistance = 1.5f; ///< metres; an occluder further away does not darken
    int threads = 3;
};

struct LightmapEntry {
    const MeshRenderer* renderer = nullptr;
    std::string mesh;  ///< the "lightmap:" mesh the renderer draws with these uvs
    int index = -1;    ///< page; -1: not baked (no mesh)
    Vec4 scaleOffset{1, 1, 0, 0};
    int x = 0, y = 0, width = 0, height = 0;  ///< its rectangle on the page, texels
};

struct LightmapBake {
    int size = 0;                              ///< texels along each side of every page
    std::vector<std::vector<uint8_t>> pages;   ///< RGBA, rows top first
    std::vector<LightmapEntry> entries;        ///< one per target, in order
    float texelsPerMetre = 0;                  ///< the density used
    size_t texels = 0;                         ///< texels computed
};

/// Bakes the targets (renderers with a MeshFilter) lit by `lights` (those with a Mixed or Baked bake type
/// that are active and enabled) and the ambient colour.
LightmapBake bakeLightmaps(const std::vector<const MeshRenderer*>& targets, const std::vector<const Light*>& lights,
                           Color ambient, const LightmapOptions& options);

/// Writes one page as an RGB PNG.
bool writeLightmapPng(const std::string& path, const LightmapBake& bake, size_t page);

}  // namespace bake
}  // namespace hn
