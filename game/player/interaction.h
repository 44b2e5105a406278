#pragma once
// Using objects by looking at them: the ray along the view selects the interactable in front (nearer than
// maxDistance), outlines it and shows the interact button; the button runs its Interact. Interactive is
// the base of everything the ray can use; Outline is its highlight child.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class Mesh;
class MeshFilter;
class MeshRenderer;

/// The highlight of an interactable: the child "Outline" drawing a copy of the mesh whose texture channel 3
/// holds smoothed normals for the outline materials. Built when the level is authored; the game only
/// switches it on and off.
class Outline : public Component {
public:
    Ref<GameObject> outlineObject;
    Ref<MeshFilter> outlineFilter;
    Ref<MeshRenderer> outlineRenderer;

    bool Visible() const;
    void setVisible(bool v);
    bool Created() const { return outlineObject.get() != nullptr; }
    /// Builds the outline child from this object's mesh (authoring step).
    void Create();
    /// Rebuilds the child's mesh from this object's current mesh (authoring step).
    void Recalculate();

    static void reflect(Reflect<Outline>& r);
};

class Interactive : public Component {
public:
    /// The object's action; nothing in the base.
    virtual void Interact() {}
    bool Outlined();
    void setOutlined(bool on);

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.method("Interact", &T::Interact);
    }
    static void reflect(Reflect<Interactive>& r) { reflectBase(r); }

protected:
    /// The animation state machine on this object (cached while it lives).
    Animator* animator();

private:
    Outline* outline();
    Ref<Animator> animator_;
    Ref<Outline> outline_;
};

class InteractionRay : public Component {
public:
    static inline Ref<InteractionRay> instance;

    float maxDistance = 2;                  ///< m; a hit counts only when strictly nearer
    Ref<GameObject> interactionButton;      ///< the on-screen interact button
    std::vector<Ref<GameObject>> interactiveObj;  ///< every "Interactive" object present at start
    bool hasHit = false;
    RaycastHit hit;
    Ref<Interactive> lastInteractive;       ///< the current selection

    void OnInteractionButtonClick();
    void UnselectLast();

    void awake() override { instance = self<InteractionRay>(); }
    void start() override;
    void update() override;
    static void reflect(Reflect<InteractionRay>& r);
};

}  // namespace hn
