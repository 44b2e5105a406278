/*
 * Casts a ray along the view each frame and keeps one selected Interactive, with its outline and
 * the interact button switched to match. The button's click runs the selected object's action and
 * then clears the selection through UnselectLast, as does looking at something that cannot be
 * used. Outline owns no drawing logic at run time: it builds a child object once and afterwards
 * only switches it.
 */
#include "game/player/interaction.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/assets.h"

namespace hn {

// ---------------------------------------------------------------- Outline

bool Outline::Visible() const {
    // Asks for the child's own switch, so it stays true under an inactive parent. With no child
    // built it is false.
    GameObject* o = outlineObject.get();
    return o && o->activeSelf();
}

void Outline::setVisible(bool v) {
    if (GameObject* o = outlineObject.get()) o->setActive(v);
}

// Meant for an object whose Created() is false: a second call adds another child and points the
// references at that one.
void Outline::Create() {
    GameObject* child = Engine::current()->createObject("Outline", &transform());
    child->transform().setLocalPosition({0, 0, 0});
    child->transform().setLocalRotation(Quat{});
    child->transform().setLocalScale({1, 1, 1});
    outlineObject = child;
    outlineFilter = child->addComponent<MeshFilter>();
    // Needs outlineFilter set by the line above, as Recalculate returns early without it.
    Recalculate();
    MeshRenderer* r = child->addComponent<MeshRenderer>();
    r->sharedMaterials = {Assets::load<MaterialAsset>("materials/outline_mask.json"),
                          Assets::load<MaterialAsset>("materials/outline_fill.json")};
    outlineRenderer = r;
}

void Outline::Recalculate() {
    MeshFilter* dst = outlineFilter.get();
    MeshFilter* src = getComponent<MeshFilter>();
    // With any piece missing, the child keeps the mesh it had.
    if (!dst || !src || !src->sharedMesh) return;
    dst->sharedMesh = buildOutlineMesh(*src->sharedMesh);
}

void Outline::reflect(Reflect<Outline>& r) {
    r.field("outlineObject", &Outline::outlineObject)
        .field("outlineFilter", &Outline::outlineFilter)
        .field("outlineRenderer", &Outline::outlineRenderer)
        .method("Create", &Outline::Create)
        .method("Recalculate", &Outline::Recalculate);
}

// ---------------------------------------------------------------- Interactive

Animator* Interactive::animator() {
    // A failed lookup is not remembered, so an Animator added later is still found, at the price
    // of a search per call until then.
    if (!animator_) animator_ = getComponent<Animator>();
    return animator_.get();
}

Outline* Interactive::outline() {
    if (!outline_) outline_ = getComponent<Outline>();
    return outline_.get();
}

bool Interactive::Outlined() {
    Outline* o = outline();
    return o && o->Visible();
}

void Interactive::setOutlined(bool on) {
    if (Outline* o = outline()) o->setVisible(on);
}

// ---------------------------------------------------------------- InteractionRay

void InteractionRay::start() {
    // A snapshot used for clearing outlines. Objects tagged later can still be selected, because
    // update checks the tag of what the ray hits.
    interactiveObj.clear();
    for (GameObject* o : Engine::current()->findGameObjectsWithTag("Interactive")) interactiveObj.push_back(o);
}

void InteractionRay::update() {
    RaycastHit h;
    // The ray is not limited to maxDistance, so a far wall counts as a hit and clears the
    // selection, while open sky does not.
    hasHit = Physics::raycast(transform().position(), transform().forward(), h);
    if (!hasHit) return;  // looking at nothing keeps the selection
    hit = h;
    GameObject* o = h.gameObject();
    Interactive* it = o && o->compareTag("Interactive") ? o->getComponent<Interactive>() : nullptr;
    // Strictly nearer: with maxDistance 2, a hit at exactly 2 m does not select.
    if (it && h.distance < maxDistance) {
        // Going straight from one object to another replaces the selection without clearing the
        // first one's outline; the sweep in UnselectLast does that later.
        lastInteractive = it;
        it->setOutlined(true);
        if (GameObject* b = interactionButton.get()) b->setActive(true);
        return;
    }
    UnselectLast();
}

void InteractionRay::UnselectLast() {
    if (GameObject* b = interactionButton.get()) b->setActive(false);
    Interactive* sel = lastInteractive.get();
    // Runs on every frame that looks at something unusable, so without a selection it stops here
    // and spares the sweep.
    if (!sel) return;
    sel->setOutlined(false);
    lastInteractive.reset();
    // Clears outlines left on objects that were selected earlier and then replaced.
    for (const Ref<GameObject>& o : interactiveObj)
        if (GameObject* g = o.get())
            if (auto* i = g->getComponent<Interactive>()) i->setOutlined(false);
}

void InteractionRay::OnInteractionButtonClick() {
    // The action runs while the selection still exists. Afterwards the next update may select the
    // same object again if it is still in view.
    if (Interactive* sel = lastInteractive.get()) sel->Interact();
    UnselectLast();
}

void InteractionRay::reflect(Reflect<InteractionRay>& r) {
    r.field("maxDistance", &InteractionRay::maxDistance)
        .field("interactionButton", &InteractionRay::interactionButton)
        .field("interactiveObj", &InteractionRay::interactiveObj)
        .field("hasHit", &InteractionRay::hasHit)
        .field("lastInteractive", &InteractionRay::lastInteractive)
        .method("OnInteractionButtonClick", &InteractionRay::OnInteractionButtonClick)
        .method("UnselectLast", &InteractionRay::UnselectLast);
}

}  // namespace hn
