#pragma once
// Renderer: the base of everything that draws in the world (mesh renderers, 3D text, later skinned and
// combined meshes). The render module culls renderers per camera (enabled, active, not forced off, layer in
// the camera's culling mask, world bounds in the frustum) and asks the survivors to emit their draw items.
//
// A subclass overrides emitDrawItems() and computeLocalBounds(). Renderers register with the render module
// when constructed, so subclasses may override any lifecycle hook freely.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/reflect.h"

namespace hn {

class DrawContext;
class RenderModule;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // --- data ---
    /// Skips drawing without switching the component off (no enable/disable callbacks).
    bool forceRenderingOff = false;
    /// One per submesh; may be shared with other renderers (see material()).
    std::vector<std::shared_ptr<MaterialAsset>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Baked lightmap and its uv transform (scale x, y, offset x, y); -1: none.
    int lightmapIndex = -1;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};
    int realtimeLightmapIndex = -1;
    Vec4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    int renderingLayerMask = 1;
    /// In a static batch (set by the batching step; the renderer still draws itself until then).
    bool isStaticBatched = false;
    /// Part of a static batch: the batch draws this renderer's geometry (see StaticBatchingUtility).
    bool isPartOfStaticBatch() const { return isStaticBatched; }

    // --- materials ---
    /// The first shared material, or null.
    std::shared_ptr<MaterialAsset> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<MaterialAsset> m);
    /// This renderer's own first material: a copy of the shared one made on first access (later calls
    /// return the same copy, and the copy replaces the shared one in sharedMaterials).
    std::shared_ptr<MaterialAsset> material();
    /// Uses `m` as this renderer's own first material (no copy is made of it later).
    void setMaterial(std::shared_ptr<MaterialAsset> m);
    /// Own copies of every material (made on first access, as material() does for the first).
    const std::vector<std::shared_ptr<MaterialAsset>>& materials();
    void setMaterials(std::vector<std::shared_ptr<MaterialAsset>> ms);
    /// True when slot `i` holds a copy this renderer made or was given as its own.
    bool ownsMaterial(size_t i) const;

    // --- per-renderer overrides ---
    /// Copies `block` in as this renderer's overrides (an empty block removes them).
    void setPropertyBlock(const MaterialPropertyBlock& block);
    /// Copies the overrides out (an empty block when there are none).
    void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool hasPropertyBlock() const { return !block_.isEmpty(); }

    // --- placement ---
    /// The object's layer (0..31).
    int layer() const;
    /// World-space box the culling tests: the set one, else the local bounds moved by the transform.
    Bounds bounds() const;
    void setBounds(const Bounds& b);
    void resetBounds() { hasBounds_ = false; }
    /// Model-space box: the set one, else computeLocalBounds().
    Bounds localBounds() const;
    void setLocalBounds(const Bounds& b);
    void resetLocalBounds() { hasLocalBounds_ = false; }
    /// Drawn by any camera in the last rendered frame.
    bool isVisible() const;
    /// True when a renderer on `o` or below it (active or not) was drawn in the last rendered frame.
    static bool anyVisibleUnder(const GameObject& o);

    /// Emits this renderer's draw items for one camera pass (it already passed culling).
    virtual void emitDrawItems(DrawContext& ctx);

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("forceRenderingOff", &T::forceRenderingOff)
            .field("sharedMaterials", &T::sharedMaterials)
            .field("materials", &T::sharedMaterials)
            .field("shadowCastingMode", &T::shadowCastingMode)
            .field("receiveShadows", &T::receiveShadows)
            .field("lightmapIndex", &T::lightmapIndex)
            .field("lightmapScaleOffset", &T::lightmapScaleOffset)
            .field("realtimeLightmapIndex", &T::realtimeLightmapIndex)
            .field("realtimeLightmapScaleOffset", &T::realtimeLightmapScaleOffset)
            .field("lightProbeUsage", &T::lightProbeUsage)
            .field("reflectionProbeUsage", &T::reflectionProbeUsage)
            .field("renderingLayerMask", &T::renderingLayerMask)
            .field("isStaticBatched", &T::isStaticBatched);
    }

protected:
    /// Model-space box of what the renderer draws (empty at the origin by default).
    virtual Bounds computeLocalBounds() const { return {}; }
    /// Model space to world: the space the local bounds are in (the object's transform by default).
    virtual Mat4 boundsSpace() const;
    /// False when boundsSpace() is not the object's own transform (the world box is then not kept).
    virtual bool boundsFromOwnTransform() const { return true; }
    /// The lightmap this renderer's lightmapIndex names in its engine's lightmap list, or null.
    const TextureData* lightmapTexture() const;
    /// Material slot `i` as the frame carries it (plain white when the slot is empty or missing).
    const DrawMaterial& drawMaterial(size_t i) const;

private:
    friend class RenderModule;
    std::shared_ptr<MaterialAsset> ownCopy(size_t i);
    void pruneOwned();

    MaterialPropertyBlock block_;
    mutable DrawMaterial blockDraw_;  // a slot's material with the block's colour, for the draw in progress
    std::vector<std::shared_ptr<MaterialAsset>> owned_;  // copies made for (or given to) this renderer
    Bounds bounds_, localBounds_;
    bool hasBounds_ = false;
    bool hasLocalBounds_ = false;
    RenderModule* module_ = nullptr;
    size_t moduleIndex_ = 0;
    uint64_t visibleStamp_ = 0;
    mutable Bounds cachedBounds_, cachedLocal_;
    mutable uint64_t cachedWorld_ = 0;  // 0: nothing cached (versions start at 1)
    uint64_t lodSkipStamp_ = 0;  // the camera pass an LOD group left this renderer out of

public:
    // --- engine bookkeeping (StaticBatchingUtility) ---
    /// Index of the static batch that draws this renderer, -1 for none; its entries, one per slot.
    int staticBatch_ = -1;
    std::vector<uint32_t> staticEntries_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::ShadowCastingMode, "Off", "On", "TwoSided", "ShadowsOnly");
HN_ENUM_NAMES(hn::LightProbeUsage, "Off", "BlendProbes", "UseProxyVolume", "CustomProvided");
HN_ENUM_NAMES(hn::ReflectionProbeUsage, "Off", "BlendProbes", "BlendProbesAndSkybox", "Simple");
