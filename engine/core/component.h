#pragma once
// Components: the behaviour attached to game objects. The engine calls the virtual hooks below in the order
// docs/architecture.md gives (created -> enabled -> started -> frame steps ... -> disabled -> destroyed).

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace hn {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // --- hooks (all optional) ---
    /// Once, the first time the object is active in a loaded scene.
    virtual void awake() {}
    /// Each time the component becomes enabled and its object active in the hierarchy.
    virtual void onEnable() {}
    /// Each time it stops being so, and before destruction.
    virtual void onDisable() {}
    /// Once, just before the first frame step.
    virtual void start() {}
    /// Every frame.
    virtual void update() { flags_ |= kNoUpdate, listDropped_ = true; }
    /// Every frame after every update.
    virtual void lateUpdate() { flags_ |= kNoLateUpdate, listDropped_ = true; }
    /// Every physics step (fixed 0.02 s of scaled time).
    virtual void fixedUpdate() { flags_ |= kNoFixedUpdate, listDropped_ = true; }
    /// Once, when destroyed (only if it was created).
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionStay(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}

    // --- state ---
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled, and the object is active in the hierarchy.
    bool isActiveAndEnabled() const { return callbackEnabled_; }
    bool started() const { return started_; }
    /// Reflected type name (or the C++ name when the type is not registered).
    const std::string& typeName() const;
    /// Execution order of the type: lower runs earlier; default 0.
    int executionOrder() const { return order_; }
    template <class T>
    Ref<T> self() {
        return Ref<T>(static_cast<T*>(this));
    }

    // --- helpers the game uses everywhere ---
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::string& tag() const;
    const std::string& name() const;

    // --- routines ---
    /// Runs `r` at once up to its first wait and schedules the rest. Does nothing (and returns 0) when the
    /// object is not active in the hierarchy.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;
    /// Any routine of this component still running.
    bool hasRunningRoutines() const;

    // --- engine bookkeeping (not for game code) ---
    enum Flags : uint8_t { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };
    uint8_t flags_ = 0;
    /// Which UI kind a UI component is (0: not a UI component), so the canvas walk needs no casts.
    uint8_t uiKind_ = 0;
    /// Set by the base hooks above: a step list holds a component that does not step and should drop it.
    static inline bool listDropped_ = false;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool callbackEnabled_ = false;
    bool destroyPending_ = false;
    bool pendingStart_ = false;
    /// Position in the engine's start queues: >= 0 queued at i, <= -2 in the running batch at (-i - 2).
    int startIndex_ = -1;
    int order_ = 0;
    /// Position in the engine's update lists: >= 0 in the list, <= -2 pending at (-i - 2), -1 absent.
    int listIndex_[3] = {-1, -1, -1};
};

}  // namespace hn
