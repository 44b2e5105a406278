#pragma once
// Mesh and texture ids freed since the last frame. Meshes and textures report here when they die; the render
// module hands the list to the backend through RenderFrame::releasedIds so GPU copies go at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hn {

class RenderResources {
public:
    /// Notes that the resource with this id is gone (any thread).
    static void release(uint32_t id);
    /// Appends every id noted since the last call to `out` and forgets them.
    static void drain(std::vector<uint32_t>& out);
    /// Ids waiting to be drained.
    static size_t pendingCount();
};

}  // namespace hn
