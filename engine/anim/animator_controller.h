#pragma once
// Animator controllers: parameters and one base layer of states joined by conditional transitions.
// RuntimeAnimatorController is what an Animator plays: a controller asset, or an override controller that
// swaps some of its clips.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace hn {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;    ///< index into the controller's parameters
    float threshold = 0;  ///< Greater/Less/Equals/NotEqual
};

struct AnimatorTransition {
    int from = -1;  ///< source state index, -1 = any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalized time of the source state
    float duration = 0;  ///< cross-fade length: seconds, or source-normalized without fixedDuration
    bool fixedDuration = true;
    float offset = 0;                 ///< normalized time the destination starts at
    bool canTransitionToSelf = true;  ///< any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string tag;
    int clip = -1;  ///< clip slot, -1 = no clip
    float speed = 1;
    int speedParameter = -1;       ///< float parameter multiplying speed, -1 = none
    bool writeDefaults = true;     ///< properties its clip leaves alone go back to their bound values
    std::vector<int> transitions;  ///< indices into the controller's transitions, in priority order
};

class AnimatorController;

/// What an Animator plays: the state machine of a controller and the clip in each of its clip slots.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    /// The state machine (for an override controller, the one of its base).
    virtual const AnimatorController* definition() const = 0;
    /// The clip playing in `slot` (after substitutions).
    virtual std::shared_ptr<const AnimationClip> clip(int slot) const = 0;
    /// Changes whenever a clip substitution changes.
    virtual uint64_t version() const { return 0; }
    /// An override controller reads as absent once destroyed.
    virtual bool destroyed() const { return false; }
    /// Every clip the controller plays, one per slot (missing slots skipped).
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const;
    std::string name;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    const AnimatorController* definition() const override { return this; }
    std::shared_ptr<const AnimationClip> clip(int slot) const override;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Transitions from any state, in priority order (checked before the current state's own).
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }
    int slotCount() const { return static_cast<int>(clips_.size()); }
    /// Index or -1.
    int parameterIndex(std::string_view name) const;
    /// Index or -1; accepts "Base Layer.<name>".
    int stateIndex(std::string_view name) const;
    /// Non-fatal problems met while reading (the item was skipped); each was also logged.
    const std::vector<std::string>& problems() const { return problems_; }

    /// Reads a controller document. Clips are asset names resolved through Assets. Null with `err` when
    /// the document is unusable (not an object, no states).
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& j, std::string name,
                                                        std::string& err);
    /// Loads `assets/<name>`.
    static std::shared_ptr<AnimatorController> load(const std::string& assetName, std::string& err);

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyState_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::map<std::string, int, std::less<>> parameterIndex_, stateIndex_;
    int defaultState_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace hn
