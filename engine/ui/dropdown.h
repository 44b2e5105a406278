#pragma once
// A choice among options. Clicking opens a list of option buttons over every canvas, with a full-screen
// blocker behind it; choosing an option sets the value and closes the list, a click elsewhere just closes
// it. The caption text shows the chosen option. onValueChanged fires (with the new index) only when the
// value really changes.

#include <string>
#include <vector>

#include "engine/scene/event_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hn {

class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    EventList onValueChanged;
    float itemHeight = 0;                         ///< canvas units; 0: the dropdown's own height
    Color listColor{0.12f, 0.12f, 0.12f, 0.95f};  ///< the list's background
    Color itemColor{0.2f, 0.2f, 0.2f, 1};
    Color itemTextColor = Color::white();

    int value() const { return value_; }
    /// Clamped to the options; notifies when the value changes. Updates the caption either way.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    /// Shows the chosen option in the caption.
    void refreshShownValue();

    /// Opens the list (if interactable and not open yet).
    void show();
    /// Closes the list.
    void hide();
    bool isExpanded() const { return list_.get() != nullptr; }
    /// The open list's root object, or null.
    GameObject* listObject() const { return list_.get(); }

    void onPointerClick(PointerEventData& e) override;
    void start() override;
    void onDisable() override;
    static void reflect(Reflect<Dropdown>& r);

    /// An option of the open list was chosen (its buttons call this).
    void choose(int index);

private:
    int clampValue(int v) const;
    void set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_;
};

}  // namespace hn
