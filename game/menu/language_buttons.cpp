#include "game/menu/language_buttons.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/ui/dropdown.h"
#include "game/menu/localization.h"

namespace hn {

namespace {

struct OptionText {
    const char* russian;
    const char* english;
};
constexpr std::array<OptionText, 2> kStickOptions{
    {{"Статический", "Static stick"}, {"Динамический", "Dynamic stick"}}};
constexpr std::array<OptionText, 4> kQualityOptions{
    {{"Оч.низкое", "Very low"}, {"Низкое", "Low"}, {"Среднее", "Medium"}, {"Отличное", "High"}}};

template <size_t N>
void writeOptions(Dropdown* d, const std::array<OptionText, N>& texts, bool russian) {
    if (!d) return;
    for (size_t i = 0; i < N && i < d->options.size(); ++i)
        d->options[i] = russian ? texts[i].russian : texts[i].english;
    d->refreshShownValue();
}

}  // namespace

void EnglishButton::OnButtonClick() { Localization::OnEnglishButtonClick(); }
void RussianButton::OnButtonClick() { Localization::OnRussianButtonClick(); }

void LocalizedDropDown::start() {
    bool russian = Localization::isRussian();
    writeOptions(dropdownStick.get(), kStickOptions, russian);
    writeOptions(dropdownQuality.get(), kQualityOptions, russian);
}

void LocalizedDropDown::exitMenu() { Engine::current()->loadScene(0); }

void LocalizedDropDown::reflect(Reflect<LocalizedDropDown>& r) {
    r.field("dropdownStick", &LocalizedDropDown::dropdownStick)
        .field("dropdownQuality", &LocalizedDropDown::dropdownQuality)
        .method("exitMenu", &LocalizedDropDown::exitMenu);
}

}  // namespace hn
