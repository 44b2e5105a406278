#pragma once
// Draws the school's static props, grouped ahead of time into chunks of one material and one lightmap, as
// one combined mesh per chunk when a camera sees every prop of it and they are all near (or all far), and
// swaps single far props for their lighter distant visual otherwise. Combined meshes are built lazily, one a
// frame after a camera asked, and kept within a byte budget (least recently used first out); distant
// visuals are made once per chunk. Every change is undone after each camera.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/reflect.h"
#include "game/render/render_hook.h"
#include "game/render/room_school_visibility.h"

namespace hn {

class RoomSchoolRenderChunks : public Component {
public:
    struct Source {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> nearMesh;
        std::shared_ptr<Mesh> farMesh;  ///< the same mesh as nearMesh when the prop has no distant one
        Mat4 matrix;                    ///< the renderer's local-to-world matrix when the chunk was set up
        Vec4 lightmapST{1, 1, 0, 0};
        // run time
        Ref<MeshRenderer> distantRenderer;
        bool eligible = false;
        bool useFar = false;
        static void reflect(Record<Source>& r) {
            r.field("renderer", &Source::renderer)
                .field("nearMesh", &Source::nearMesh)
                .field("farMesh", &Source::farMesh)
                .field("matrix", &Source::matrix)
                .field("lightmapST", &Source::lightmapST);
        }
    };
    struct Chunk {
        std::vector<Source> sources;
        std::shared_ptr<MaterialAsset> material;
        int32_t lightmapIndex = -1;
        // run time
        Ref<MeshRenderer> nearRenderer, farRenderer;
        std::shared_ptr<Mesh> nearCombined, farCombined;
        bool ready = false;
        bool requestFar = false;
        int32_t requestedAt = -100;
        int32_t nearUsedAt = -100;
        int32_t farUsedAt = -100;
        int32_t retryAfter = 0;
        int64_t nearBytes = 0;
        int64_t farBytes = 0;
        static void reflect(Record<Chunk>& r) {
            r.field("sources", &Chunk::sources)
                .field("material", &Chunk::material)
                .field("lightmapIndex", &Chunk::lightmapIndex);
        }
    };

    Ref<RoomSchoolVisibility> visibility;
    std::vector<Chunk> chunks;
    float nearDistance = 16;     ///< metres
    int32_t cacheMegabytes = 8;  ///< budget of the combined-mesh cache, MiB

    // --- read-only statistics ---
    int32_t LastCombinedSources = 0;
    int32_t LastDrawnChunks = 0;
    int32_t LastIndividualFarSources = 0;
    int32_t ReadyChunks = 0;
    int64_t CachedMeshBytes = 0;
    double PreparationMilliseconds = 0;

    const std::vector<Ref<MeshRenderer>>& suppressed() const { return suppressed_; }
    const std::vector<Ref<MeshRenderer>>& drawn() const { return drawn_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Prepares up to two chunks, then builds at most one requested combined mesh.
    void update() override;

    void Begin(Camera& camera) { Apply(&camera); }
    void End(Camera&) { Restore(); }
    void Apply(Camera* camera);
    void Restore();
    bool Visible(const Source& source, const Chunk& chunk) const;
    static bool SameMatrix(const Mat4& a, const Mat4& b) { return render_util::sameMatrix(a, b); }

    // --- the cache ---
    /// Evicts least recently used combined meshes (none used in the last 3 frames) until `requested` bytes
    /// fit the budget; false when they cannot.
    bool MakeSpace(int64_t requested);
    /// The chunk's combined mesh of one kind, or null with `error` set.
    std::shared_ptr<Mesh> Combine(const Chunk& chunk, bool far, std::string& error);
    /// A visual for a combined mesh (individual null) or a distant visual of one source; null with `error`.
    MeshRenderer* Visual(const Chunk& chunk, const std::shared_ptr<Mesh>& mesh, const Source* individual,
                         std::string& error);
    void ReleaseCached(Chunk& chunk, bool far);
    /// Sum over the sources of vertices x 96 + submesh 0 indices x 4 of the kind's meshes.
    static int64_t ProjectedBytes(const Chunk& chunk, bool far);
    int64_t budgetBytes() const { return int64_t{cacheMegabytes} * 1048576; }
    /// The highest CachedMeshBytes seen (for benchmarks).
    int64_t peakCachedBytes() const { return peakBytes_; }

    static void reflect(Reflect<RoomSchoolRenderChunks>& r);

private:
    void Suppress(const Ref<MeshRenderer>& r);
    void Show(const Ref<MeshRenderer>& r);
    void prepare();
    void build();

    std::vector<Ref<MeshRenderer>> suppressed_;
    std::vector<Ref<MeshRenderer>> drawn_;
    std::array<Plane, 6> planes_{};
    int64_t peakBytes_ = 0;
    CameraHook hook_;
};

}  // namespace hn
