#pragma once
// The animation service: steps every active, enabled Animator and Animation at frame step 8 (Animators in
// AnimatePhysics mode on each physics step instead). Components join it when enabled and leave when
// disabled.

#include <vector>

#include "engine/core/engine.h"

namespace hn {

class Animator;
class Animation;

class AnimModule : public EngineModule {
public:
    /// Animation runs first among the step-8 services (navigation and audio read the posed objects), and
    /// before the physics simulation on a physics step.
    int moduleOrder() const override { return -100; }
    void fixedStep(float dt) override;
    void advance(float dt, float unscaledDt) override;

    void add(Animator* a);
    void remove(Animator* a);
    void add(Animation* a);
    void remove(Animation* a);
    size_t animatorCount() const;
    size_t animationCount() const;

private:
    template <class T>
    void compact(std::vector<Ref<T>>& list);
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    int iterating_ = 0;
};

}  // namespace hn
