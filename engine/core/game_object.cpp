/*
 * Builds game objects with their transform already in place and passes later changes to the
 * current engine. Activity changes and attached components are recorded on the object first and
 * then reported, so the engine works from the new state.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/type_names.h"

namespace hn {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    // Never stepped: keeps it out of the update lists from the start.
    t->flags_ = Component::kNoUpdate | Component::kNoLateUpdate | Component::kNoFixedUpdate;
    // components_ owns the transform; transform_ is a plain pointer to it.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (Engine* e = Engine::current())
        e->objectActiveChanged(this);
    else
        activeInHierarchy_ = active && (!transform_->parent() || transform_->parent()->gameObject().activeInHierarchy_);
}

void GameObject::attach(std::unique_ptr<Component> c, const std::type_info& type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->order_ = TypeNames::orderOf(type);
    components_.push_back(std::move(c));
    if (Engine* e = Engine::current()) e->componentAttached(raw);
}

Component* GameObject::addComponentRaw(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The dynamic type, so a component passed as a base pointer gets the order of its actual
    // class.
    const std::type_info& t = typeid(*raw);
    attach(std::move(c), t);
    return raw;
}

}  // namespace hn
