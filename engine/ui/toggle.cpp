/*
 * Switches an on/off flag by click or by call and keeps its group informed. Every such change goes
 * through set, which may refuse it, then stores the flag, tells the group and lastly fires the
 * event. The graphic follows only at the next refreshVisuals.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace hn {

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group.get();
    // The last toggle on in a group that may not be empty stays on.
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool another = false;
        for (Toggle* t : g->activeToggles()) another = another || t != this;
        if (!another) return;
    }
    isOn_ = on;
    if (on && g) {
        // Registering here also covers a group assigned after onEnable ran. isOn_ is already true
        // when the group is told.
        g->registerToggle(*this);
        g->notifyToggleOn(*this);
    }
    if (notify) {
        EventArg a;
        a.b = on;
        a.i = on ? 1 : 0;
        a.f = on ? 1.0f : 0.0f;
        onValueChanged.invokeWith(a);
    }
}

void Toggle::onPointerClick(PointerEventData& e) {
    if (!isInteractable()) return;
    e.use();
    setIsOn(!isOn_);
}

void Toggle::refreshVisuals() {
    Selectable::refreshVisuals();
    // Only the alpha changes, so the graphic's object stays active while the toggle is off.
    if (Graphic* g = graphic.get()) g->setRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = group.get()) g->registerToggle(*this);
}

void Toggle::onDisable() {
    // Leaves the group before the base is disabled, the reverse of the order in onEnable.
    if (ToggleGroup* g = group.get()) g->unregisterToggle(*this);
    Selectable::onDisable();
}

void Toggle::reflect(Reflect<Toggle>& r) {
    reflectBase(r);
    r.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("setIsOn", &Toggle::setIsOn);
}

}  // namespace hn
