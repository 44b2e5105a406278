/*
 * Prepares static scenery over successive updates and passes stored lightmap values to renderers.
 * RoomDeferredStaticBatching combines a listed group once all its renderers are drawable.
 * RoomPropLODBatching does the same for the far renderers of many props, calling
 * RoomPropLODLighting::Apply on each beforehand so that the lightmap values are in place when the
 * combine runs. Both batchers keep completion flags per entry and disable themselves when nothing
 * is left to do. MenuBackdropLighting stands apart and only writes its stored values to the bound
 * renderers.
 */
#include "game/render/room_scene_start_batching.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/static_batching.h"
#include "game/render/render_hook.h"

namespace hn {

using render_util::drawable;

void RoomDeferredStaticBatching::update() {
    if (groups.empty()) {
        setEnabled(false);
        return;
    }
    int pending = 0, doneThisFrame = 0;
    for (Group& g : groups) {
        if (g.complete) continue;
        // Counted before the work, so a group finished in this pass keeps the component enabled
        // for one more update. Five ready groups take three updates (2, 2, 1); the fourth finds
        // none pending and disables it.
        ++pending;
        GameObject* root = g.root.get();
        if (doneThisFrame > 1 || !root || !root->activeInHierarchy()) continue;
        bool ready = true;
        for (const Ref<MeshRenderer>& ref : g.renderers) {
            const MeshRenderer* r = ref.get();
            if (!r || !drawable(*r)) {
                ready = false;
                break;
            }
        }
        if (!ready) continue;
        objects_.clear();
        // The loop above has just checked these references, so get() is not null here. Renderers
        // already in a batch are left out; if fewer than two objects remain, nothing is combined
        // but the group still completes.
        for (const Ref<MeshRenderer>& ref : g.renderers)
            if (!ref.get()->isPartOfStaticBatch()) objects_.push_back(&ref.get()->gameObject());
        if (objects_.size() > 1) {
            const auto t0 = std::chrono::steady_clock::now();
            std::string error;
            // A failed combine is only logged: the group is marked complete all the same and is
            // not tried again.
            if (!StaticBatchingUtility::combine(objects_, root, error))
                Log::warning("School batch kept original renderers: " + error + " (" + gameObject().name() + ")");
            PreparationMilliseconds +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            for (const Ref<MeshRenderer>& ref : g.renderers)
                if (const MeshRenderer* r = ref.get(); r && r->isPartOfStaticBatch()) ++BatchedRenderers;
        }
        g.complete = true;
        ++CompletedGroups;
        ++doneThisFrame;
    }
    if (pending == 0) setEnabled(false);
}

void RoomDeferredStaticBatching::reflect(Reflect<RoomDeferredStaticBatching>& r) {
    r.order(-1000)
        .field("groups", &RoomDeferredStaticBatching::groups)
        .field("CompletedGroups", &RoomDeferredStaticBatching::CompletedGroups)
        .field("BatchedRenderers", &RoomDeferredStaticBatching::BatchedRenderers)
        .field("PreparationMilliseconds", &RoomDeferredStaticBatching::PreparationMilliseconds);
}

void RoomPropLODLighting::Apply() {
    const MeshRenderer* n = nearRenderer.get();
    MeshRenderer* f = farRenderer.get();
    if (!n || !f || f->isPartOfStaticBatch()) return;
    f->lightmapIndex = n->lightmapIndex;
    f->lightmapScaleOffset = bakedScaleOffset;
    f->realtimeLightmapIndex = n->realtimeLightmapIndex;
    f->realtimeLightmapScaleOffset = realtimeScaleOffset;
}

// Apply reads the lightmap indices live from the near renderer but the scale-offsets from these
// copies, so run this again whenever the near renderer's scale-offsets change.
void RoomPropLODLighting::Configure() {
    const MeshRenderer* n = nearRenderer.get();
    if (!n) return;
    bakedScaleOffset = n->lightmapScaleOffset;
    realtimeScaleOffset = n->realtimeLightmapScaleOffset;
}

void RoomPropLODLighting::reflect(Reflect<RoomPropLODLighting>& r) {
    r.order(-1200)
        .field("nearRenderer", &RoomPropLODLighting::nearRenderer)
        .field("farRenderer", &RoomPropLODLighting::farRenderer)
        .field("bakedScaleOffset", &RoomPropLODLighting::bakedScaleOffset)
        .field("realtimeScaleOffset", &RoomPropLODLighting::realtimeScaleOffset);
}

void RoomPropLODBatching::update() {
    if (props.empty()) {
        setEnabled(false);
        return;
    }
    if (complete.size() != props.size()) complete.assign(props.size(), 0);
    objects_.clear();
    int pending = 0;
    for (size_t j = 0; j < props.size(); ++j) {
        if (complete[j]) continue;
        RoomPropLODLighting* prop = props[j].get();
        MeshRenderer* far = prop ? prop->farRenderer.get() : nullptr;
        // Nothing to do without a far renderer. One combined by an earlier update is recognised
        // here by its batch flag, so it is marked complete only on the update after its combine.
        if (!far || far->isPartOfStaticBatch()) {
            complete[j] = 1;
            continue;
        }
        ++pending;
        if (drawable(*far)) {
            // Must come before the combine, because Apply leaves a renderer alone once it is in a
            // static batch.
            prop->Apply();
            objects_.push_back(&far->gameObject());
        }
    }
    if (objects_.size() >= 2) {
        std::string error;
        if (!StaticBatchingUtility::combine(objects_, &gameObject(), error)) {
            Log::warning("Prop batching kept original renderers: " + error + " (" + gameObject().name() + ")");
            setEnabled(false);
            return;
        }
    }
    if (pending == 0) setEnabled(false);
}

void RoomPropLODBatching::reflect(Reflect<RoomPropLODBatching>& r) {
    r.order(-1100).field("props", &RoomPropLODBatching::props);
}

// Plain assignments of stored values, so running it from both onEnable and start ends in the same
// state as running it once.
void MenuBackdropLighting::Apply() {
    for (const Binding& b : bindings) {
        if (MeshRenderer* r = b.renderer.get()) {
            r->lightmapIndex = b.index;
            r->lightmapScaleOffset = b.scaleOffset;
        }
    }
}

void MenuBackdropLighting::reflect(Reflect<MenuBackdropLighting>& r) {
    r.order(20000).field("bindings", &MenuBackdropLighting::bindings);
}

}  // namespace hn
