/*
 * Turns what a camera sees of the group into a level index. The group's size and largest scale,
 * set against the height of the view and multiplied by the LOD bias, give a screen-relative
 * height, which is compared with the levels in list order. Size and reference point come from the
 * renderers' bounds when no size is set, and a valid forced index skips the measurement.
 */
#include "engine/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"

namespace hn {

LODGroup::LODGroup() {
    if (Engine* e = Engine::current()) e->module<RenderModule>().addLodGroup(this);
}

LODGroup::~LODGroup() {
    // Without a current engine the constructor registers nothing and module_ keeps its null
    // default.
    if (module_) module_->removeLodGroup(this);
}

void LODGroup::recalculateBounds() {
    bool any = false;
    Bounds b;
    for (const LOD& l : lods)
        for (const Ref<Renderer>& r : l.renderers)
            if (const Renderer* rr = r.get()) {
                Bounds rb = rr->bounds();
                if (!any) {
                    b = rb;
                    any = true;
                } else {
                    b.encapsulate(rb.min());
                    b.encapsulate(rb.max());
                }
            }
    // With no live renderer the old values stay, so a size of 0 is measured again on the next
    // relativeHeight call.
    if (!any) return;
    const Mat4 toLocal = transform().worldToLocalMatrix();
    Bounds local = b.transformed(toLocal);
    localReferencePoint = local.center;
    // Extents are half sizes: local extents (1, 2, 0.5) give size 4.
    size = 2 * std::max({local.extents.x, local.extents.y, local.extents.z});
}

float LODGroup::worldSize() const {
    Vec3 s = transform().lossyScale();
    return size * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float LODGroup::relativeHeight(const Camera& camera) const {
    if (size <= 0) const_cast<LODGroup*>(this)->recalculateBounds();
    const float bias = std::max(QualitySettings::lodBias(), 1e-6f);
    // Distance plays no part here: world size 2 with orthographicSize 5 and bias 1 gives 2 / 10 =
    // 0.2.
    if (camera.orthographic) return worldSize() / (2 * std::max(camera.orthographicSize, 1e-6f)) * bias;
    const Vec3 ref = transform().transformPoint(localReferencePoint);
    const float d = distance(ref, camera.transform().position());
    // View height at distance d: 10 units away at 60 degrees it is about 11.55, so world size 2
    // gives about 0.17.
    const float view = 2 * d * std::tan(std::clamp(camera.fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
    // A camera on the reference point would divide by zero; the huge height selects the first
    // level instead.
    if (view <= 1e-9f) return 1e30f;
    return worldSize() / view * bias;
}

int LODGroup::levelFor(float height) const {
    // The first match wins, so heights must fall along the list: with 0.6, 0.3, 0.1 a height of
    // 0.4 gives 1 and 0.05 gives -1.
    for (size_t i = 0; i < lods.size(); ++i)
        if (height >= lods[i].screenRelativeTransitionHeight) return static_cast<int>(i);
    return -1;
}

int LODGroup::levelFor(const Camera& camera) const {
    // A forced index outside the current levels is ignored, and distance decides.
    if (forced_ >= 0 && forced_ < lodCount()) return forced_;
    return levelFor(relativeHeight(camera));
}

void LODGroup::reflect(Reflect<LODGroup>& r) {
    r.field("localReferencePoint", &LODGroup::localReferencePoint)
        .field("size", &LODGroup::size)
        .field("lods", &LODGroup::lods)
        .field("fadeMode", &LODGroup::fadeMode)
        .field("animateCrossFading", &LODGroup::animateCrossFading);
}

}  // namespace hn
