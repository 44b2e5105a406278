#pragma once
// Bindable event lists (a button's click list, a slider's value changed): scene data binds
// {target, method, arg}; code may add listeners.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace hn {

/// The one argument a bound method may take.
struct EventArg {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<GameObject> o;
    template <class D>
    D as() const {
        if constexpr (std::is_same_v<D, int>) return i;
        else if constexpr (std::is_same_v<D, float>) return f;
        else if constexpr (std::is_same_v<D, bool>) return b;
        else if constexpr (std::is_same_v<D, std::string>) return s;
        else if constexpr (std::is_same_v<D, GameObject*>) return o.get();
        else return o;
    }
};

struct EventBinding {
    Ref<GameObject> target;
    std::string type;    ///< component type on the target; empty = the first that has the method
    std::string method;
    EventArg arg;
    bool dynamic = false;  ///< take the value the event fires with (a slider's value) instead of `arg`
};

class EventList {
public:
    std::vector<EventBinding> bindings;
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    /// Calls every binding (skipping ones whose target is gone) and then every listener.
    void invoke() const;
    /// Same, giving dynamic bindings `value`.
    void invokeWith(const EventArg& value) const;
    /// A binding calls `method` (of `type`, when given).
    bool calls(std::string_view type, std::string_view method) const;
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 0;
};

}  // namespace hn
