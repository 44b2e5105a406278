#pragma once
// Mesh reordering for the GPU (meshoptimizer): the same picture from fewer vertex shader runs and a
// vertex buffer read front to back.

namespace hn {

class Mesh;

/// Reorders each submesh's triangles for the post-transform vertex cache, then the vertices in the order the
/// triangles first use them, dropping vertices no triangle uses (every attribute array follows). Submesh
/// ranges, triangle count and bounds stay. Does nothing to an unreadable mesh or one without indices.
void optimizeMeshForDrawing(Mesh& mesh);

}  // namespace hn
