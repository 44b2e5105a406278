#pragma once
// The two language buttons and the settings screen's localised dropdown options.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Dropdown;

/// Switches to English (stores the choice and returns to the menu).
class EnglishButton : public Component {
public:
    void OnButtonClick();
    static void reflect(Reflect<EnglishButton>& r) {
        r.method("OnButtonClick", &EnglishButton::OnButtonClick);
    }
};

/// Switches to Russian (stores the choice and returns to the menu).
class RussianButton : public Component {
public:
    void OnButtonClick();
    static void reflect(Reflect<RussianButton>& r) {
        r.method("OnButtonClick", &RussianButton::OnButtonClick);
    }
};

/// Writes the joystick-mode and quality option texts of a settings screen in the current language when it
/// starts; the dropdowns keep their values and their number of options.
class LocalizedDropDown : public Component {
public:
    Ref<Dropdown> dropdownStick;
    Ref<Dropdown> dropdownQuality;

    void start() override;
    /// Back to the menu.
    void exitMenu();
    static void reflect(Reflect<LocalizedDropDown>& r);
};

}  // namespace hn
