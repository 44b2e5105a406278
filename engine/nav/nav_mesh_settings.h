#pragma once
// Parameters of a navmesh bake: the agent the mesh is cut for and the voxel size Recast works at.

namespace hn {

/// How a navmesh is baked. Every agent on the mesh shares its clearance (radius and height).
struct NavMeshSettings {
    float agentRadius = 0.5f;  ///< m, walkable area is shrunk by this much away from walls and edges
    float agentHeight = 2.0f;  ///< m, minimum free space above a walkable surface
    float maxClimb = 0.4f;     ///< m, highest step an agent walks up or down
    float maxSlope = 45.0f;    ///< degrees from horizontal, steeper surfaces are not walkable
    float cellSize = 0.2f;     ///< m, horizontal voxel size
    float cellHeight = 0.2f;   ///< m, vertical voxel size
};

}  // namespace hn
