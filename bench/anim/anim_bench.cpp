// Cost of the animation step: many Animators each posing a child and one reflected field per frame, and
// the same under a cross-fade (two clips sampled and blended).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"
#include "engine/anim/register_anim.h"
#include "engine/core/engine.h"
#include "engine/scene/assets.h"

namespace {

using namespace hn;

// What the clips act on: the track "Glow.intensity" writes the field and the clip event calls
// "pulse", both found by the names given in reflect().
class Glow : public Component {
public:
    float intensity = 1;
    int pulses = 0;
    void pulse() { ++pulses; }
    static void reflect(Reflect<Glow>& r) {
        r.field("intensity", &Glow::intensity).method("pulse", &Glow::pulse);
    }
};

// Builds a two-state controller. Glow is registered under the same name the clips use in their
// property track.
std::shared_ptr<AnimatorController> makeController() {
    registerAnimTypes();
    Reflection::add<Glow>("Glow");
    std::string err;
    // Each clip moves and turns the child "Arm" over one second and takes the intensity from 0 up
    // to `to` at 0.5 and back to 0, with an event at that peak. Only `to` differs between the two
    // clips.
    auto clip = [&](const char* name, float to) {
        nlohmann::json j = {
            {"loop", true},
            {"tracks",
             {{{"path", "Arm"}, {"property", "position"}, {"keys", {{0, 0, 0, 0}, {1, to, 1, 0}}}},
              {{"path", "Arm"}, {"property", "rotation.y"}, {"keys", {{0, 0}, {1, 90}}}},
              {{"property", "Glow.intensity"}, {"keys", {{0, 0}, {0.5, to}, {1, 0}}}}}},
            {"events", {{{"time", 0.5}, {"method", "pulse"}}}}};
        Assets::put<AnimationClip>(name, AnimationClip::fromJson(j, name, err));
    };
    // The controller's states refer to the clips by these asset names.
    clip("bench/a", 1);
    clip("bench/b", 2);
    // A duration of 1000 is very long against steps of 1/60, so the fade stays under way over many
    // timed iterations.
    return AnimatorController::fromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "fast", "type": "bool"}],
        "states": [{"name": "A", "clip": "bench/a"}, {"name": "B", "clip": "bench/b"}],
        "transitions": [
            {"from": "A", "to": "B", "duration": 1000,
             "conditions": [{"parameter": "fast", "mode": "If"}]}]})"),
                                        "bench", err);
}

// `fading` sets the "fast" parameter, the condition for going from A to B; when false, the
// animators stay in A.
void run(benchmark::State& st, bool fading) {
    Engine engine;
    auto ctrl = makeController();
    const int n = static_cast<int>(st.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        GameObject* o = engine.createObject("o");
        // The name must match the "Arm" path of the tracks. The track without a path needs Glow on
        // the animator's own object.
        engine.createObject("Arm", &o->transform());
        o->addComponent<Glow>();
        auto* a = o->addComponent<Animator>();
        a->setRuntimeAnimatorController(ctrl);
        a->setBool("fast", fading);
        animators.push_back(a);
    }
    AnimModule& m = engine.module<AnimModule>();
    m.advance(1.0f / 60, 1.0f / 60);  // bind outside the timed loop
    for (auto _ : st) m.advance(1.0f / 60, 1.0f / 60);
    // One item is one animator stepped once, so the rates for 100 and 1000 animators can be
    // compared directly.
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_AnimatorStep(benchmark::State& st) { run(st, false); }
void BM_AnimatorStepCrossFading(benchmark::State& st) { run(st, true); }

BENCHMARK(BM_AnimatorStep)->Arg(100)->Arg(1000);
BENCHMARK(BM_AnimatorStepCrossFading)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
