#pragma once
// At most one of its toggles is on; with allowSwitchOff false, a click on the toggle that is on keeps it on.

#include <vector>

#include "engine/scene/reflect.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

class Toggle;

class ToggleGroup : public UiBehaviour {
public:
    ToggleGroup() : UiBehaviour(kOther) {}

    bool allowSwitchOff = false;

    /// Turns every other registered toggle off (notifying each that changes).
    void notifyToggleOn(Toggle& on);
    /// The toggles that are on.
    std::vector<Toggle*> activeToggles() const;
    bool anyTogglesOn() const;
    void setAllTogglesOff(bool notify = true);

    void registerToggle(Toggle& t);
    void unregisterToggle(Toggle& t);
    static void reflect(Reflect<ToggleGroup>& r);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace hn
