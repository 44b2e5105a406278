/*
 * Keeps lists of Animators and Animations and advances the enabled ones: fixedStep drives
 * animators in AnimatePhysics mode, advance the rest. Entries may come and go during a tick, so
 * both passes raise iterating_ first. Removal then only empties an entry, and the outermost pass
 * erases empty ones when it ends.
 */
#include "engine/anim/anim_module.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

namespace hn {

namespace {

// Leaving during a pass only clears the entry, so the pass never skips or repeats anyone.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T* a, bool iterating) {
    for (auto& r : list)
        if (r.get() == a) r.reset();
    if (!iterating) std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

template <class T>
void addTo(std::vector<Ref<T>>& list, T* a) {
    // Adding twice has no effect. One that leaves and rejoins during a pass gets a new entry past
    // the count taken at the start, so it waits for the next pass.
    if (std::none_of(list.begin(), list.end(), [a](const Ref<T>& r) { return r.get() == a; }))
        list.push_back(a);
}

}  // namespace

template <class T>
void AnimModule::compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void AnimModule::add(Animator* a) { addTo(animators_, a); }
void AnimModule::remove(Animator* a) { removeFrom(animators_, a, iterating_ > 0); }
void AnimModule::add(Animation* a) { addTo(animations_, a); }
void AnimModule::remove(Animation* a) { removeFrom(animations_, a, iterating_ > 0); }

size_t AnimModule::animatorCount() const {
    // Entries emptied during a pass remain until it ends, so size() could count too many.
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](auto& r) { return bool(r); }));
}
size_t AnimModule::animationCount() const {
    return static_cast<size_t>(
        std::count_if(animations_.begin(), animations_.end(), [](auto& r) { return bool(r); }));
}

void AnimModule::fixedStep(float dt) {
    ++iterating_;
    // Ones that join during the pass start next time.
    const size_t n = animators_.size();
    // Goes by index because an add during a tick can reallocate the vector. n stays in range since
    // nothing is erased while iterating_ is above zero.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled() && a->updateMode == AnimatorUpdateMode::AnimatePhysics)
            a->tick(dt);
    }
    if (--iterating_ == 0) compact(animators_);
}

void AnimModule::advance(float dt, float unscaledDt) {
    ++iterating_;
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        switch (a->updateMode) {
            case AnimatorUpdateMode::Normal:
                a->tick(dt);
                break;
            case AnimatorUpdateMode::UnscaledTime:
                a->tick(unscaledDt);
                break;
            // fixedStep ticks these; doing it here as well would advance them twice.
            case AnimatorUpdateMode::AnimatePhysics:
                break;
        }
    }
    const size_t m = animations_.size();
    for (size_t i = 0; i < m; ++i)
        if (Animation* a = animations_[i].get(); a && a->isActiveAndEnabled()) a->advance(dt);
    if (--iterating_ == 0) {
        compact(animators_);
        compact(animations_);
    }
}

}  // namespace hn
