#pragma once
// The neutral description of one rendered frame: what the render model and the UI canvas produce each
// frame and what a backend (GL window, or nothing at all headless) draws. Plain data, no GL.
//
// Ownership: a frame points at meshes and textures owned elsewhere (components, assets, the font). The
// pointers only need to live until the backend has drawn the frame. Backends cache GPU copies by the
// resource's id and re-upload when its version changes, so bump the version after editing the arrays.
// The producer clears and refills the vectors every frame (RenderFrame::clear keeps their capacity).
//
// Conventions: world space is right-handed, Y up (engine/core/math.h). Triangles whose corners run
// counter-clockwise when seen from outside are front faces. Texture rows are stored top row first and
// uv (0, 0) is the top-left texel; render targets follow the same rule when sampled.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace hn {

/// Identity of a GPU-cached resource. A fresh id is drawn on construction and on copy (a copy is a new
/// resource); a move hands the id over and gives the source a fresh one, so no two live objects share one.
class RenderId {
public:
    RenderId() : value_(next()) {}
    RenderId(const RenderId&) : value_(next()) {}
    RenderId(RenderId&& o) noexcept : value_(o.value_) { o.value_ = next(); }
    RenderId& operator=(const RenderId&) {
        value_ = next();  // new contents: a new resource to any cache
        return *this;
    }
    RenderId& operator=(RenderId&& o) noexcept {
        if (this != &o) {
            value_ = o.value_;
            o.value_ = next();
        }
        return *this;
    }
    /// Never 0 (0 means "none" wherever an id is stored).
    uint32_t value() const { return value_; }
    operator uint32_t() const { return value_; }

private:
    static uint32_t next() {
        static std::atomic<uint32_t> counter{0};
        return ++counter;
    }
    uint32_t value_;
};

/// Most bones one skinned draw may carry to the GPU; meshes with more are skinned on the CPU.
constexpr uint32_t kMaxGpuBones = 128;

/// Up to four bones moving one vertex. Weights sum to 1; unused slots have weight 0.
struct BoneWeight {
    uint16_t boneIndex[4] = {0, 0, 0, 0};  ///< into the renderer's bone list
    float weight[4] = {0, 0, 0, 0};
};

/// Triangle mesh in CPU arrays. normals, uvs, colors and boneWeights are either empty or as long as
/// positions.
struct MeshData {
    RenderId id;
    std::vector<Vec3> positions;          ///< model space, metres
    std::vector<Vec3> normals;            ///< unit length; empty: lit as if facing every light
    std::vector<Vec2> uvs;                ///< empty: (0, 0)
    std::vector<Vec2> uv2;                ///< lightmap uvs; empty: the uvs stand in
    std::vector<Color> colors;            ///< per-vertex tint; empty: white
    std::vector<Vec3> uv3;  ///< texture channel 3 (a 3-vector per vertex, e.g. smoothed normals); may be empty
    std::vector<uint32_t> indices;        ///< three per triangle; empty: positions are consecutive triangles
    std::vector<BoneWeight> boneWeights;  ///< skinned meshes only
    uint32_t version = 1;                 ///< bump after editing so backends re-upload
    /// Marks the arrays as changed.
    void touch() { ++version; }
};

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

/// RGBA8 image, rows top first. A texture with no pixels whose id is a camera pass's target is that
/// render target; without one it samples as white.
struct TextureData {
    RenderId id;
    int width = 0;                ///< pixels
    int height = 0;               ///< pixels
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes, RGBA
    uint32_t version = 1;         ///< bump after editing so backends re-upload
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;  ///< build a mip chain on upload (linear filter only)
    /// Marks the pixels as changed.
    void touch() { ++version; }
};

/// The passes of an outlined object's highlight (materials "Outline/Mask" and "Outline/Fill").
enum class OutlinePass : uint8_t {
    None,
    Mask,  ///< marks the object's pixels (stencil), drawing no colour, so the fill leaves the object itself
    Fill,  ///< the mesh pushed out along its smoothed normals (MeshData::uv3), unlit, outside the mask
};

/// How one draw is shaded.
struct DrawMaterial {
    /// Multiplies the texture and vertex colour; its alpha counts when transparent.
    Color baseColor = Color::white();
    const TextureData* texture = nullptr;  ///< null: white
    Vec2 uvScale{1, 1};                    ///< tiling applied to mesh uvs
    Vec2 uvOffset{0, 0};
    Color emission = Color::black();  ///< added after lighting (rgb; pre-multiplied by its intensity)
    bool transparent = false;         ///< alpha blended, drawn after opaque items, back to front
    bool unlit = false;               ///< ignores lights and ambient
    bool doubleSided = false;         ///< no back-face culling; back faces lit from their side
    OutlinePass outline = OutlinePass::None;
    float outlineWidth = 0;  ///< metres the Fill hull is pushed out
};

/// One mesh (or a range of its indices) drawn with one material.
struct DrawItem {
    const MeshData* mesh = nullptr;
    Mat4 model;  ///< model to world
    DrawMaterial material;
    uint32_t firstIndex = 0;  ///< submesh range start, in indices
    uint32_t indexCount = 0;  ///< 0: to the end of the mesh
    /// Skinned draws: this many matrices of the pass's `bones` from `firstBone`, per bone mesh space to
    /// model space (linear-blend skinning with the mesh's bone weights); 0 for rigid draws.
    uint32_t firstBone = 0;
    uint32_t boneCount = 0;  ///< at most kMaxGpuBones
    /// Skinned draws: model-space box around the posed mesh (light reach, sorting).
    Vec3 skinCenter, skinExtents;
    /// Baked light in place of the ambient term (rigid draws): sampled at the mesh's uv2 (else uvs) times
    /// lightmapScaleOffset.xy plus .zw. Null: none.
    const TextureData* lightmap = nullptr;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};
    /// Instanced draws: one copy of the mesh for each of this many matrices of the pass's `instances` from
    /// `firstInstance` (each model to world; `model` is unused), drawn as one call. 0: a single draw.
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

enum class LightType { Directional, Point, Spot };

struct LightItem {
    LightType type = LightType::Point;
    Vec3 position;            ///< world, metres (point, spot)
    Vec3 direction{0, 0, 1};  ///< world, the way the light travels (directional, spot)
    Color color = Color::white();
    float intensity = 1;   ///< multiplies color
    float range = 10;      ///< metres; light fades to zero there (point, spot)
    float spotAngle = 30;  ///< full cone angle, degrees (spot)
    bool baked = false;    ///< already in the lightmaps: draws that sample one leave it out
};

enum class ClearMode {
    Skybox,     ///< no sky is drawn: clears to the background colour like Color
    Color,      ///< colour and depth
    DepthOnly,  ///< depth only: draws over what earlier passes left
    Nothing,
};

/// One camera's view of the scene.
struct CameraPass {
    Mat4 view;  ///< world to camera (camera looks down its -Z in GL terms)
    Mat4 projection;
    Vec3 cameraPosition;        ///< world, metres (fog distance, transparent sorting)
    Rect viewport{0, 0, 1, 1};  ///< normalized to the target, origin bottom-left
    ClearMode clear = ClearMode::Skybox;
    Color background = Color::black();
    bool fog = false;
    Color fogColor = Color::black();
    float fogDensity = 0.01f;  ///< per metre: visibility = exp(-density * distance)
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    uint32_t targetTextureId = 0;  ///< 0: the screen; else the TextureData id this pass renders into
    int targetWidth = 0;           ///< pixels, with a target texture
    int targetHeight = 0;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;  ///< the backend uses up to 8 per pass
    std::vector<Mat4> bones;        ///< skinning matrices of the pass's skinned items
    std::vector<Mat4> instances;    ///< model matrices of the pass's instanced items
};

/// A screen-space UI vertex.
struct UiVertex {
    Vec2 position;  ///< pixels, origin top-left, y down
    Vec2 uv;
    Color color = Color::white();
};

/// A run of UI triangles sharing one texture and clip rect.
struct UiBatch {
    const TextureData* texture = nullptr;  ///< null: white (solid colour quads)
    uint32_t firstIndex = 0;               ///< into RenderFrame::uiIndices
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;  ///< added to each index
    bool scissor = false;
    Rect scissorRect;  ///< pixels, origin top-left, y down
};

/// Everything a backend draws for one frame: camera passes in order (already sorted by depth), then the
/// UI over the screen in batch order.
struct RenderFrame {
    int screenWidth = 0;   ///< pixels
    int screenHeight = 0;  ///< pixels
    /// Camera passes that draw on the screen draw at this fraction of its size, then are scaled up under
    /// the UI (which stays sharp). 1: full size.
    float resolutionScale = 1;
    /// False: scene textures are sampled from their full-size level only (no mip levels).
    bool textureMipmaps = true;
    std::vector<CameraPass> passes;
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> uiIndices;
    std::vector<UiBatch> uiBatches;
    /// Ids of meshes and textures freed since the last frame; backends drop their copies at once
    /// (anything not drawn for a while is dropped anyway).
    std::vector<uint32_t> releasedIds;

    /// Appends a pass with default settings, reusing item and light storage of earlier frames.
    CameraPass& addPass() {
        CameraPass& p = passes.emplace_back();
        if (!spareItems_.empty()) {
            p.items = std::move(spareItems_.back());
            spareItems_.pop_back();
        }
        if (!spareLights_.empty()) {
            p.lights = std::move(spareLights_.back());
            spareLights_.pop_back();
        }
        if (!spareBones_.empty()) {
            p.bones = std::move(spareBones_.back());
            spareBones_.pop_back();
        }
        if (!spareInstances_.empty()) {
            p.instances = std::move(spareInstances_.back());
            spareInstances_.pop_back();
        }
        return p;
    }

    /// Empties the frame but keeps the storage of every vector, the passes' own included.
    void clear() {
        for (CameraPass& p : passes) {
            p.items.clear();
            p.lights.clear();
            p.bones.clear();
            p.instances.clear();
            spareItems_.push_back(std::move(p.items));
            spareLights_.push_back(std::move(p.lights));
            spareBones_.push_back(std::move(p.bones));
            spareInstances_.push_back(std::move(p.instances));
        }
        passes.clear();
        uiVertices.clear();
        uiIndices.clear();
        uiBatches.clear();
        releasedIds.clear();
    }

private:
    std::vector<std::vector<DrawItem>> spareItems_;
    std::vector<std::vector<LightItem>> spareLights_;
    std::vector<std::vector<Mat4>> spareBones_;
    std::vector<std::vector<Mat4>> spareInstances_;
};

}  // namespace hn
