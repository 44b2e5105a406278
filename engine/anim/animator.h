#pragma once
// Animator: plays a controller's state machine on its object. Scripts set parameters; each frame (step 8)
// the state's clip advances, transitions whose conditions hold fire, the clip values are written and the
// events crossed are sent to the object's components.

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_bindings.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

/// What an Animator does while none of the renderers under its object was drawn in the last frame:
/// animate anyway; keep its clock, state machine and events going without writing the pose; or stop.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
/// Which clock drives the Animator.
enum class AnimatorUpdateMode {
    Normal,          ///< scaled frame time, at frame step 8
    AnimatePhysics,  ///< each physics step (0.02 s of scaled time)
    UnscaledTime,    ///< unscaled frame time (menus that animate while the game is paused)
};

/// The playing (or next) state as scripts read it.
struct AnimatorStateInfo {
    std::string name;  ///< empty when nothing plays
    std::string tag;
    float normalizedTime = 0;   ///< loops played + fraction of the current one
    float length = 0;           ///< seconds one play of the state takes at its current speed
    float speed = 1;            ///< the state's speed
    float speedMultiplier = 1;  ///< value of its speed parameter (1 without one)
    bool loop = false;
    /// Name match; "Base Layer.<name>" also matches.
    bool isName(std::string_view n) const;
    bool isTag(std::string_view t) const { return !name.empty() && tag == t; }
};

class Animator : public Component {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    std::shared_ptr<RuntimeAnimatorController>
        controller;   ///< set through the scene or setRuntimeAnimatorController
    float speed = 1;  ///< playback multiplier
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Without it, re-enabling restarts the default state with default parameters.
    bool keepAnimatorStateOnDisable = false;

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller.get(); }
    /// Switching controllers restarts from the new one's default state and parameters.
    void setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) {
        controller = std::move(c);
    }

    // Parameters. An unknown name or a wrong type logs one warning (per name) and does nothing; bool
    // accessors also read and write triggers.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    /// Jumps to `stateName` (layer -1 or 0: there is one layer). Asking for the state already playing does
    /// nothing unless `normalizedTime` is given.
    void play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    /// Fades to `stateName` over `normalizedDuration` of the current state's length.
    void crossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTime = kNoTime);
    /// Fades to `stateName` over `seconds`.
    void crossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTime = kNoTime);

    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer);
    /// The state being faded to, or an empty info outside a transition.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer);
    bool isInTransition(int layer);
    bool hasState(std::string_view name) const;
    bool hasState(int layer, std::string_view name) const { return layer == 0 && hasState(name); }

    /// Steps the state machine by `seconds` of its clock and writes the values (the engine calls it each
    /// frame; scripts may call it to force an evaluation, 0 included).
    void advance(float seconds);
    /// The engine's step: advance() as the culling mode allows (the first step always runs in full, so
    /// the pose starts right).
    void tick(float seconds);
    /// Whether any renderer under an object was drawn in the last frame. Set where rendering is linked;
    /// unset, every object counts as seen.
    static inline std::function<bool(const GameObject&)> visibilityQuery;

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<Animator>& r);

private:
    struct Playing {
        int state = -1;
        double time = 0;    ///< seconds into the state (clip time before wrapping)
        bool fresh = true;  ///< not yet stepped: an event at the start point still fires
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool ensureBound();
    void resetState();
    void buildBindings();
    ParamValue* param(std::string_view name, AnimatorParameterType type, const char* asked);
    bool checkLayer(int layer);
    void warn(const std::string& key, const std::string& message);
    std::shared_ptr<const AnimationClip> clipOf(int state) const;
    double lengthOf(int state) const;
    float stateSpeed(int state) const;
    void step(Playing& p, double seconds);
    int pickTransition(double fromN, double toN, bool fresh) const;
    bool exitReached(const AnimatorTransition& t, double fromN, double toN, bool fresh) const;
    void startTransition(int transition);
    /// The state a play or fade request names, or -1 (warned once) for a bad layer, no controller or no
    /// such state.
    int stateToPlay(std::string_view stateName, int layer);
    /// Starts the fade from the current state to next_ over `seconds`; 0 or less switches at once.
    void fadeToNext(double seconds);
    void startFade(std::string_view stateName, double seconds, bool normalizedSeconds, int layer,
                   float normalizedTime);
    void apply();
    AnimatorStateInfo infoOf(const Playing& p) const;
    void playByName(const std::string& stateName) { play(stateName); }
    void setTriggerByName(const std::string& n) { setTrigger(n); }
    void resetTriggerByName(const std::string& n) { resetTrigger(n); }

    std::shared_ptr<RuntimeAnimatorController> bound_;
    const AnimatorController* def_ = nullptr;
    uint64_t boundVersion_ = 0;
    std::vector<ParamValue> params_;
    Playing current_, next_;
    bool inTransition_ = false;
    double fadeElapsed_ = 0, fadeDuration_ = 0;  // seconds
    ClipBindings bindings_;
    bool bindingsBuilt_ = false;
    std::vector<ClipBindings::Values> a_, b_;
    std::vector<uint8_t> hasA_, hasB_;
    std::vector<const AnimationEvent*> crossed_;
    bool wasDisabled_ = false;
    bool writePose_ = true;  // false while culled in CullUpdateTransforms
    bool ticked_ = false;
    std::set<std::string> warned_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::AnimatorCullingMode, "AlwaysAnimate", "CullUpdateTransforms", "CullCompletely");
HN_ENUM_NAMES(hn::AnimatorUpdateMode, "Normal", "AnimatePhysics", "UnscaledTime");
