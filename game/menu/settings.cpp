/*
 * Loads, applies and stores the player's options for three separate settings components. Each
 * start reads stored values with its own defaults and passes the quality level through the same
 * handler that later changes use, so a first run also writes that default back. The components
 * share no fields and meet through the preference store and the engine's quality level.
 * QualityLabels holds the painting and the level change they have in common.
 */
#include "game/menu/settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/menu/localization.h"
#include "game/menu/pref_keys.h"
#include "game/player/player_hooks.h"

namespace hn {

namespace {

constexpr Color kChosen{1, 0, 0, 1};
constexpr Color kOther{1, 1, 1, 1};

// Reader defaults of the three screens.
constexpr int kKitQualityDefault = 1;
// With no quality stored, the screen that starts first decides for the others. If Settings starts
// first, 0 is applied and stored, and the kit screens then read that 0 instead of their own
// default of 1.
constexpr int kPanelQualityDefault = 0;
constexpr int kSoundDefault = 1;
constexpr int kJoystickDefault = 1;
constexpr float kSens0Default = 0.4f;

void setDropdown(const Ref<Dropdown>& d, int value) {
    if (auto* dd = d.get()) dd->setValueWithoutNotify(value);
}
void showDropdown(const Ref<Dropdown>& d, bool on) {
    if (auto* dd = d.get()) dd->gameObject().setActive(on);
}

}  // namespace

// ------------------------------------------------------------------ shared

void QualityLabels::paint(const std::vector<Ref<Text>>& labels, int chosen) {
    // Whitening the whole row first means the earlier choice need not be remembered. An index
    // outside the list leaves every label white: -1 does so, and so does 3 in a row of three.
    for (auto& l : labels)
        if (auto* t = l.get()) t->color = kOther;
    if (chosen >= 0 && chosen < static_cast<int>(labels.size()))
        if (auto* t = labels[static_cast<size_t>(chosen)].get()) t->color = kChosen;
}

void QualityLabels::apply(int index) { QualitySettings::setQualityLevel(index); }

// ------------------------------------------------------------------ QualitySett

void QualitySett::start() {
    qualityIndex = PlayerPrefs::getInt(prefkeys::kQuality, kKitQualityDefault);
    // The stored level takes the same path as a button press, so label, store and renderer agree
    // from the first frame of this screen.
    QualityChange(qualityIndex);
}

void QualitySett::QualityChange(int index) {
    QualityLabels::paint(textsQuality, index);
    PlayerPrefs::setInt(prefkeys::kQuality, index);
    QualityLabels::apply(index);
}

void QualitySett::reflect(Reflect<QualitySett>& r) {
    r.field("textsQuality", &QualitySett::textsQuality)
        .field("qualityIndex", &QualitySett::qualityIndex)
        .method("QualityChange", &QualitySett::QualityChange);
}

// ------------------------------------------------------------------ DropDownManager

void DropDownManager::start() {
    vol = PlayerPrefs::getInt(prefkeys::kMuteFx, kSoundDefault);
    chekSound();
    indexJoystick = PlayerPrefs::getInt(prefkeys::kJoyset, kJoystickDefault);
    indexQuality = PlayerPrefs::getInt(prefkeys::kQuality, kKitQualityDefault);
    // Without notify: the start runs the joystick and quality steps itself, once each.
    setDropdown(dropdownJoyENG, indexJoystick);
    // Both language pairs receive the values, so whichever pair is shown below already displays
    // the right entries.
    setDropdown(dropdownQualENG, indexQuality);
    setDropdown(dropdownJoyRUS, indexJoystick);
    setDropdown(dropdownQualRUS, indexQuality);
    // Runs the event of the stored mode, so the joystick choice takes effect without the player
    // touching the dropdown.
    HandleInput(indexJoystick);
    qualitySet(indexQuality);
    // The language is read once, here. Without a localisation object isRussian gives false and the
    // English pair is shown.
    bool russian = Localization::isRussian();
    showDropdown(dropdownJoyRUS, russian);
    showDropdown(dropdownQualRUS, russian);
    showDropdown(dropdownJoyENG, !russian);
    showDropdown(dropdownQualENG, !russian);
}

void DropDownManager::soundSet() {
    // Only 1 counts as on, so any other stored number, such as 5, flips to 1 and not to 0.
    vol = vol == 1 ? 0 : 1;
    chekSound();
}

void DropDownManager::chekSound() {
    bool on = vol == 1;
    size_t icon = on ? 0 : 1;
    // A missing image or sprite only leaves the icon as it was; the volume and the stored value
    // still follow vol.
    if (auto* img = imgVolume.get(); img && icon < spriteVolume.size()) img->sprite = spriteVolume[icon];
    AudioListener::volume = on ? 1.0f : 0.0f;
    PlayerPrefs::setInt(prefkeys::kMuteFx, vol);
}

void DropDownManager::HandleInput(int value) {
    // An entry with no event bound to it is skipped here but still stored below.
    if (value >= 0 && value < static_cast<int>(OnChangedValue.size()))
        OnChangedValue[static_cast<size_t>(value)].invoke();
    PlayerPrefs::setInt(prefkeys::kJoyset, value);
}

void DropDownManager::qualitySet(int quality) {
    QualityLabels::apply(quality);
    PlayerPrefs::setInt(prefkeys::kQuality, quality);
}

// The fields of this component keep their values, so the next use of a control writes its key
// again.
void DropDownManager::clearAll() { PlayerPrefs::deleteAll(); }

void DropDownManager::reflect(Reflect<DropDownManager>& r) {
    r.field("vol", &DropDownManager::vol)
        .field("imgVolume", &DropDownManager::imgVolume)
        .field("spriteVolume", &DropDownManager::spriteVolume)
        .field("indexJoystick", &DropDownManager::indexJoystick)
        .field("indexQuality", &DropDownManager::indexQuality)
        .field("dropdownJoyENG", &DropDownManager::dropdownJoyENG)
        .field("dropdownQualENG", &DropDownManager::dropdownQualENG)
        .field("dropdownJoyRUS", &DropDownManager::dropdownJoyRUS)
        .field("dropdownQualRUS", &DropDownManager::dropdownQualRUS)
        .field("OnChangedValue", &DropDownManager::OnChangedValue)
        .method("soundSet", &DropDownManager::soundSet)
        .method("HandleInput", &DropDownManager::HandleInput)
        .method("qualitySet", &DropDownManager::qualitySet)
        .method("clearAll", &DropDownManager::clearAll);
}

// ------------------------------------------------------------------ Settings

void Settings::start() {
    Time::state().targetFrameRate = kFrameRate;
    // Filling the slider raises no change event, so showing the stored speed does not count as a
    // change by the player. Unlike the quality level, the speed is not written back by this start.
    if (auto* s = setCam.get()) s->setValueWithoutNotify(PlayerPrefs::getFloat(prefkeys::kSens0, kSens0Default));
    qualityIndex = PlayerPrefs::getInt(prefkeys::kQuality, kPanelQualityDefault);
    QualitySet(qualityIndex);
}

void Settings::QualitySet(int index) {
    QualityLabels::paint(txtLights, -1);
    QualityLabels::apply(index);
    QualityLabels::paint(txtLights, index);
    PlayerPrefs::setInt(prefkeys::kQuality, index);
}

void Settings::sensCamera(float value) {
    // The value must be stored before the hook runs: the hook carries no argument, and the
    // controller reads its look speeds again when called.
    PlayerPrefs::setFloat(prefkeys::kSens0, value);
    PlayerHooks::callLookSensSet();  // skipped when the scene has no first-person controller
}

void Settings::reflect(Reflect<Settings>& r) {
    r.field("setCam", &Settings::setCam)
        .field("txtLights", &Settings::txtLights)
        .field("qualityIndex", &Settings::qualityIndex)
        .method("QualitySet", &Settings::QualitySet)
        .method("sensCamera", &Settings::sensCamera);
}

}  // namespace hn
