#pragma once
// Settings shared by a subtree: alpha multiplies down the tree; interactable false disables every
// Selectable below; blocksRaycasts false takes the subtree's graphics out of the ray cast. A group with
// ignoreParentGroups stops the inheritance from groups above it.

#include "engine/core/game_object.h"
#include "engine/scene/reflect.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

class CanvasGroup : public UiBehaviour {
public:
    CanvasGroup() : UiBehaviour(kCanvasGroup) {}

    float alpha = 1;  ///< 0..1, multiplies the graphics below
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void reflect(Reflect<CanvasGroup>& r);
};

/// What the active groups above an object (itself included) add up to.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Folds in one more group found walking down the tree.
    void apply(const CanvasGroup& g) {
        if (g.ignoreParentGroups) *this = {};
        alpha *= clamp01(g.alpha);
        interactable = interactable && g.interactable;
        blocksRaycasts = blocksRaycasts && g.blocksRaycasts;
    }
    /// The state at `o`, walking up its ancestors.
    static CanvasGroupState of(const GameObject& o);
};

}  // namespace hn
