/*
 * Layers a per-slot table of substitute clips over a base controller, while the state machine
 * itself stays the base's. A slot lookup tries the table first and then asks the base, so override
 * controllers can wrap one another and an empty entry falls through to the layer beneath.
 * Substitutions go by clip name rather than slot number.
 */
#include "engine/anim/animator_override_controller.h"

#include "engine/core/log.h"

namespace hn {

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::create(
    std::shared_ptr<RuntimeAnimatorController> base) {
    auto c = std::make_shared<AnimatorOverrideController>();
    // A destroyed base is treated like a null one: the result has no name, no base and no slots.
    if (base && !base->destroyed()) {
        c->name = base->name + " (override)";
        if (const AnimatorController* def = base->definition()) c->overrides_.resize(def->slotCount());
        // Moved last, because the name and the slot count above are read through `base`.
        c->base_ = std::move(base);
    }
    return c;
}

const AnimatorController* AnimatorOverrideController::definition() const {
    return destroyed_ || !base_ || base_->destroyed() ? nullptr : base_->definition();
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::clip(int slot) const {
    if (destroyed_ || !base_ || slot < 0) return nullptr;
    if (slot < static_cast<int>(overrides_.size()) && overrides_[slot]) return overrides_[slot];
    return base_->clip(slot);
}

uint64_t AnimatorOverrideController::version() const {
    // Both counters only grow, so the sum changes whenever either does.
    return version_ + (base_ ? base_->version() : 0);
}

bool AnimatorOverrideController::setClip(std::string_view originalClipName,
                                         std::shared_ptr<const AnimationClip> clip) {
    bool found = false;
    if (base_ && !destroyed_)
        for (size_t i = 0; i < overrides_.size(); ++i) {
            // Names are compared with what the base plays, so over another override controller the
            // name to pass is that of its substitute. The loop does not stop at a match, since
            // several slots may play clips of the same name.
            auto original = base_->clip(static_cast<int>(i));
            if (!original || original->name != originalClipName) continue;
            overrides_[i] = clip;
            found = true;
        }
    if (!found) {
        Log::warning("AnimatorOverrideController '" + name + "': the base has no clip named '" +
                     std::string(originalClipName) + "'");
        return false;
    }
    ++version_;
    return true;
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::getClip(
    std::string_view originalClipName) const {
    if (!base_ || destroyed_) return nullptr;
    for (size_t i = 0; i < overrides_.size(); ++i) {
        auto original = base_->clip(static_cast<int>(i));
        if (original && original->name == originalClipName) return overrides_[i] ? overrides_[i] : original;
    }
    return nullptr;
}

int AnimatorOverrideController::overridesCount() const {
    int n = 0;
    for (auto& o : overrides_) n += o != nullptr;
    return n;
}

void AnimatorOverrideController::destroy() {
    destroyed_ = true;
    base_.reset();
    overrides_.clear();
    ++version_;
}

}  // namespace hn
