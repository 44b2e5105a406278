/*
 * Runs a one-layer state machine and writes the resulting pose. Each step first makes sure the
 * runtime state matches the assigned controller, then moves the playing state or both sides of a
 * fade, looks for a transition when no fade is running, writes the sampled or blended properties,
 * and runs event handlers last because they may destroy the component. current_ is the state being
 * played or left and next_ the one being faded in. Parameters sit in params_ in the definition's
 * order, so conditions reach them by index. State times are unwrapped clip seconds.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hn {

namespace {

constexpr std::string_view kBaseLayerPrefix = "Base Layer.";

const char* parameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

bool isBoolLike(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

// "Base Layer.Run" and "Run" both match a state named "Run". An info without a state has an empty
// name and matches nothing, not even an empty query.
bool AnimatorStateInfo::isName(std::string_view n) const {
    if (name.empty()) return false;
    if (n.starts_with(kBaseLayerPrefix)) n.remove_prefix(kBaseLayerPrefix.size());
    return n == name;
}

// ------------------------------------------------------------------ binding to a controller

bool Animator::ensureBound() {
    // Called at the start of the public operations, so a controller assigned at any time takes
    // effect on next use. A different controller starts over with its default state and
    // parameters; a new version of the same one keeps both and merely binds the changed clips.
    // Returns false while there is no definition to run.
    if (controller && controller->destroyed()) controller.reset();
    if (controller != bound_) {
        bound_ = controller;
        def_ = bound_ ? bound_->definition() : nullptr;
        boundVersion_ = bound_ ? bound_->version() : 0;
        bindingsBuilt_ = false;
        resetState();
    } else if (bound_ && bound_->version() != boundVersion_) {
        // Substituted clips: keep the state, bind whatever the new clips drive.
        boundVersion_ = bound_->version();
        def_ = bound_->definition();
        // If the bindings do not exist yet there is nothing to extend: buildBindings() will read
        // the new clips itself.
        if (bindingsBuilt_)
            for (int i = 0; def_ && i < def_->slotCount(); ++i)
                if (auto c = bound_->clip(i)) bindings_.tracksOf(c);
    }
    return def_ != nullptr;
}

// Refills params_ in the same order as def_->parameters(), which lets one index serve both.
// Pointers returned earlier by param() are invalid after this.
void Animator::resetState() {
    params_.clear();
    inTransition_ = false;
    current_ = next_ = Playing{};
    if (!def_) return;
    for (auto& p : def_->parameters()) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    current_.state = def_->defaultState();
}

// Binds the clips of all slots, not just the playing one, so that apply() can also write defaults
// for properties that only other states animate.
void Animator::buildBindings() {
    bindings_.reset(&gameObject(), "Animator on '" + name() + "'");
    for (int i = 0; def_ && i < def_->slotCount(); ++i)
        if (auto c = bound_->clip(i)) bindings_.tracksOf(c);
    bindingsBuilt_ = true;
}

// Logs once per key, since scripts tend to repeat the same call each frame. The prefix in a key,
// such as "param|" or "state|", keeps equal names of different kinds apart.
void Animator::warn(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::warning("Animator on '" + name() + "': " + message);
}

bool Animator::checkLayer(int layer) {
    // -1 is accepted as well as 0, and both mean the single layer.
    if (layer == -1 || layer == 0) return true;
    warn("layer|" + std::to_string(layer),
         "layer " + std::to_string(layer) + " does not exist (there is one layer)");
    return false;
}

// ------------------------------------------------------------------ parameters

Animator::ParamValue* Animator::param(std::string_view n, AnimatorParameterType type, const char* asked) {
    // Binding comes first so a value set right after assigning a controller lands in that
    // controller's table. On a missing controller, unknown name or wrong type it warns and returns
    // null; setters then do nothing and getters return false or 0. The pointer is for immediate
    // use.
    if (!ensureBound()) {
        warn("nocontroller", "no controller to set or read '" + std::string(n) + "' on");
        return nullptr;
    }
    int i = def_->parameterIndex(n);
    if (i < 0) {
        warn("param|" + std::string(n), "parameter '" + std::string(n) + "' does not exist");
        return nullptr;
    }
    AnimatorParameterType actual = def_->parameters()[i].type;
    // Bool and Trigger share the field b, so either accessor works on either type; Float and Int
    // must match exactly.
    if (actual != type && !(isBoolLike(actual) && isBoolLike(type))) {
        warn("type|" + std::string(n),
             "parameter '" + std::string(n) + "' is " + parameterTypeName(actual) + ", not " + asked);
        return nullptr;
    }
    return &params_[i];
}

void Animator::setBool(std::string_view n, bool v) {
    if (auto* p = param(n, AnimatorParameterType::Bool, "a bool")) p->b = v;
}
bool Animator::getBool(std::string_view n) {
    auto* p = param(n, AnimatorParameterType::Bool, "a bool");
    return p && p->b;
}
void Animator::setInteger(std::string_view n, int v) {
    if (auto* p = param(n, AnimatorParameterType::Int, "an int")) p->i = v;
}
int Animator::getInteger(std::string_view n) {
    auto* p = param(n, AnimatorParameterType::Int, "an int");
    return p ? p->i : 0;
}
void Animator::setFloat(std::string_view n, float v) {
    if (auto* p = param(n, AnimatorParameterType::Float, "a float")) p->f = v;
}
float Animator::getFloat(std::string_view n) {
    auto* p = param(n, AnimatorParameterType::Float, "a float");
    return p ? p->f : 0.0f;
}
// The trigger stays set until a transition that tests it starts or resetTrigger() clears it, so
// one set during a fade is still waiting when the fade ends.
void Animator::setTrigger(std::string_view n) {
    if (auto* p = param(n, AnimatorParameterType::Trigger, "a trigger")) p->b = true;
}
void Animator::resetTrigger(std::string_view n) {
    if (auto* p = param(n, AnimatorParameterType::Trigger, "a trigger")) p->b = false;
}
bool Animator::hasParameter(std::string_view n) const {
    // Reads the assigned controller directly, as this const query must not rebind or reset the
    // state.
    const AnimatorController* d = controller && !controller->destroyed() ? controller->definition() : nullptr;
    return d && d->parameterIndex(n) >= 0;
}

// ------------------------------------------------------------------ states

std::shared_ptr<const AnimationClip> Animator::clipOf(int state) const {
    if (!def_ || state < 0) return nullptr;
    return bound_->clip(def_->states()[state].clip);
}

double Animator::lengthOf(int state) const {
    auto c = clipOf(state);
    // A state without a clip still runs a 1 s timeline so exit times on it work.
    return c && c->length > 0 ? c->length : 1.0;
}

// Speed 2 with a speed parameter at 0.5 gives 1. A negative result plays the state backwards; the
// Animator's own speed is multiplied in separately by advance().
float Animator::stateSpeed(int state) const {
    const AnimatorState& s = def_->states()[state];
    return s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f);
}

bool Animator::hasState(std::string_view n) const {
    const AnimatorController* d = controller && !controller->destroyed() ? controller->definition() : nullptr;
    return d && d->stateIndex(n) >= 0;
}

int Animator::stateToPlay(std::string_view stateName, int layer) {
    if (!checkLayer(layer)) return -1;
    if (!ensureBound()) {
        warn("nocontroller", "no controller to play '" + std::string(stateName) + "' on");
        return -1;
    }
    int s = def_->stateIndex(stateName);
    if (s < 0)
        warn("state|" + std::string(stateName), "state '" + std::string(stateName) + "' does not exist");
    return s;
}

// A non-finite normalizedTime means that no time was given; then a state already playing, or being
// faded in, is left alone and repeated calls do not restart it. With a time the state always
// restarts there: 0.25 in a 2 s state is 0.5 s. Any running fade is dropped.
void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    int s = stateToPlay(stateName, layer);
    if (s < 0) return;
    const bool timeGiven = std::isfinite(normalizedTime);
    const Playing& playing = inTransition_ ? next_ : current_;
    if (!timeGiven && playing.state == s) return;
    inTransition_ = false;
    current_ = {s, timeGiven ? normalizedTime * lengthOf(s) : 0.0, true};
}

void Animator::crossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
    startFade(stateName, normalizedDuration, true, layer, normalizedTime);
}

void Animator::crossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTime) {
    startFade(stateName, seconds, false, layer, normalizedTime);
}

void Animator::startFade(std::string_view stateName, double duration, bool normalized, int layer,
                         float normalizedTime) {
    int s = stateToPlay(stateName, layer);
    if (s < 0) return;
    const bool timeGiven = std::isfinite(normalizedTime);
    if (!timeGiven && (inTransition_ ? next_ : current_).state == s) return;
    if (inTransition_) current_ = next_;  // a fade in progress completes at once
    // Measured against the state being left, after the line above has settled which one that is:
    // 0.25 of a 2 s state is 0.5 s. With no state, lengthOf() answers 1.
    double seconds = normalized ? duration * lengthOf(current_.state) : duration;
    next_ = {s, timeGiven ? normalizedTime * lengthOf(s) : 0.0, true};
    // With nothing playing there is nothing to fade from.
    fadeToNext(current_.state < 0 ? 0 : seconds);
}

// normalizedTime is not wrapped, so 2.5 on a looping state means halfway through the third pass.
// length is the real duration at the state's speed: a 2 s clip at total speed 2 reports 1. At
// speed 0 the plain clip length is used instead of dividing by zero.
AnimatorStateInfo Animator::infoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!def_ || p.state < 0) return info;
    const AnimatorState& s = def_->states()[p.state];
    auto clip = clipOf(p.state);
    double len = lengthOf(p.state);
    float mult = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
    float total = std::fabs(s.speed * mult);
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = static_cast<float>(p.time / len);
    info.length = static_cast<float>(total > 0 ? len / total : len);
    info.speed = s.speed;
    info.speedMultiplier = mult;
    info.loop = clip && clip->loop;
    return info;
}

// During a fade this is still the state being left; the one coming in is reported by
// getNextAnimatorStateInfo().
AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) {
    if (layer != 0 && !checkLayer(layer)) return {};
    ensureBound();
    return infoOf(current_);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) {
    if (layer != 0 && !checkLayer(layer)) return {};
    ensureBound();
    return inTransition_ ? infoOf(next_) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) {
    if (layer != 0 && !checkLayer(layer)) return false;
    ensureBound();
    return inTransition_;
}

// ------------------------------------------------------------------ stepping

void Animator::step(Playing& p, double seconds) {
    if (p.state < 0) return;
    // The time is stored unwrapped, which lets eventsBetween() see each loop passed in a long
    // step. Events are appended to crossed_, so in a fade both states contribute, the outgoing one
    // first.
    const double from = p.time, to = from + seconds * stateSpeed(p.state);
    if (auto clip = clipOf(p.state))
        clip->eventsBetween(from, to, p.fresh, clip->loop ? ClipWrap::Loop : ClipWrap::Clamp, crossed_);
    p.time = to;
    p.fresh = false;
}

bool Animator::exitReached(const AnimatorTransition& t, double fromN, double toN, bool fresh) const {
    auto clip = clipOf(current_.state);
    const double e = t.exitTime;
    if (!(clip && clip->loop)) return toN >= e;
    // A looping state reaches its exit time once per loop: at e, e + 1, e + 2, ...
    double k = std::max(0.0, std::ceil(fromN - e));
    // A point exactly at the start was already counted by the previous step, unless the state has
    // just begun.
    if (!fresh && e + k <= fromN) k += 1;
    return e + k <= toN;
}

// Returns the index of the first transition that passes, or -1. Any-state transitions are tried
// before the current state's own, each list in its stored order, so that order is the priority.
// All conditions of a transition must hold, along with its exit time if it has one.
int Animator::pickTransition(double fromN, double toN, bool fresh) const {
    auto passes = [&](const AnimatorTransition& t) {
        if (t.hasExitTime && !exitReached(t, fromN, toN, fresh)) return false;
        for (auto& c : t.conditions) {
            const ParamValue& v = params_[c.parameter];
            const bool isInt = def_->parameters()[c.parameter].type == AnimatorParameterType::Int;
            const float num = isInt ? static_cast<float>(v.i) : v.f;
            bool ok = false;
            switch (c.mode) {
                case AnimatorConditionMode::If:
                    ok = v.b;
                    break;
                case AnimatorConditionMode::IfNot:
                    ok = !v.b;
                    break;
                case AnimatorConditionMode::Greater:
                    ok = num > c.threshold;
                    break;
                case AnimatorConditionMode::Less:
                    ok = num < c.threshold;
                    break;
                case AnimatorConditionMode::Equals:
                    // The threshold is a float, so it is rounded to the nearest integer before the
                    // exact comparison.
                    ok = v.i == static_cast<int>(std::lround(c.threshold));
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = v.i != static_cast<int>(std::lround(c.threshold));
                    break;
            }
            if (!ok) return false;
        }
        return true;
    };
    for (int i : def_->anyStateTransitions()) {
        const AnimatorTransition& t = def_->transitions()[i];
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (passes(t)) return i;
    }
    for (int i : def_->states()[current_.state].transitions)
        if (passes(def_->transitions()[i])) return i;
    return -1;
}

// Consumes just the triggers this transition tests; others stay set for later. A relative duration
// and the offset are fractions: duration 0.25 on a 2 s state fades for 0.5 s, while the offset is
// scaled by the target state's length.
void Animator::startTransition(int index) {
    const AnimatorTransition& t = def_->transitions()[index];
    for (auto& c : t.conditions)
        if (def_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            params_[c.parameter].b = false;
    double seconds = t.fixedDuration ? t.duration : t.duration * lengthOf(current_.state);
    next_ = {t.to, t.offset * lengthOf(t.to), true};
    fadeToNext(seconds);
}

// Expects next_ to be filled in already. A duration of zero or less switches at once, which also
// guarantees that fadeDuration_ is above zero whenever apply() divides by it.
void Animator::fadeToNext(double seconds) {
    if (seconds <= 0) {
        current_ = next_;
        inTransition_ = false;
        return;
    }
    inTransition_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
}

// Samples one or both states, then decides per property. A state supplies a value if its clip
// drives the property or, with writeDefaults, the property's default. Two values are blended, a
// single one is written at full strength without fading, and with none the property keeps what it
// has.
void Animator::apply() {
    const size_t n = static_cast<size_t>(bindings_.size());
    if (n == 0) return;
    auto sampleInto = [&](const Playing& p, std::vector<ClipBindings::Values>& out,
                          std::vector<uint8_t>& has) {
        has.assign(n, 0);
        out.resize(n);
        if (auto clip = clipOf(p.state)) {
            bindings_.sample(
                clip,
                static_cast<float>(clip->localTime(p.time, clip->loop ? ClipWrap::Loop : ClipWrap::Clamp)),
                out, has);
        }
    };
    sampleInto(current_, a_, hasA_);
    const bool fading = inTransition_ && next_.state >= 0;
    if (fading) sampleInto(next_, b_, hasB_);
    const bool defaultsA = current_.state >= 0 && def_->states()[current_.state].writeDefaults;
    const bool defaultsB = fading && def_->states()[next_.state].writeDefaults;
    // The weight of the incoming state: 0.1 s into a 0.4 s fade gives 0.25.
    const float w = fading ? static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0)) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const int b = static_cast<int>(i);
        bool haveA = hasA_[i] || defaultsA, haveB = fading && (hasB_[i] || defaultsB);
        if (haveA && !hasA_[i]) a_[i] = bindings_.defaults(b);
        if (haveB && !hasB_[i]) b_[i] = bindings_.defaults(b);
        if (haveA && haveB)
            bindings_.write(b, bindings_.blend(b, a_[i], b_[i], w));
        else if (haveA)
            bindings_.write(b, a_[i]);
        else if (haveB)
            bindings_.write(b, b_[i]);
    }
}

void Animator::advance(float seconds) {
    if (!ensureBound() || current_.state < 0) return;
    if (!bindingsBuilt_) buildBindings();
    const double dt = static_cast<double>(seconds) * speed;
    crossed_.clear();
    if (inTransition_) {
        step(current_, dt);
        step(next_, dt);
        // Uses the absolute step, so a fade also finishes while playing backwards; at speed 0 it
        // stands still.
        fadeElapsed_ += std::fabs(dt);
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            inTransition_ = false;
        }
    } else {
        // Start time and fresh flag are taken before step() overwrites both, since the exit time
        // test needs the whole interval.
        const double len = lengthOf(current_.state);
        const bool fresh = current_.fresh;
        const double fromN = current_.time / len;
        step(current_, dt);
        // Checked only outside a fade, so transitions cannot interrupt one. The new state starts
        // at its offset and first moves on the next step.
        int t = pickTransition(fromN, current_.time / len, fresh);
        if (t >= 0) startTransition(t);
    }
    if (writePose_) apply();
    writePose_ = true;  // reset before the handlers, which may destroy this Animator
    if (crossed_.empty()) return;
    std::vector<ClipBindings::Call> calls;
    bindings_.resolveEvents(crossed_, calls);
    crossed_.clear();
    // Handlers may disable or destroy this Animator: nothing below touches it.
    ClipBindings::run(calls);
}

void Animator::tick(float seconds) {
    // The first tick counts as seen, so even an object that starts out of view gets a pose once.
    // Without a visibilityQuery everything counts as seen.
    const bool seen = cullingMode == AnimatorCullingMode::AlwaysAnimate || !ticked_ || !visibilityQuery ||
                      visibilityQuery(gameObject());
    ticked_ = true;
    // This mode freezes the state machine while unseen. In the other culling modes time,
    // transitions and events go on, and only writing the pose is skipped.
    if (!seen && cullingMode == AnimatorCullingMode::CullCompletely) return;
    writePose_ = seen;
    advance(seconds);  // may destroy this Animator: nothing after it touches it
}

// ------------------------------------------------------------------ lifecycle

void Animator::onEnable() {
    if (Engine* e = Engine::current()) e->module<AnimModule>().add(this);
    // The reset waits until the component is enabled again and does not happen on the first
    // enable, so parameters set before that survive.
    if (wasDisabled_ && !keepAnimatorStateOnDisable && bound_) resetState();
    wasDisabled_ = false;
}

void Animator::onDisable() {
    if (Engine* e = Engine::current())
        if (auto* m = e->findModule<AnimModule>()) m->remove(this);
    wasDisabled_ = true;
}

void Animator::reflect(Reflect<Animator>& r) {
    r.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("cullingMode", &Animator::cullingMode)
        .field("updateMode", &Animator::updateMode)
        .field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .method("play", &Animator::playByName)
        .method("setTrigger", &Animator::setTriggerByName)
        .method("resetTrigger", &Animator::resetTriggerByName);
}

}  // namespace hn
