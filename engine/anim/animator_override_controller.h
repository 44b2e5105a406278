#pragma once
// Override controllers: a base controller's state machine with some of its clips swapped, made at run time
// (one per enemy skin, say) and destroyed explicitly when done.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace hn {

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    /// Wraps `base` (a controller or another override controller); null base gives an empty override.
    static std::shared_ptr<AnimatorOverrideController> create(
        std::shared_ptr<RuntimeAnimatorController> base);

    const AnimatorController* definition() const override;
    std::shared_ptr<const AnimationClip> clip(int slot) const override;
    uint64_t version() const override;
    bool destroyed() const override { return destroyed_; }

    const std::shared_ptr<RuntimeAnimatorController>& base() const { return base_; }
    /// Plays `clip` wherever the base plays a clip named `originalClipName`; null removes the
    /// substitution. False (and a warning) when the base has no such clip.
    bool setClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> clip);
    /// The substitute for `originalClipName`, or the original when none is set; null when unknown.
    std::shared_ptr<const AnimationClip> getClip(std::string_view originalClipName) const;
    /// Number of slots with a substitute.
    int overridesCount() const;
    /// Drops the base and every substitute; Animators using it stop animating.
    void destroy();

private:
    std::shared_ptr<RuntimeAnimatorController> base_;
    std::vector<std::shared_ptr<const AnimationClip>> overrides_;  // by slot, null = base clip
    uint64_t version_ = 0;
    bool destroyed_ = false;
};

/// Destroys an override controller (the game's `destroy(overrideController)`).
inline void destroy(const std::shared_ptr<AnimatorOverrideController>& c) {
    if (c) c->destroy();
}

}  // namespace hn
