#pragma once
// Lightmap uvs made from a mesh: its triangles grouped into charts (connected triangles facing one axis
// direction), each chart projected onto that axis's plane at a given number of lightmap texels per model
// unit along each axis, and the charts packed without overlap into a rectangle of whole texels. Every chart
// keeps a one-texel border of its own, so bilinear sampling inside a chart never reaches another.
//
// Asset name: "lightmap:<tx>,<ty>,<tz>:<mesh name>" is that mesh with such uv2 (vertices split where charts
// meet), texels per unit tx, ty, tz along its model axes. The baker chooses the numbers (the lightmap's
// texel density times the renderer's scale) and the game loads the same mesh, so both agree to the texel.
// "lightmap:<tx>,<ty>,<tz>:<mesh>|<other>" is the mesh <other> (a simplified version of <mesh>, lying on its
// surface) with uvs into <mesh>'s charts: each triangle on the chart that faces its way and lies nearest,
// its corners kept inside that chart, so one lightmap rectangle serves both.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class Mesh;

struct LightmapChart {
    int axis = 0;         ///< 0..5: +X, -X, +Y, -Y, +Z, -Z (the axis's plane holds the projection)
    bool turned = false;  ///< the projection's two axes swapped
    float minU = 0, minV = 0;
    int x = 0, y = 0, w = 0, h = 0;  ///< slot corner and interior size, texels (the interior starts at x + 1)
    Vec3 normal;                     ///< of its first triangle, in texel space
    float offset = 0;                ///< dot(normal, a point of it)
};

struct LightmapUnwrap {
    int width = 0, height = 0;  ///< texels of the packed rectangle
    /// Per output vertex: the source vertex it copies and its lightmap uv in [0, 1] over the rectangle.
    std::vector<uint32_t> sourceVertex;
    std::vector<Vec2> uv2;
    /// Per submesh: its indices into the output vertices.
    std::vector<std::vector<uint32_t>> submeshes;
    std::vector<LightmapChart> charts;
};

/// Unwraps `source` at `texelsPerUnit` (each > 0). Deterministic: the same mesh and numbers give the same
/// result on every run and machine.
LightmapUnwrap unwrapLightmap(const Mesh& source, Vec3 texelsPerUnit);

/// The unwrap of `other` into the charts of `source`'s unwrap `u` (same rectangle).
LightmapUnwrap transferLightmapUnwrap(const Mesh& other, Vec3 texelsPerUnit, const LightmapUnwrap& u);

/// `source` with its vertices split and uv2 set as `unwrap` says (`unwrap` made from `source`).
std::shared_ptr<Mesh> applyLightmapUnwrap(const Mesh& source, const LightmapUnwrap& unwrap);

/// "lightmap:<tx>,<ty>,<tz>:<source>", the numbers rounded to hundredths (as parsed back).
std::string lightmapMeshName(const std::string& source, Vec3 texelsPerUnit);
/// Splits such a name; false (nothing set) for any other name or numbers that are not finite and positive.
/// `source` is everything after the numbers ("<mesh>" or "<mesh>|<other>").
bool parseLightmapMeshName(const std::string& name, std::string& source, Vec3& texelsPerUnit);

/// Asset loader part: the mesh of a "lightmap:" name (its source through the asset cache), or null with
/// `err` set.
std::shared_ptr<Mesh> loadLightmapMesh(const std::string& name, std::string& err);

}  // namespace hn
