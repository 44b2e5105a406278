/*
 * Runs the frame loop and owns the objects, modules, templates and routines it steps. frame()
 * fixes the order of a frame: input and clocks, fixed steps, starts, updates, routines, late
 * updates, modules, rendering, then queued destroys and a requested scene load. Hooks may add,
 * disable or destroy things at nearly any point, so joiners wait in pending lists, leavers leave
 * null slots, and compaction waits until no list is being walked. Objects from the scene loader or
 * from cloning stay non-live until activateLoaded wakes them. Routines are coroutines kept in a
 * slot table, linked per object and resumed by id.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

namespace hn {

namespace {
// The engine that Time and the free functions at the end act on; not owned. Constructing an engine
// or calling makeCurrent() replaces it.
Engine* g_current = nullptr;
// Handed out by Time::state() while no engine is current, so that reading the clock works without
// one.
TimeState g_fallbackTime;
// Deadlines are compared with a little slack so that sums of frame times that should reach a deadline
// exactly (60 frames of 1/60 s for a 1 s wait) are not a frame late from rounding.
constexpr double kTimeSlack = 1e-9;

// The serial breaks ties between equal order_ values, so the result does not hinge on std::sort,
// which may reorder equal elements.
bool orderLess(const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->serial() < b->serial();
}
}  // namespace

TimeState& Time::state() { return g_current ? g_current->time() : g_fallbackTime; }

Engine::Engine() : input_(std::make_unique<Input>()) {
    // The two lists trade places every frame; each holds the most routines ever due in one frame, so room
    // for a good many up front keeps a busier frame than any before from allocating.
    dueRoutines_.reserve(1024);
    polledRoutines_.reserve(1024);
    // The displaced engine is remembered so that the destructor can put it back.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Disable and destroy hooks run below and may reach the engine through Time or the free
    // functions, so this engine has to be the current one. The roots are copied for the loop
    // because destroyObjectNow changes roots_ as it goes.
    makeCurrent();
    // Tear down without lifecycle callbacks beyond disable/destroy of what is loaded.
    for (GameObject* r : std::vector<GameObject*>(roots()))
        if (r) destroyObjectNow(r);
    // Stopping an object's routines has already freed their frames and emptied their slots; this
    // destroys the handles still in the table.
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    scaledTimers_.clear();
    unscaledTimers_.clear();
    // Templates and objects are freed before the modules, so component destructors run while the
    // modules still exist.
    templates_.clear();
    templateStore_.clear();
    objects_.clear();
    modules_.clear();
    // If another engine has been made current in the meantime, it stays current.
    if (g_current == this) g_current = previous_ != this ? previous_ : nullptr;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

void Engine::addModule(std::type_index t, std::unique_ptr<EngineModule> m) {
    EngineModule* raw = m.get();
    // modules_ owns the module under its type, while moduleList_ borrows the pointer in step
    // order. The stable sort keeps modules of equal moduleOrder() in the order they were added.
    modules_[t] = std::move(m);
    moduleList_.push_back(raw);
    std::stable_sort(moduleList_.begin(), moduleList_.end(),
                     [](EngineModule* a, EngineModule* b) { return a->moduleOrder() < b->moduleOrder(); });
}

// ---------------------------------------------------------------- frame

void Engine::frame(double realSeconds) {
    // With several engines alive, the hooks called below must see this one's clock and objects.
    makeCurrent();
    MainThreadQueue::drain();
    // 1. input and time
    input_->beginFrame();
    beginFrame_.emit();
    // A negative frame time counts as 0 and a long hitch is cut to maximumDeltaTime, which also
    // bounds the fixed steps that follow. With a maximum of 0.1 and a timeScale of 0.5, a frame of
    // 0.5 s gives udt 0.1 and dt 0.05. unscaledTime adds the clamped value, so it can fall behind
    // the wall clock.
    double udt = std::clamp(realSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
    double dt = udt * time_.timeScale;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(udt);
    time_.deltaTime = static_cast<float>(dt);
    time_.unscaledTime += udt;
    time_.time += dt;

    // 2. physics steps on scaled time
    fixedAccumulator_ += dt;
    // Read once, so a hook that changes fixedDeltaTime affects the next frame and not this loop.
    const double fixed = time_.fixedDeltaTime;
    // Runs as many whole steps as the accumulated time holds and carries the rest over: with a
    // step of 0.02, an accumulated 0.05 gives two steps and leaves 0.01. A step of zero or less
    // runs none, which also keeps the loop from spinning forever.
    while (fixed > 0 && fixedAccumulator_ + kTimeSlack >= fixed) {
        fixedAccumulator_ -= fixed;
        time_.inFixedStep = true;
        runList(kFixed);
        for (EngineModule* m : moduleList_) m->fixedStep(static_cast<float>(fixed));
        time_.inFixedStep = false;
        // Advanced after the step, so hooks in a fixed step see the time at which that step
        // begins.
        time_.fixedTime += fixed;
    }
    // The slack can start a step a hair early and leave a tiny negative rest; it is dropped
    // instead of carried over.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // 3. UI pointer events
    for (EngineModule* m : moduleList_) m->uiEvents();
    // 4. starts
    runStarts();
    // 5. frame steps
    runList(kUpdate);
    // 6. routines
    runRoutines();
    // 7. late steps
    runList(kLate);
    // 8. animation, navigation, audio
    for (EngineModule* m : moduleList_) m->advance(time_.deltaTime, time_.unscaledDeltaTime);
    // 9. rendering
    for (EngineModule* m : moduleList_) m->render();
    // 10. destroys, then a requested scene load
    processDestroys();
    // A value of -1 means no request. Loading here, after all walks of the frame, means that a
    // hook calling loadScene() does not lose its own object while it is still running.
    if (pendingScene_ >= 0) doSceneLoad();
    // Slots may move now because no walk is under way; during a walk they must stay where they
    // are.
    compactLists();
    if (rootHoles_) compactRoots();
    endOfFrame_.emit();
}

void Engine::runFor(double seconds, double dt) {
    // Counts unscaled time in whole frames: 1 s at a dt of 1/60 runs 60 frames, the slack
    // preventing a 61st. If dt exceeds maximumDeltaTime, the clamp in frame() makes it take more
    // frames. dt must be above zero when seconds is, since the loop ends only once unscaledTime
    // has advanced.
    double end = time_.unscaledTime + seconds - kTimeSlack;
    while (time_.unscaledTime < end) frame(dt);
}

// ---------------------------------------------------------------- update lists

void Engine::listAdd(Component* c) {
    // listIndex_ encodes where a component is, for each list: -1 is nowhere, 0 and up is a
    // position in lists_, and -2 and below is a position p in pendingLists_, stored as -2 - p. The
    // third pending entry (p = 2) gets -4, and listRemove turns it back with -(-4) - 2 = 2.
    for (int k = 0; k < kListCount; ++k) {
        uint8_t skip = k == kUpdate ? Component::kNoUpdate : k == kLate ? Component::kNoLateUpdate : Component::kNoFixedUpdate;
        if (c->flags_ & skip) continue;
        // Already listed or pending, so adding a component twice has no effect.
        if (c->listIndex_[k] != -1) continue;
        c->listIndex_[k] = -2 - static_cast<int>(pendingLists_[k].size());
        pendingLists_[k].push_back(c);
    }
}

// Clears the slot instead of erasing it, since erasing would shift the entries under a running
// walk and make other components' listIndex_ wrong. Calling it for a component that is in no list
// does nothing.
void Engine::listRemove(Component* c) {
    for (int k = 0; k < kListCount; ++k) {
        int i = c->listIndex_[k];
        if (i >= 0)
            lists_[k][i] = nullptr, listHoles_ = true;
        else if (i <= -2)
            pendingLists_[k][-i - 2] = nullptr;
        c->listIndex_[k] = -1;
    }
}

void Engine::mergePending(ListKind k) {
    auto& pend = pendingLists_[k];
    if (pend.empty()) return;
    // Erasing and sorting make the stored pending positions stale. No hook runs before the
    // renumbering at the end, so nothing reads them in between.
    std::erase(pend, nullptr);
    std::sort(pend.begin(), pend.end(), orderLess);
    auto& list = lists_[k];
    std::vector<Component*> merged;
    merged.reserve(list.size() + pend.size());
    size_t a = 0, b = 0;
    // A merge of two sorted sequences that also drops the list's holes: orders 0, null, 5 merged
    // with a pending 3 become 0, 3, 5. It relies on the list still being sorted from earlier
    // merges, which removal and compaction do not disturb.
    while (a < list.size() || b < pend.size()) {
        if (a < list.size() && !list[a]) {
            ++a;
            continue;
        }
        if (b >= pend.size() || (a < list.size() && orderLess(list[a], pend[b])))
            merged.push_back(list[a++]);
        else
            merged.push_back(pend[b++]);
    }
    pend.clear();
    list.swap(merged);
    // Every survivor may have moved, so all positions are written anew; listRemove would otherwise
    // clear another component's slot.
    for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[k] = static_cast<int>(i);
}

void Engine::compactLists() {
    if (!listHoles_) return;
    listHoles_ = false;
    for (int k = 0; k < kListCount; ++k) {
        auto& list = lists_[k];
        // Erasing keeps the relative order, which mergePending depends on.
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[k] = static_cast<int>(i);
    }
}

void Engine::runList(ListKind k) {
    // Pending components enter only here. One that joins during a walk is therefore first stepped
    // by the next run of that list, while one started in runStarts() is still updated in the same
    // frame.
    mergePending(k);
    // Only started components are in the lists, and the list does not move during the walk (joiners wait
    // in the pending list, leavers leave a null), so the loop is a plain walk of virtual calls. A type that
    // does not override the hook flags itself and is dropped after the walk.
    Component::listDropped_ = false;
    Component* const* it = lists_[k].data();
    Component* const* const end = it + lists_[k].size();
    switch (k) {
        case kUpdate:
            for (; it != end; ++it)
                if (Component* c = *it) c->update();
            break;
        case kLate:
            for (; it != end; ++it)
                if (Component* c = *it) c->lateUpdate();
            break;
        case kFixed:
            for (; it != end; ++it)
                if (Component* c = *it) c->fixedUpdate();
            break;
        default: break;
    }
    // The usual case: no hook flagged itself during this walk, so the second pass over the list is
    // skipped.
    if (!Component::listDropped_) return;
    Component::listDropped_ = false;
    const uint8_t skip = k == kUpdate ? Component::kNoUpdate : k == kLate ? Component::kNoLateUpdate : Component::kNoFixedUpdate;
    // listRemove takes the component out of all lists and listAdd puts it in the pending lists of
    // the hooks it has not flagged. A component dropped from update still gets its late update
    // this frame, because that list is merged later. Both calls leave the size of lists_[k] alone,
    // so the loop stays valid.
    for (Component* c : lists_[k])
        if (c && (c->flags_ & skip)) listRemove(c), listAdd(c);  // back into the lists it does step in
}

void Engine::runStarts() {
    if (pendingStart_.empty()) return;
    auto& batch = startBatch_;
    // The swap leaves pendingStart_ empty for components enabled by the starts below; those start
    // next frame. It also lets the two vectors reuse their storage.
    batch.swap(pendingStart_);
    for (size_t i = 0; i < batch.size(); ++i) {
        if (Component* c = batch[i]) {
            c->pendingStart_ = false;
            // startIndex_ uses the same encoding as listIndex_: 0 and up is a slot in
            // pendingStart_, -2 - i is slot i of the running batch. The whole batch is marked
            // before the first start() so that dropStart can find an entry from inside any hook.
            c->startIndex_ = -2 - static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];  // null when destroyed by an earlier start
        if (!c) continue;
        // Disabled while it waited: it leaves the batch unstarted, and enableCallbacks queues it
        // again when it is next switched on.
        if (c->started_ || !c->callbackEnabled_) {
            c->startIndex_ = -1;
            continue;
        }
        // Set before the call, so that a component which switches itself off and on inside start()
        // joins the step lists and is not queued for a second start.
        c->started_ = true;
        c->start();
        // The pointer is only compared here. Once dropStart has cleared the slot the component is
        // gone, and touching it would be a use after free.
        if (batch[i] != c) continue;  // destroyed by its own start
        c->startIndex_ = -1;
        // start() may have disabled the component or marked it for destruction, so both are tested
        // again.
        if (c->callbackEnabled_ && !c->destroyPending_) listAdd(c);
    }
    batch.clear();
}

// Must run before a component is freed, or the start queue would keep a dangling pointer. The slot
// is cleared only if it really holds this component, so an outdated index cannot drop another one.
void Engine::dropStart(Component* c) {
    int i = c->startIndex_;
    if (i >= 0 && static_cast<size_t>(i) < pendingStart_.size() && pendingStart_[i] == c)
        pendingStart_[i] = nullptr;
    else if (i <= -2 && static_cast<size_t>(-i - 2) < startBatch_.size() && startBatch_[-i - 2] == c)
        startBatch_[-i - 2] = nullptr;
    c->startIndex_ = -1;
    c->pendingStart_ = false;
}

void Engine::addRoot(GameObject* o) {
    o->rootIndex_ = roots_.size();
    roots_.push_back(o);
}

void Engine::removeRoot(GameObject* o) {
    size_t i = o->rootIndex_;
    if (i < roots_.size() && roots_[i] == o) {
        // Leaves a hole so that the other rootIndex_ values stay right until compactRoots() closes
        // it. SIZE_MAX marks an object that is no root; it fails the range test, so removing twice
        // does nothing.
        roots_[i] = nullptr;
        ++rootHoles_;
    }
    o->rootIndex_ = SIZE_MAX;
}

// Closes the holes in place and in order: A, null, B becomes A, B, and B's rootIndex_ goes from 2
// to 1. Writing into the vector being read is fine because w never passes the read position.
void Engine::compactRoots() const {
    size_t w = 0;
    for (GameObject* r : roots_) {
        if (!r) continue;
        r->rootIndex_ = w;
        roots_[w++] = r;
    }
    roots_.resize(w);
    rootHoles_ = 0;
}

// ---------------------------------------------------------------- lifecycle

void Engine::enableCallbacks(Component* c) {
    ++hierarchyVersion_;
    // Set before the hook, so that switching off inside onEnable() is recognised as a change and
    // runs onDisable().
    c->callbackEnabled_ = true;
    c->onEnable();
    if (!c->callbackEnabled_) return;  // switched itself off again
    if (c->started_) listAdd(c);  // else it joins the step lists when it starts
    // A component still ahead in the running start batch (index <= -2) starts there; queueing it again
    // would leave an entry that its start cannot drop.
    if (!c->started_ && !c->pendingStart_ && c->startIndex_ > -2) {
        c->pendingStart_ = true;
        // The position is taken before the push, so it names the slot about to be filled.
        c->startIndex_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(c);
    }
}

void Engine::disableCallbacks(Component* c) {
    ++hierarchyVersion_;
    // The flag is cleared and the lists left before the hook runs, so a component that re-enables
    // itself in onDisable() keeps what it joined. An entry in the start queue stays; runStarts()
    // skips it if the component is still off by then.
    c->callbackEnabled_ = false;
    listRemove(c);
    c->onDisable();
}

// Calls awake() at most once per waking. The flag is set first so that re-entry from the hook
// cannot repeat it, and teardown reads it to decide whether onDestroy() is due.
void Engine::wake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    c->awake();
}

void Engine::wakeAndEnable(GameObject* o) {
    // Index loop: a created hook may add components (they get their hooks from attach) or switch the object
    // off again. The transform has no hooks.
    auto& comps = o->components_;
    for (size_t i = 0; i < comps.size() && o->activeInHierarchy_; ++i) {
        Component* c = comps[i].get();
        if (c == o->transform_ || c->destroyPending_) continue;
        wake(c);
        // Tested after wake(), because awake() may have changed enabled_, had the callbacks
        // enabled already, or switched the object off.
        if (c->enabled_ && !c->callbackEnabled_ && o->activeInHierarchy_) enableCallbacks(c);
    }
}

void Engine::componentAttached(Component* c) {
    ++hierarchyVersion_;
    GameObject* o = c->object_;
    // Components of non-live, template or inactive objects get no hooks yet. activateLoaded or
    // refreshActive catches up through wakeAndEnable later.
    if (!o->live_ || o->template_ || !o->activeInHierarchy_) return;
    wake(c);
    if (c->enabled_ && !c->callbackEnabled_ && o->activeInHierarchy_ && !c->destroyPending_) enableCallbacks(c);
}

void Engine::componentEnabledChanged(Component* c) {
    GameObject* o = c->object_;
    // On an inactive or non-live object only the enabled_ flag has changed; wakeAndEnable reads it
    // once the object becomes active. When active, the component is acted on only if enabled_ and
    // the callback state disagree, so setting the same value twice runs no hook.
    if (!o->live_ || o->template_ || !o->activeInHierarchy_ || c->destroyPending_) return;
    if (c->enabled_ && !c->callbackEnabled_) {
        wake(c);
        enableCallbacks(c);
    } else if (!c->enabled_ && c->callbackEnabled_) {
        disableCallbacks(c);
    }
}

void Engine::refreshActive(GameObject* o, bool parentActive) {
    // An object is active only if it and all its ancestors are: a child with activeSelf_ set under
    // an inactive parent ends up inactive. Hooks run only when this result changes, and the field
    // is written first so that they see the new state.
    bool now = o->activeSelf_ && parentActive;
    bool was = o->activeInHierarchy_;
    o->activeInHierarchy_ = now;
    if (o->live_ && !o->template_ && was != now && !o->destroyPending_) {
        auto& comps = o->components_;
        if (now) {
            wakeAndEnable(o);
        } else {
            // Routines stop before the disable hooks, so none can resume on an object that is
            // switching off.
            stopRoutinesOfObject(o);
            for (size_t i = 0; i < comps.size(); ++i)
                if (comps[i]->callbackEnabled_) disableCallbacks(comps[i].get());
        }
    }
    // Copied, since the hooks called in the recursion may change the child list. The children get
    // the field's present value and not `now`, because a hook of this object may have changed it
    // again.
    std::vector<Transform*> kids = o->transform_->children();
    for (Transform* k : kids) refreshActive(&k->gameObject(), o->activeInHierarchy_);
}

void Engine::objectActiveChanged(GameObject* o) {
    Transform* p = o->transform_->parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(o, p ? p->gameObject().activeInHierarchy_ : true);
}

void Engine::reparented(GameObject* o, Transform* oldParent) {
    ++hierarchyVersion_;
    if (o->template_) return;
    Transform* p = o->transform_->parent();
    // Keeps roots_ equal to the parentless objects. A move from one parent to another touches
    // neither branch.
    if (!p && oldParent) addRoot(o);
    if (p && !oldParent) removeRoot(o);
    refreshActive(o, p ? p->gameObject().activeInHierarchy_ : true);
}

void Engine::activateLoaded(GameObject* root) {
    // Mark the subtree live first so components added from awake hooks get their callbacks.
    std::vector<GameObject*> order;
    // An explicit stack gives parent-before-child order. Children are pushed in reverse, so the
    // first child is popped, and later woken, first.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        auto& kids = o->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // Since parents come earlier in `order`, the parent's activeInHierarchy_ is already final when
    // a child reads it.
    for (GameObject* o : order) {
        o->live_ = true;
        Transform* p = o->transform_->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    // The flags are read again for each object because an awake hook may have switched a later one
    // off. An object already woken through refreshActive is not woken twice, as awoken_ and
    // callbackEnabled_ guard against it.
    for (GameObject* o : order)
        if (o->activeInHierarchy_ && !o->destroyPending_) wakeAndEnable(o);
}

// ---------------------------------------------------------------- objects

void Engine::adoptObject(std::unique_ptr<GameObject> o) {
    // Remembers the slot in objects_, so that freeing needs no search. The index must be kept
    // right whenever another object is moved into a freed slot.
    o->storeIndex_ = objects_.size();
    if (!o->transform_->parent() && !o->template_) addRoot(o.get());
    objects_.push_back(std::move(o));
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
    makeCurrent();
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = o.get();
    // Live from the start, unlike a clone: components added to it get their hooks as soon as they
    // are attached, and no activateLoaded call is needed.
    raw->live_ = true;
    adoptObject(std::move(o));
    if (parent) raw->transform_->setParent(parent, false);
    return raw;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    // Copying and waking are separate steps, so the first awake hook already finds the whole copy
    // built and its references remapped.
    GameObject* root = cloneObject(original, parent);
    activateLoaded(root);
    return root;
}

// Takes over a single object; its children must be handed in separately. Templates live in a store
// of their own, out of roots_ and so out of the lookups, until unloadScene() or the destructor
// frees them.
void Engine::adoptTemplate(std::unique_ptr<GameObject> o) {
    o->template_ = true;
    o->live_ = false;
    templateStore_.push_back(std::move(o));
}

void Engine::releaseToTemplates(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A template is as if built as one, never live: what its components joined (step lists, physics, the
        // UI) they leave now, through their disable and destroy hooks, or the store would one day free
        // components a module still holds.
        stopRoutinesOfObject(g);
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->callbackEnabled_) disableCallbacks(c);
            if (c->awoken_) {
                // Cleared before the hook so that onDestroy() runs once, and so that a later
                // teardown of the template does not call it again.
                c->awoken_ = false;
                c->onDestroy();
            }
            listRemove(c);
            dropStart(c);
        }
        g->template_ = true;
        g->live_ = false;
        // Moves ownership from objects_ to the template store without freeing the object. The last
        // object fills the gap: taking slot 1 of 4 moves slot 3 to 1 and updates its storeIndex_.
        size_t i = g->storeIndex_;
        if (i < objects_.size() && objects_[i].get() == g) {
            std::unique_ptr<GameObject> up = std::move(objects_[i]);
            if (i != objects_.size() - 1) {
                objects_[i] = std::move(objects_.back());
                objects_[i]->storeIndex_ = i;
            }
            objects_.pop_back();
            templateStore_.push_back(std::move(up));
        }
        for (Transform* k : g->transform_->children()) stack.push_back(&k->gameObject());
    }
    // Only the top of the subtree can be listed as a root; its descendants all have parents.
    removeRoot(root);
}

GameObject* Engine::cloneObject(const GameObject& original, Transform* parent) {
    makeCurrent();
    // Maps each source object, transform and component to its copy. It is filled during the copy
    // and used afterwards to redirect references.
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, Transform*)> cloneTree = [&](const GameObject& src,
                                                                             Transform* dstParent) {
        auto o = std::make_unique<GameObject>(src.name());
        GameObject* dst = o.get();
        // While this is false, componentAttached and refreshActive run no hooks on the copy;
        // activateLoaded sets it later.
        dst->live_ = false;
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        adoptObject(std::move(o));
        map[&src] = dst;
        map[src.transform_] = dst->transform_;
        if (dstParent) dst->transform_->setParent(dstParent, false);
        // The pose fields are written directly, so markDirty() has to follow by hand.
        dst->transform_->localPosition_ = src.transform_->localPosition_;
        dst->transform_->localRotation_ = src.transform_->localRotation_;
        dst->transform_->localScale_ = src.transform_->localScale_;
        dst->transform_->markDirty();
        for (auto& c : src.components_) {
            if (c.get() == src.transform_ || c->destroyPending_) continue;
            std::unique_ptr<Component> copy = Reflection::cloneComponent(*c);
            if (!copy) {
                Log::warning("instantiate: component type " + c->typeName() + " of '" + src.name() +
                             "' has no reflection table and was not copied");
                continue;
            }
            copy->enabled_ = c->enabled_;
            Component* raw = copy.get();
            dst->addComponentRaw(std::move(copy));
            map[c.get()] = raw;
            pairs.push_back({c.get(), raw});
        }
        for (Transform* k : src.transform_->children()) cloneTree(k->gameObject(), dst->transform_);
        return dst;
    };
    GameObject* root = cloneTree(original, nullptr);
    // Done once the whole tree exists, since a component may refer to an object that is copied
    // after it.
    for (auto& [src, dst] : pairs) Reflection::remapRefs(*dst, map);
    // Attached last, so that cloning an object under itself or a descendant does not add the copy
    // to a child list that is still being walked.
    if (parent) root->transform_->setParent(parent, false);
    return root;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // Pose first, then activate, so created/enabled hooks see the final pose.
    GameObject* o = cloneObject(original, parent);
    o->transform_->setPosition(position);
    o->transform_->setRotation(rotation);
    activateLoaded(o);
    return o;
}

// Only queues: the object stays usable until processDestroys() at the end of the frame. A delay
// counts in scaled time, so a delay of 2 at timeScale 0.5 takes 4 unscaled seconds, and at
// timeScale 0 it never runs out. Null and templates are ignored.
void Engine::destroy(GameObject* o, float delay) {
    if (!o || o->template_) return;
    if (delay > 0)
        delayed_.push_back({Ref<Object>(o), time_.time + delay});
    else
        destroyQueue_.push_back(Ref<Object>(o));
}

void Engine::destroy(Component* c, float delay) {
    // A transform cannot go on its own: the engine uses an object's transform_ without a null
    // check, so it lives as long as the object.
    if (!c || dynamic_cast<Transform*>(c)) return;
    if (delay > 0)
        delayed_.push_back({Ref<Object>(c), time_.time + delay});
    else
        destroyQueue_.push_back(Ref<Object>(c));
}

// Frees at once, so the pointer is dead on return, and so are those to the object's children and
// components.
void Engine::destroyImmediate(GameObject* o) {
    if (o) destroyObjectNow(o);
}
void Engine::destroyImmediate(Component* c) {
    if (c && !dynamic_cast<Transform*>(c)) destroyComponentNow(c);
}

void Engine::processDestroys() {
    if (!delayed_.empty()) {
        // Due targets move to the queue and their entry is reset, which marks it for the erase
        // below.
        for (auto& d : delayed_)
            if (d.deadline <= time_.time + kTimeSlack) destroyQueue_.push_back(d.target), d.target.reset();
        std::erase_if(delayed_, [](const Delayed& d) { return !d.target.rawGeneration(); });
    }
    // The size is read each time round because destroy hooks may queue more; those go in this same
    // pass. A target that no longer resolves is skipped.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* t = destroyQueue_[i].get();
        if (!t) continue;
        if (auto* o = dynamic_cast<GameObject*>(t))
            destroyObjectNow(o);
        else if (auto* c = dynamic_cast<Component*>(t))
            destroyComponentNow(c);
    }
    destroyQueue_.clear();
}

void Engine::destroyObjectNow(GameObject* root) {
    // Stops re-entry: a hook that destroys any object of the dying subtree ends here, as the loop
    // below marks all of them before the first hook runs.
    if (root->destroyPending_) return;
    ++hierarchyVersion_;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->destroyPending_ = true;
        for (Transform* k : o->transform_->children()) stack.push_back(&k->gameObject());
    }
    // All disable hooks in the subtree run before the first destroy hook, so onDisable() can still
    // reach siblings and children. The loops use indexes because a hook may add components.
    for (GameObject* o : subtree) {
        stopRoutinesOfObject(o);
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->callbackEnabled_) disableCallbacks(o->components_[i].get());
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyPending_ = true;
            // Components that were never woken get no onDestroy().
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
        }
    // Routines started from disable/destroy hooks of a dying object must not outlive it.
    for (GameObject* o : subtree) stopRoutinesOfObject(o);
    Transform* t = root->transform_;
    // The link from outside, a parent's list or roots_, is cut before memory is freed.
    if (t->parent_) {
        t->leaveParentList();
    } else {
        removeRoot(root);
    }
    // Reverse order frees children before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(*it);
}

void Engine::freeObject(GameObject* o) {
    // The step lists and start queue hold raw pointers, so these are cleared while the components
    // still exist.
    for (auto& c : o->components_) {
        listRemove(c.get());
        dropStart(c.get());
    }
    // The children were freed just before, so the list would hold dangling pointers when the
    // transform is destroyed.
    o->transform_->children_.clear();
    o->transform_->childHoles_ = 0;
    if (o->template_) {
        auto it = std::find_if(templateStore_.begin(), templateStore_.end(), [o](auto& p) { return p.get() == o; });
        if (it != templateStore_.end()) templateStore_.erase(it);
        return;
    }
    size_t i = o->storeIndex_;
    if (i < objects_.size() && objects_[i].get() == o) {
        if (i != objects_.size() - 1) {
            // The last object takes over the slot and its index is corrected before pop_back()
            // frees this one, so storeIndex_ is already right if a destructor looks at the store.
            std::swap(objects_[i], objects_.back());
            objects_[i]->storeIndex_ = i;
        }
        objects_.pop_back();
    }
}

void Engine::destroyComponentNow(Component* c) {
    if (c->destroyPending_) return;
    ++hierarchyVersion_;
    GameObject* o = c->object_;
    // Routines are stopped here and again below, because onDisable() runs before destroyPending_
    // is set and may still start one. Unlinking a routine reads its owner, so both must happen
    // before the component is freed.
    stopAllRoutines(c);
    if (c->callbackEnabled_) disableCallbacks(c);
    c->destroyPending_ = true;
    if (c->awoken_) {
        c->awoken_ = false;
        c->onDestroy();
    }
    stopAllRoutines(c);
    listRemove(c);
    dropStart(c);
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// ---------------------------------------------------------------- lookups

void Engine::forEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    const auto& roots = this->roots();
    // Walks depth first in sibling order, with reversed pushes as in activateLoaded, and stops as
    // soon as fn returns true. An inactive object is skipped with its whole subtree, which is
    // right because nothing below it can be active. Children are read after fn, so any that fn
    // adds are visited too.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyPending_) continue;
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (fn(*o)) return;
        auto& kids = o->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    forEachObjectUntil([&](GameObject& o) {
        fn(o);
        return false;
    }, includeInactive);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObjectUntil([&](GameObject& o) {
        // The first match in walk order wins; inactive objects are not found.
        if (o.tag_ == tag) found = &o;
        return found != nullptr;
    }, false);
    return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
    }, false);
    return out;
}

GameObject* Engine::find(std::string_view path) const {
    // With a slash, the first part must name an active root and the rest is looked up below it:
    // "A/B/C" seeks "B/C" under each active root named A until one yields an active object.
    // Without a slash, the name may match at any depth.
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : roots_)
            if (r && r->name_ == first && r->activeInHierarchy_) {
                Transform* t = r->transform_->find(path.substr(slash + 1));
                if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObjectUntil([&](GameObject& o) {
        if (o.name_ == path) found = &o;
        return found != nullptr;
    }, false);
    return found;
}

GameObject* Engine::templateById(const std::string& id) const {
    auto it = templates_.find(id);
    return it == templates_.end() ? nullptr : it->second;
}

// Only a lookup entry, with ownership staying in the template store. Registering an id again
// replaces the earlier pointer.
void Engine::registerTemplate(const std::string& id, GameObject* o) { templates_[id] = o; }

// ---------------------------------------------------------------- application

void Engine::setFocus(bool focused) {
    makeCurrent();
    forEachObject([&](GameObject& o) {
        // An index loop, as the hook may add components. Only those with callbacks enabled are
        // told.
        for (size_t i = 0; i < o.components_.size(); ++i)
            if (o.components_[i]->callbackEnabled_) o.components_[i]->onApplicationFocus(focused);
    }, false);
}

void Engine::setPaused(bool paused) {
    // Only notifies the components; frame() goes on advancing time, which depends on timeScale.
    makeCurrent();
    forEachObject([&](GameObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i)
            if (o.components_[i]->callbackEnabled_) o.components_[i]->onApplicationPause(paused);
    }, false);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component* owner, Routine r) {
    GameObject* o = owner ? owner->object_ : nullptr;
    // An id of 0 means nothing was started: no owner, an object that is inactive, not live or a
    // template, or a component being destroyed.
    if (!o || !o->live_ || o->template_ || !o->activeInHierarchy_ || owner->destroyPending_) return 0;
    Routine::Handle h = r.release();
    if (!h) return 0;
    uint32_t slot;
    if (!freeRoutineSlots_.empty()) {
        slot = freeRoutineSlots_.back();
        freeRoutineSlots_.pop_back();
    } else if (routines_.size() < (size_t{1} << kRoutineSlotBits)) {
        slot = static_cast<uint32_t>(routines_.size());
        routines_.emplace_back();
    } else {
        Log::error("startRoutine: too many routines running at once");
        h.destroy();
        return 0;
    }
    // The serial sits above the slot bits, so ids sort in start order and a reused slot gets a
    // different id. With 4 slot bits, serial 5 in slot 3 gives 5 * 16 + 3 = 83, and masking with
    // 15 returns slot 3.
    RoutineId id = (nextRoutineSerial_++ << kRoutineSlotBits) | slot;
    RoutineEntry& e = routines_[slot];
    e = RoutineEntry{};
    e.handle = h;
    e.owner = owner;
    e.id = id;
    // Pushed to the front of the object's list, which links table slots by index with a negative
    // value as its end. Indexes survive growth of the table where pointers would not.
    e.next = o->routineHead_;
    if (e.next >= 0) routines_[static_cast<size_t>(e.next)].prev = static_cast<int32_t>(slot);
    o->routineHead_ = static_cast<int32_t>(slot);
    o->routineCount_++;
    ++liveRoutines_;
    // Runs up to its first wait right away, so the routine may already have ended when the caller
    // receives the id.
    resumeRoutine(slot);
    return id;
}

void Engine::unlinkRoutine(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    // A null owner means already unlinked, so the counts are lowered once however the routine
    // ends. The owner must still exist here, since its object holds the list head.
    if (!e.owner) return;
    GameObject* o = e.owner->object_;
    if (e.prev >= 0)
        routines_[static_cast<size_t>(e.prev)].next = e.next;
    else
        o->routineHead_ = e.next;
    if (e.next >= 0) routines_[static_cast<size_t>(e.next)].prev = e.prev;
    e.prev = e.next = -1;
    e.owner = nullptr;
    o->routineCount_--;
    --liveRoutines_;
}

void Engine::freeRoutineSlot(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    e.handle = {};
    // Ids still filed in the timers or the polled list no longer match the slot, which is how
    // runRoutines() recognises and skips them.
    e.id = 0;
    e.stopped = false;
    freeRoutineSlots_.push_back(slot);
}

void Engine::resumeRoutine(uint32_t slot) {
    Routine::Handle h = routines_[slot].handle;
    // Tells stopEntry that the frame is executing: a coroutine may only be destroyed while
    // suspended, so a stop from inside is put off until resume() returns.
    routines_[slot].running = true;
    h.resume();
    RoutineEntry& e = routines_[slot];  // the table may have grown meanwhile
    e.running = false;
    if (h.done() || e.stopped) {
        // Unlinked before the frame is destroyed, so a stop issued by a local's destructor finds
        // no owner and does nothing. The slot is released last and cannot be reused in the
        // meantime.
        unlinkRoutine(slot);
        h.destroy();
        freeRoutineSlot(slot);
        return;
    }
    fileRoutine(slot);
}

void Engine::fileRoutine(uint32_t slot) {
    const RoutineEntry& e = routines_[slot];
    const WaitState& w = e.handle.promise().wait;
    if (w.kind == WaitKind::Scaled || w.kind == WaitKind::Unscaled) {
        const bool scaled = w.kind == WaitKind::Scaled;
        const double now = (scaled ? time_.time : time_.unscaledTime) + kTimeSlack;
        if (w.deadline != w.deadline) return;  // not a number: never due (still stoppable)
        // Only deadlines still ahead go to the timers, which spares testing them every frame: at
        // time 10, a deadline of 12 is inserted there, while one of 10 is polled next frame.
        if (w.deadline > now) {
            (scaled ? scaledTimers_ : unscaledTimers_).insert(w.deadline, e.id);
            return;
        }
        // Already due: it resumes next frame, tested with the rest.
    }
    polledRoutines_.push_back(e.id);
}

void Engine::stopEntry(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    if (!e.handle || e.stopped || !e.owner) return;
    unlinkRoutine(slot);
    if (e.running) {
        e.stopped = true;  // freed when it suspends (resumeRoutine)
        return;
    }
    // The handle is copied and the slot released first, because the locals' destructors may start
    // or stop routines and grow the table, leaving `e` dangling.
    Routine::Handle h = e.handle;
    freeRoutineSlot(slot);
    h.destroy();
}

void Engine::stopRoutine(Component* owner, RoutineId id) {
    // The low bits give the slot, and the full id must still match, so the id of a finished
    // routine cannot stop its successor in the slot. A component can stop only its own routines
    // this way.
    size_t slot = id & ((RoutineId{1} << kRoutineSlotBits) - 1);
    if (!id || slot >= routines_.size()) return;
    if (routines_[slot].id == id && routines_[slot].owner == owner) stopEntry(static_cast<uint32_t>(slot));
}

void Engine::stopRoutinesOf(GameObject* o, const Component* owner) {
    // A null owner stops all routines of the object, otherwise only those of that component. The
    // count makes the common case of no routines cheap.
    if (!o || o->routineCount_ == 0) return;
    // Collected first: destroying a routine's frame runs its locals' destructors, which may stop others.
    RoutineId local[16];
    std::vector<RoutineId> more;
    size_t n = 0;
    for (int32_t i = o->routineHead_; i >= 0; i = routines_[static_cast<size_t>(i)].next) {
        const RoutineEntry& e = routines_[static_cast<size_t>(i)];
        if (owner && e.owner != owner) continue;
        // Up to 16 ids fit on the stack, so the usual stop needs no allocation.
        if (n < 16)
            local[n++] = e.id;
        else
            more.push_back(e.id);
    }
    auto stop = [&](RoutineId id) {
        size_t slot = id & ((RoutineId{1} << kRoutineSlotBits) - 1);
        // Checked again because an earlier stop in this loop may have ended the routine. The slot
        // needs no range check, as the table does not shrink while routines run.
        if (routines_[slot].id == id) stopEntry(static_cast<uint32_t>(slot));
    };
    for (size_t i = 0; i < n; ++i) stop(local[i]);
    for (RoutineId id : more) stop(id);
}

void Engine::stopAllRoutines(Component* owner) {
    if (owner) stopRoutinesOf(owner->object_, owner);
}

bool Engine::isRoutineRunning(RoutineId id) const {
    size_t slot = id & ((RoutineId{1} << kRoutineSlotBits) - 1);
    // A routine stopped while executing has lost its owner and counts as not running, even though
    // its frame still exists.
    return id && slot < routines_.size() && routines_[slot].id == id && routines_[slot].owner;
}

bool Engine::hasRunningRoutines(const Component* owner) const {
    if (!owner || !owner->object_) return false;
    for (int32_t i = owner->object_->routineHead_; i >= 0; i = routines_[static_cast<size_t>(i)].next)
        if (routines_[static_cast<size_t>(i)].owner == owner) return true;
    return false;
}

bool Engine::routineReady(const RoutineEntry& e) const {
    const WaitState& w = e.handle.promise().wait;
    // However short the wait, it cannot end in the frame it recorded, so a routine is not resumed
    // twice in one frame by a zero wait.
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::Scaled: return time_.time + kTimeSlack >= w.deadline;
        case WaitKind::Unscaled: return time_.unscaledTime + kTimeSlack >= w.deadline;
        // A missing predicate counts as fulfilled, so the routine does not hang.
        case WaitKind::Until: return !w.predicate || w.predicate();
        // Also ready when the awaited routine was stopped or its id is 0 or outdated, not only
        // when it finished.
        case WaitKind::Routine: return !isRoutineRunning(w.routineId);
        case WaitKind::NextFrame:
        case WaitKind::None: return true;
    }
    return true;
}

void Engine::runRoutines() {
    // This frame's candidates: the waits tested every frame and the timers now due. They resume in start
    // order (ids sort so), each tested when its turn comes, so one resumed earlier in the frame can satisfy
    // (or stop) one later in it.
    auto& due = dueRoutines_;
    due.clear();
    // The swap leaves polledRoutines_ empty, so whatever is filed during the loop waits for the
    // next frame and `due` does not grow while it is walked.
    std::swap(due, polledRoutines_);
    scaledTimers_.collect(time_.time + kTimeSlack, due);
    unscaledTimers_.collect(time_.unscaledTime + kTimeSlack, due);
    if (!std::is_sorted(due.begin(), due.end())) std::sort(due.begin(), due.end());
    const RoutineId mask = (RoutineId{1} << kRoutineSlotBits) - 1;
    for (size_t k = 0; k < due.size(); ++k) {
        const RoutineId id = due[k];
        const auto slot = static_cast<uint32_t>(id & mask);
        if (slot >= routines_.size()) continue;
        const RoutineEntry& e = routines_[slot];
        if (e.id != id || !e.owner || e.stopped) continue;  // ended or stopped since it was filed
        if (!routineReady(e)) {
            // Filed again, or a wait that is not over would be forgotten, since its entry has been
            // taken from the lists.
            fileRoutine(slot);
            continue;
        }
        resumeRoutine(slot);
    }
    due.clear();
}

// ---------------------------------------------------------------- scenes

bool Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildTable_.size())) {
        Log::error("loadScene: index " + std::to_string(index) + " is outside the build table (0.." +
                   std::to_string(static_cast<int>(buildTable_.size()) - 1) + ")");
        return false;
    }
    // Only records the request; frame() carries it out after the destroys. A second request in the
    // same frame replaces the first.
    pendingScene_ = index;
    return true;
}

bool Engine::loadScene(const std::string& name) {
    for (size_t i = 0; i < buildTable_.size(); ++i) {
        // Accepts the file name without folder and extension, so "maps/cave.scene" answers to
        // "cave", or the name that sceneNameOf gives for the file. The first match in the build
        // table wins.
        std::string stem = buildTable_[i];
        if (auto s = stem.find_last_of('/'); s != std::string::npos) stem = stem.substr(s + 1);
        if (auto d = stem.find_last_of('.'); d != std::string::npos) stem = stem.substr(0, d);
        if (stem == name || SceneLoader::sceneNameOf(assetsRoot_ + "/" + buildTable_[i]) == name)
            return loadScene(static_cast<int>(i));
    }
    Log::error("loadScene: no scene named '" + name + "' in the build table");
    return false;
}

void Engine::unloadScene() {
    // Collected first, because destroying changes roots_. Persistent roots survive with their
    // whole subtree.
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots())
        if (!r->persistent_) doomed.push_back(r);
    for (GameObject* r : doomed) destroyObjectNow(r);
    // Templates are freed without hooks, so their components are taken out of the step lists
    // first. The id table is emptied along with them, as it points into this store.
    for (auto& t : templateStore_) {
        for (auto& c : t->components_) listRemove(c.get());
    }
    templates_.clear();
    templateStore_.clear();
}

void Engine::doSceneLoad() {
    int index = pendingScene_;
    // Cleared before loading, so a hook that requests another scene during the load is not
    // overwritten and is served next frame.
    pendingScene_ = -1;
    std::vector<SceneReport> reports;
    loadSceneNow(index, &reports);
}

bool Engine::loadSceneNow(int index, std::vector<SceneReport>* reports) {
    if (index < 0 || index >= static_cast<int>(buildTable_.size())) {
        Log::error("loadScene: index " + std::to_string(index) + " is outside the build table");
        return false;
    }
    return loadSceneFileNow(assetsRoot_ + "/" + buildTable_[index], index, reports);
}

bool Engine::loadSceneFileNow(const std::string& path, int index, std::vector<SceneReport>* reports) {
    makeCurrent();
    // The old scene goes before the new file is read. If the load fails, it is not restored:
    // activeScene_ then keeps the index and path but has an empty name.
    unloadScene();
    SceneInfo previous = activeScene_;
    std::vector<SceneReport> local;
    std::vector<SceneReport>& out = reports ? *reports : local;
    std::vector<GameObject*> newRoots;
    std::string name;
    bool ok = SceneLoader::load(*this, path, out, newRoots, name);
    lastLoadProblems_.clear();
    for (const auto& r : out) {
        Log::warning(r.toString());
        lastLoadProblems_.push_back(r.toString());
    }
    activeScene_ = {index, ok ? name : std::string(), path};
    // Waking waits until the loader has finished and activeScene_ is set, so awake hooks see the
    // new scene. Modules are told next, and sceneChanged_ listeners last.
    for (GameObject* r : newRoots) activateLoaded(r);
    for (EngineModule* m : moduleList_) m->sceneLoaded();
    sceneChanged_.emit(previous, activeScene_);
    return ok;
}

// ---------------------------------------------------------------- free functions

GameObject* createObject(std::string name, Transform* parent) {
    // These forwarders need a living engine: the current one is null until an engine has been
    // constructed.
    return Engine::current()->createObject(std::move(name), parent);
}
GameObject* instantiate(const GameObject& original, Transform* parent) {
    return Engine::current()->instantiate(original, parent);
}
GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return Engine::current()->instantiate(original, position, rotation, parent);
}
void destroy(GameObject* o, float delay) { Engine::current()->destroy(o, delay); }
void destroy(Component* c, float delay) { Engine::current()->destroy(c, delay); }
void destroyImmediate(GameObject* o) { Engine::current()->destroyImmediate(o); }

}  // namespace hn
