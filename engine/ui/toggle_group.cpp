/*
 * Keeps the group's toggles as Ref entries that can turn null, and switches the others off when
 * one comes on. A listed toggle counts as a member only while its own group field still points
 * here, so the reading loops test both the Ref and that field.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace hn {

void ToggleGroup::registerToggle(Toggle& t) {
    // Dead entries are swept out first; the search then keeps one entry per toggle, so registering
    // twice changes nothing.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == &t; }))
        toggles_.push_back(&t);
}

void ToggleGroup::unregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::notifyToggleOn(Toggle& on) {
    // A copy: switching a toggle off runs its listeners, which may change the group.
    auto copy = toggles_;
    for (const Ref<Toggle>& r : copy) {
        Toggle* t = r.get();
        // Tested at each step, since a listener run earlier in the loop may have destroyed, moved
        // or switched this toggle.
        if (t && t != &on && t->group.get() == this && t->isOn()) t->setIsOn(false);
    }
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.get(); t && t->group.get() == this && t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto copy = toggles_;
    for (const Ref<Toggle>& r : copy)
        if (Toggle* t = r.get(); t && t->group.get() == this) {
            if (notify)
                t->setIsOn(false);
            else
                t->setIsOnWithoutNotify(false);
        }
    allowSwitchOff = keep;
}

void ToggleGroup::reflect(Reflect<ToggleGroup>& r) {
    r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace hn
