#pragma once
// The stored clapping-cat option of the night room's television: one preference, "ClappingCat", that
// stores and flushes at once and tells listeners; a settings toggle bound to it both ways; and the
// television screen, which swaps its animation and appearance sound while the option is on (only in the
// night room scene).

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/scene/reflect.h"
#include "engine/ui/toggle.h"

namespace hn {

class ClappingCatPreference {
public:
    static constexpr char Key[] = "ClappingCat";
    /// The stored value is exactly 1.
    static bool Enabled();
    /// Stores 1 or 0 and flushes the store to disk at once, then raises `Changed`; the value already set
    /// does nothing.
    static void setEnabled(bool value);
    /// Raised with the new value. Subscribers may leave during the call.
    static Signal<bool>& Changed();
};

/// Binds the UI toggle on its object to the option, both ways.
class ClappingCatToggle : public Component {
public:
    Ref<Toggle> toggle;

    void onEnable() override;
    void onDisable() override;
    /// The user changed the toggle.
    void SetPreference(bool enabled) { ClappingCatPreference::setEnabled(enabled); }
    /// The option changed: the toggle follows without raising its own change.
    void Refresh(bool enabled);

    static void reflect(Reflect<ClappingCatToggle>& r);

private:
    int listener_ = -1;
    int subscription_ = 0;
};

/// On the television screen (with its Animator and AudioSource).
class NightTVClappingCat : public Component {
public:
    static constexpr char kScene[] = "RoomNight";

    std::shared_ptr<const AnimationClip> originalAnimation;  ///< the screen's usual clip
    std::shared_ptr<const AnimationClip> clappingAnimation;  ///< the clapping cat's
    ClipPtr clappingAppearanceSound;                         ///< optional; without it the usual sound stays
    Ref<Animator> animator;
    Ref<AudioSource> appearanceAudio;
    std::shared_ptr<RuntimeAnimatorController> originalController;
    std::shared_ptr<AnimatorOverrideController> clappingController;
    ClipPtr originalSound;
    bool catShown = false;  ///< the clapping controller is on (for inspection)

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Puts the cat (true) or the usual screen on, and plays the appearance sound.
    void Apply(bool enabled);

    static void reflect(Reflect<NightTVClappingCat>& r);

private:
    int subscription_ = 0;
};

}  // namespace hn
