/*
 * Plays one clip at a time straight onto its object. Starting a clip just records it and rewinds;
 * advance() then moves the time, collects the events passed, writes the sampled properties and
 * runs the event handlers last, because a handler may destroy the component. time_ counts
 * unwrapped seconds and is folded into the clip only for sampling, while fresh_ marks that an
 * event lying exactly at the start position still has to fire.
 */
#include "engine/anim/animation.h"

#include "engine/anim/anim_module.h"
#include "engine/core/engine.h"

namespace hn {

std::shared_ptr<const AnimationClip> Animation::find(std::string_view n) const {
    if (clip && clip->name == n) return clip;
    for (auto& c : clips)
        if (c && c->name == n) return c;
    return nullptr;
}

const AnimationClip* Animation::getClip(std::string_view n) const { return find(n).get(); }

void Animation::addClip(std::shared_ptr<const AnimationClip> c) {
    if (c) clips.push_back(std::move(c));
}

WrapMode Animation::effectiveWrap() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return current_ && current_->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::start(std::shared_ptr<const AnimationClip> c) {
    current_ = std::move(c);
    time_ = 0;
    fresh_ = true;
    playing_ = true;
}

bool Animation::play() {
    if (!clip) return false;
    // Already playing this clip: keep its time, so a script may call play() each frame without
    // restarting it.
    if (playing_ && current_ == clip) return true;
    start(clip);
    return true;
}

bool Animation::play(std::string_view n) {
    auto c = find(n);
    if (!c) {
        // The warning goes through bindings_, which gets its object and label here first; bound_
        // keeps advance() from resetting them again.
        if (!bound_) bindings_.reset(&gameObject(), "Animation on '" + name() + "'"), bound_ = true;
        bindings_.warnOnce("clip|" + std::string(n), "no clip named '" + std::string(n) + "'");
        return false;
    }
    if (playing_ && current_ == c) return true;
    start(std::move(c));
    return true;
}

void Animation::stop() {
    playing_ = false;
    time_ = 0;
    fresh_ = true;
}

void Animation::rewind() {
    time_ = 0;
    fresh_ = true;
}

void Animation::setTime(float seconds) {
    time_ = seconds;
    fresh_ = true;
}

void Animation::advance(float seconds) {
    if (!playing_ || !current_) return;
    if (!bound_) {
        bindings_.reset(&gameObject(), "Animation on '" + name() + "'");
        bound_ = true;
    }
    const AnimationClip& c = *current_;
    const WrapMode wrap = effectiveWrap();
    const ClipWrap cw = wrap == WrapMode::Loop       ? ClipWrap::Loop
                        : wrap == WrapMode::PingPong ? ClipWrap::PingPong
                                                     : ClipWrap::Clamp;
    double from = time_, to = time_ + seconds;
    bool finished = false;
    // With a 2 s clip, time 1.9 and a 0.3 s step, the target is cut from 2.2 to 2.0, so the last
    // pose and an event at 2.0 are still delivered before the stop.
    if (wrap == WrapMode::Once && to >= c.length) {
        to = c.length;
        finished = true;
    }
    crossed_.clear();
    c.eventsBetween(from, to, fresh_, cw, crossed_);
    time_ = to;
    fresh_ = false;

    has_.assign(static_cast<size_t>(bindings_.size()), 0);
    bindings_.sample(current_, static_cast<float>(c.localTime(to, cw)), values_, has_);
    for (size_t i = 0; i < has_.size(); ++i)
        if (has_[i]) bindings_.write(static_cast<int>(i), values_[i]);
    // Stops before the handlers run, so a play() made by one of them is not undone.
    if (finished) stop();

    if (crossed_.empty()) return;
    std::vector<ClipBindings::Call> calls;
    bindings_.resolveEvents(crossed_, calls);
    crossed_.clear();
    ClipBindings::run(calls);  // handlers may destroy this component: nothing below touches it
}

void Animation::onEnable() {
    if (Engine* e = Engine::current()) e->module<AnimModule>().add(this);
    if (playAutomatically && clip) {
        // Clears the flag so play() cannot take its early return and the clip restarts from 0.
        playing_ = false;
        play();
    }
}

void Animation::onDisable() {
    if (Engine* e = Engine::current())
        if (auto* m = e->findModule<AnimModule>()) m->remove(this);
    stop();
}

void Animation::reflect(Reflect<Animation>& r) {
    r.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .method("play", &Animation::playByName)
        .method("stop", &Animation::stop);
}

}  // namespace hn
