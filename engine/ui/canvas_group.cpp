/*
 * Combines the CanvasGroup settings from an object up through its ancestors into one state,
 * skipping inactive objects and disabled or dying groups.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/transform.h"

namespace hn {

CanvasGroupState CanvasGroupState::of(const GameObject& o) {
    CanvasGroupState s;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!g.activeInHierarchy()) continue;
        bool stop = false;
        for (const auto& c : g.components()) {
            // The kind tag is what makes the static_cast below valid.
            if (c->uiKind_ != UiBehaviour::kCanvasGroup) continue;
            auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->enabled() || c->destroyPending_) continue;
            s.alpha *= clamp01(group->alpha);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            // Tested only after this object's components are all read, so a second group on the
            // same object still counts: alphas 0.5 and 0.5 give 0.25.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

void CanvasGroup::reflect(Reflect<CanvasGroup>& r) {
    r.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace hn
