#pragma once
// An on/off switch. A click flips isOn; the graphic (a check mark) shows only while on. In a group, turning
// one on turns the others off. onValueChanged fires (with the new bool) only when the value really changes.

#include "engine/scene/event_list.h"
#include "engine/ui/selectable.h"

namespace hn {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;    ///< shown while on
    Ref<ToggleGroup> group;  ///< optional
    EventList onValueChanged;

    bool isOn() const { return isOn_; }
    /// Notifies when the value changes (and switches the group's other toggles off).
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(PointerEventData& e) override;
    void refreshVisuals() override;
    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<Toggle>& r);

private:
    void set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace hn
