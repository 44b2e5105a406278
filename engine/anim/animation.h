#pragma once
// Legacy Animation: plays one clip of a list directly, without a state machine (scene scripts that only
// need "play the door clip").

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_bindings.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

/// What happens at the end of a clip. Default follows the clip's loop flag (Loop or Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

class Animation : public Component {
public:
    std::shared_ptr<const AnimationClip> clip;                ///< the default clip
    std::vector<std::shared_ptr<const AnimationClip>> clips;  ///< playable by name (the default clip too)
    bool playAutomatically = true;  ///< play the default clip whenever the component is enabled
    WrapMode wrapMode = WrapMode::Default;

    /// Plays the default clip; false when there is none.
    bool play();
    /// Plays the clip named `name` from its start, unless it is already playing; false (and a warning)
    /// when there is no such clip.
    bool play(std::string_view name);
    /// Stops and rewinds; the animated properties keep their last values.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ && current_->name == name; }
    void rewind();
    /// Seconds into the playing clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);
    /// The clip named `name` among clips and the default clip, or null.
    const AnimationClip* getClip(std::string_view name) const;
    void addClip(std::shared_ptr<const AnimationClip> c);

    /// Moves playback by `seconds` and writes the values (the engine calls it each frame).
    void advance(float seconds);

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<Animation>& r);

private:
    std::shared_ptr<const AnimationClip> find(std::string_view name) const;
    WrapMode effectiveWrap() const;
    void start(std::shared_ptr<const AnimationClip> c);
    void playByName(const std::string& n) { n.empty() ? (void)play() : (void)play(n); }

    std::shared_ptr<const AnimationClip> current_;
    double time_ = 0;  ///< seconds, unwrapped
    bool fresh_ = true;
    bool playing_ = false;
    ClipBindings bindings_;
    bool bound_ = false;
    std::vector<ClipBindings::Values> values_;
    std::vector<uint8_t> has_;
    std::vector<const AnimationEvent*> crossed_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever");
