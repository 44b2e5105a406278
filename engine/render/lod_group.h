#pragma once
// LODGroup: levels of detail for one object. Each level lists renderers and the screen-relative height (the
// group's size over the height of the view at its distance, times the quality level's LOD bias) from which
// it is drawn; each camera draws, every frame, the first level whose height the group reaches, and nothing
// once it is smaller than the last level's. Renderers of the other levels are skipped for that camera
// (their own switches are left alone). A template's levels can be read without instancing it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace hn {

class Camera;
class RenderModule;
class Renderer;

struct LOD {
    /// Drawn while the group's screen-relative height is at least this (0..1, falling with each level).
    float screenRelativeTransitionHeight = 0;
    float fadeTransitionWidth = 0;  ///< kept as data: levels switch without cross-fading
    std::vector<Ref<Renderer>> renderers;
    static void reflect(Record<LOD>& r) {
        r.field("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight)
            .field("fadeTransitionWidth", &LOD::fadeTransitionWidth)
            .field("renderers", &LOD::renderers);
    }
};

enum class LODFadeMode { None, CrossFade, SpeedTree };

class LODGroup : public Component {
public:
    LODGroup();
    ~LODGroup() override;

    /// The point whose distance to the camera counts, in this object's space.
    Vec3 localReferencePoint;
    /// Metres in this object's space (times its largest scale); 0 or less: from the renderers' bounds on
    /// first use.
    float size = 0;
    std::vector<LOD> lods;
    LODFadeMode fadeMode = LODFadeMode::None;
    bool animateCrossFading = false;

    int lodCount() const { return static_cast<int>(lods.size()); }
    const std::vector<LOD>& getLODs() const { return lods; }
    void setLODs(std::vector<LOD> levels) { lods = std::move(levels); }
    /// Size and reference point from the union of every level's renderer bounds.
    void recalculateBounds();
    /// Draws level `index` for every camera (-1: choose by distance again).
    void forceLOD(int index) { forced_ = index; }

    /// The group's screen-relative height seen from `camera` (LOD bias applied).
    float relativeHeight(const Camera& camera) const;
    /// The level `camera` draws: the first whose transition height `height` reaches, or -1 past the last.
    int levelFor(float height) const;
    int levelFor(const Camera& camera) const;

    static void reflect(Reflect<LODGroup>& r);

private:
    friend class RenderModule;
    float worldSize() const;
    RenderModule* module_ = nullptr;
    int forced_ = -1;
};

}  // namespace hn

HN_ENUM_NAMES(hn::LODFadeMode, "None", "CrossFade", "SpeedTree");
