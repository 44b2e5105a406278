#pragma once
// The engine: owns every object of the running game, steps the frame in the documented order, keeps the
// routines and the scene build table. One engine is current at a time (tests make one per case).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"
#include "engine/core/timer_wheel.h"

namespace hn {

class Input;
struct SceneReport;

/// A service that hooks into the frame (physics, UI, animation, navigation, audio, rendering).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Relative order among modules within one phase: lower first.
    virtual int moduleOrder() const { return 0; }
    /// Frame step 2, after the components' physics-step hooks: simulate, then report trigger/collision events.
    virtual void fixedStep(float /*dt*/) {}
    /// Frame step 3: pointer events from this frame's input.
    virtual void uiEvents() {}
    /// Frame step 8: animation, navigation, audio.
    virtual void advance(float /*dt*/, float /*unscaledDt*/) {}
    /// Frame step 9.
    virtual void render() {}
    /// After a scene's objects were created and enabled (before any start).
    virtual void sceneLoaded() {}
};

struct SceneInfo {
    int index = -1;
    std::string name;
    std::string path;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine being stepped (the last one made or stepped).
    static Engine* current();
    void makeCurrent();

    // --- frame ---
    /// Runs one frame of `realSeconds` real time (capped at maximumDeltaTime).
    void frame(double realSeconds);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void runFor(double seconds, double dt = 1.0 / 60.0);
    TimeState& time() { return time_; }
    Input& input() { return *input_; }
    /// Called at the very end of every frame (the preference store flushes here).
    Signal<>& endOfFrame() { return endOfFrame_; }
    /// Called at the very start of every frame, after the main-thread queue drained (input injection).
    Signal<>& beginFrame() { return beginFrame_; }

    // --- objects ---
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// Copies a template (or any object) with its subtree and field values; created and enabled hooks run
    /// inside the call when the copy is active. Refs inside the copied subtree point at the copies.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// The copy without handing it to the lifecycle (the scene loader's template instances).
    GameObject* cloneObject(const GameObject& original, Transform* parent);
    /// Deferred to the end of the frame, or after `delay` scaled seconds.
    void destroy(GameObject* o, float delay = 0);
    void destroy(Component* c, float delay = 0);
    /// Now, with disabled and destroyed hooks. For generated resources and tests.
    void destroyImmediate(GameObject* o);
    void destroyImmediate(Component* c);
    /// Root objects in scene order (templates excluded).
    /// Bumped whenever objects or components are switched on or off, added, removed or moved in the
    /// hierarchy (what is drawn or hit may have changed).
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void hierarchyChanged() { ++hierarchyVersion_; }
    const std::vector<GameObject*>& roots() const {
        if (rootHoles_) compactRoots();
        return roots_;
    }
    size_t objectCount() const { return objects_.size(); }

    // --- lookups (templates never match) ---
    GameObject* findWithTag(std::string_view tag) const;  ///< first active object with the tag
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    GameObject* find(std::string_view nameOrPath) const;  ///< active object by name, or root path "A/B"
    /// Visits every non-template object depth first in scene order.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObjectUntil([&](GameObject& o) {
            if (auto* t = o.getComponent<T>()) {
                if (!includeInactive && !static_cast<Component*>(t)->enabled()) return false;
                found = t;
                return true;
            }
            return false;
        }, includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            for (auto* t : o.getComponents<T>())
                if (includeInactive || static_cast<Component*>(t)->enabled()) out.push_back(t);
        }, includeInactive);
        return out;
    }

    // --- scenes ---
    /// Index -> scene file (relative to the assets root).
    void setBuildTable(std::vector<std::string> paths) { buildTable_ = std::move(paths); }
    const std::vector<std::string>& buildTable() const { return buildTable_; }
    void setAssetsRoot(std::string root) { assetsRoot_ = std::move(root); }
    const std::string& assetsRoot() const { return assetsRoot_; }
    /// Deferred to the end of the frame; the last request of a frame wins. Returns false (and logs) for an
    /// index outside the build table.
    bool loadScene(int index);
    bool loadScene(const std::string& name);
    /// Loads at once (start-up, tests). Returns the load's reports; false on failure to read the file.
    bool loadSceneNow(int index, std::vector<SceneReport>* reports = nullptr);
    bool loadSceneFileNow(const std::string& path, int index, std::vector<SceneReport>* reports = nullptr);
    const SceneInfo& activeScene() const { return activeScene_; }
    /// The reports of the last scene load, as text (empty when it loaded clean).
    const std::vector<std::string>& lastLoadProblems() const { return lastLoadProblems_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    /// (previous, new) after every load.
    Signal<const SceneInfo&, const SceneInfo&>& activeSceneChanged() { return sceneChanged_; }
    /// Objects of the template files included by the loaded scenes, by id.
    GameObject* templateById(const std::string& id) const;
    void registerTemplate(const std::string& id, GameObject* o);

    // --- application ---
    void setFocus(bool focused);
    void setPaused(bool paused);

    // --- modules ---
    template <class M>
    M& module() {
        auto it = modules_.find(typeid(M));
        if (it != modules_.end()) return static_cast<M&>(*it->second);
        auto m = std::make_unique<M>();
        M& ref = *m;
        addModule(typeid(M), std::move(m));
        return ref;
    }
    template <class M>
    M* findModule() const {
        auto it = modules_.find(typeid(M));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second.get());
    }

    // --- routines (used by Component) ---
    RoutineId startRoutine(Component* owner, Routine r);
    void stopRoutine(Component* owner, RoutineId id);
    void stopAllRoutines(Component* owner);
    bool isRoutineRunning(RoutineId id) const;
    bool hasRunningRoutines(const Component* owner) const;
    size_t routineCount() const { return liveRoutines_; }

    // --- lifecycle plumbing (used by GameObject / Component / loader) ---
    void componentAttached(Component* c);
    void componentEnabledChanged(Component* c);
    void objectActiveChanged(GameObject* o);
    /// Hands freshly built objects to the lifecycle: created + enabled for every active one, depth first.
    void activateLoaded(GameObject* root);
    void adoptObject(std::unique_ptr<GameObject> o);
    void adoptTemplate(std::unique_ptr<GameObject> o);
    /// Moves a built subtree from the scene's objects to the template store.
    void releaseToTemplates(GameObject* root);
    void reparented(GameObject* o, Transform* oldParent);

private:
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;  // null once it ended or was stopped
        RoutineId id = 0;            // 0: a free slot
        int32_t prev = -1, next = -1;  // the owner's object's routines
        bool stopped = false;          // stopped while running: freed when it suspends
        bool running = false;
    };
    struct Delayed {
        Ref<Object> target;
        double deadline;
    };
    enum ListKind { kUpdate, kLate, kFixed, kListCount };

    void addModule(std::type_index t, std::unique_ptr<EngineModule> m);
    void forEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;
    void refreshActive(GameObject* o, bool parentActive);
    void wake(Component* c);
    /// Created (once) and enabled hooks for every component of an object now active in the hierarchy.
    void wakeAndEnable(GameObject* o);
    void enableCallbacks(Component* c);
    void disableCallbacks(Component* c);
    void listAdd(Component* c);
    void listRemove(Component* c);
    void mergePending(ListKind k);
    void compactLists();
    void runList(ListKind k);
    void runStarts();
    void runRoutines();
    bool routineReady(const RoutineEntry& e) const;
    void resumeRoutine(uint32_t slot);
    /// Puts a suspended routine where its wait will find it: a timer wheel, or the list tested each frame.
    void fileRoutine(uint32_t slot);
    void stopEntry(uint32_t slot);
    void freeRoutineSlot(uint32_t slot);
    void unlinkRoutine(uint32_t slot);
    /// Stops every routine of `o` (of one component when `owner` is set).
    void stopRoutinesOf(GameObject* o, const Component* owner);
    void stopRoutinesOfObject(GameObject* o) { stopRoutinesOf(o, nullptr); }
    void processDestroys();
    void destroyObjectNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void freeObject(GameObject* o);
    void unloadScene();
    void doSceneLoad();
    void addRoot(GameObject* o);
    void removeRoot(GameObject* o);
    void compactRoots() const;
    /// Takes a component out of the start queues (destroyed before it started).
    void dropStart(Component* c);

    TimeState time_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<Input> input_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Roots in scene order; a removed root leaves a null until the next compaction (roots() or the end of the
    // frame), so removing many is linear.
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootHoles_ = 0;
    uint64_t hierarchyVersion_ = 1;
    std::vector<Component*> lists_[kListCount];
    std::vector<Component*> pendingLists_[kListCount];
    bool listHoles_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the starts being run now
    // Routines: a slot table (the id holds its slot in the low bits and a start serial above them, so ids
    // sort in start order), two timer wheels for the waits on time, and the list of those tested each frame.
    static constexpr int kRoutineSlotBits = 24;
    std::vector<RoutineEntry> routines_;
    std::vector<uint32_t> freeRoutineSlots_;
    std::vector<RoutineId> polledRoutines_;
    std::vector<RoutineId> dueRoutines_;
    TimerWheel scaledTimers_, unscaledTimers_;
    uint64_t nextRoutineSerial_ = 1;
    size_t liveRoutines_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Delayed> delayed_;
    std::map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleList_;
    std::vector<std::string> buildTable_;
    std::string assetsRoot_ = "assets";
    SceneInfo activeScene_;
    std::vector<std::string> lastLoadProblems_;
    int pendingScene_ = -1;
    std::map<std::string, GameObject*> templates_;
    std::vector<std::unique_ptr<GameObject>> templateStore_;
    Signal<const SceneInfo&, const SceneInfo&> sceneChanged_;
    Signal<> endOfFrame_;
    Signal<> beginFrame_;
    Engine* previous_ = nullptr;
    friend class GameObject;
};

// Free functions in the game's vocabulary, acting on the current engine.
GameObject* createObject(std::string name, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
void destroy(GameObject* o, float delay = 0);
void destroy(Component* c, float delay = 0);
void destroyImmediate(GameObject* o);

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return Engine::current()->findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return Engine::current()->findObjectsOfType<T>(includeInactive);
}

}  // namespace hn
