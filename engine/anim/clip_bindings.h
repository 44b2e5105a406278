#pragma once
// Clip tracks bound to the objects and fields they drive under one animated object, and the dispatch of
// clip events to that object's components. Animator and Animation share it; it is not for game code.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"

namespace hn {

struct TypeInfo;
struct MethodInfo;

class ClipBindings {
public:
    static constexpr int kMaxWidth = 4;
    struct Values {
        float v[kMaxWidth] = {0, 0, 0, 0};
    };
    /// One pending event call, resolved while the owner is alive and run after it is done.
    struct Call {
        Ref<Component> receiver;
        const MethodInfo* method = nullptr;
        EventArg arg;
    };

    /// Forgets every binding; the next use binds again against `root` (`owner` names it in warnings).
    void reset(GameObject* root, std::string owner);
    /// Binding index of each track of `clip` (-1 when its target is missing), bound on first use; a new
    /// binding captures the property's current value as its default.
    const std::vector<int>& tracksOf(const std::shared_ptr<const AnimationClip>& clip);
    int size() const { return static_cast<int>(bindings_.size()); }

    /// Samples every bound track of `clip` at clip-local `time` seconds into out[binding] and marks has[].
    void sample(const std::shared_ptr<const AnimationClip>& clip, float time, std::vector<Values>& out,
                std::vector<uint8_t>& has);
    const Values& defaults(int b) const { return bindings_[b].defaults; }
    /// `a` towards `b` by `w` (0..1): stepped properties switch halfway, rotations take the short way.
    Values blend(int binding, const Values& a, const Values& b, float w) const;
    /// Writes a value to the bound property (skipped when its target is gone).
    void write(int binding, const Values& v);

    /// Resolves the receivers of `events` on the root object (warning once for a method nobody has).
    void resolveEvents(const std::vector<const AnimationEvent*>& events, std::vector<Call>& out);
    /// Runs resolved calls; a receiver destroyed by an earlier call is skipped. Touches no ClipBindings.
    static void run(const std::vector<Call>& calls);
    /// Logs `message` once per key for this owner.
    void warnOnce(const std::string& key, const std::string& message);

private:
    struct Binding {
        TrackProperty kind = TrackProperty::Position;
        int channel = -1;
        int width = 1;
        bool valid = false;
        bool step = false;  ///< a bool field: sampled stepped
        Ref<GameObject> object;
        Ref<Component> component;
        const TypeInfo* type = nullptr;
        size_t field = 0;
        int fieldWidth = 0;  ///< floats the field holds
        Values defaults;
    };
    struct BoundClip {
        std::shared_ptr<const AnimationClip> clip;  // kept so a freed clip's address is never reused here
        std::vector<int> tracks;
    };
    int bind(const AnimationTrack& t);
    bool read(const Binding& b, Values& out) const;

    Ref<GameObject> root_;
    std::string owner_;
    std::vector<Binding> bindings_;
    std::map<std::string, int> byKey_;
    std::map<const AnimationClip*, BoundClip> clips_;
    std::set<std::string> warned_;
};

}  // namespace hn
