#pragma once
// The settings screens. QualitySett: a row of quality labels pressed as buttons. DropDownManager: the kit
// rig's settings screen (sound switch, joystick-mode and quality dropdowns in both languages, wipe).
// Settings: the first-person rig's panel (look-speed slider, quality labels, frame cap). Each stores its
// choices at once and applies them; each reads its keys with its own default, and writes them back at its
// first start.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/reflect.h"

namespace hn {

class Dropdown;
class Image;
class Slider;
class Sprite;
class Text;

/// Label colours of the quality rows: the chosen level red, the others white.
struct QualityLabels {
    /// Paints every label white and label `chosen` red (when it exists).
    static void paint(const std::vector<Ref<Text>>& labels, int chosen);
    /// Applies quality level `index` to the renderer (out-of-range levels are clamped by the engine).
    static void apply(int index);
};

class QualitySett : public Component {
public:
    std::vector<Ref<Text>> textsQuality;  ///< one label per level, index = level
    int qualityIndex = 0;                 ///< the level read at start

    /// Labels white, label `qualityIndex` red, store "quality", apply the level.
    void QualityChange(int qualityIndex);

    void start() override;
    static void reflect(Reflect<QualitySett>& r);
};

class DropDownManager : public Component {
public:
    int vol = 1;                                       ///< 1 = sound on, anything else off
    Ref<Image> imgVolume;                              ///< the sound button's icon
    std::vector<std::shared_ptr<Sprite>> spriteVolume; ///< icon for on (0) and off (1)
    int indexJoystick = 0;                             ///< joystick mode read at start
    int indexQuality = 0;                              ///< quality level read at start
    Ref<Dropdown> dropdownJoyENG, dropdownQualENG, dropdownJoyRUS, dropdownQualRUS;
    std::vector<EventList> OnChangedValue;  ///< one per joystick-mode entry, bound in the scene

    /// Flips the sound state, then applies and stores it.
    void soundSet();
    /// Icon and listener volume for `vol`, then "Mute_FX" = vol.
    void chekSound();
    /// Runs the joystick mode's event (when it exists), then "joyset" = value.
    void HandleInput(int value);
    /// Applies quality level `quality`, then "quality" = quality.
    void qualitySet(int quality);
    /// Deletes every key of the store; nothing on screen changes.
    void clearAll();

    void start() override;
    static void reflect(Reflect<DropDownManager>& r);
};

class Settings : public Component {
public:
    static constexpr int kFrameRate = 60;

    Ref<Slider> setCam;               ///< look speed
    std::vector<Ref<Text>> txtLights; ///< quality labels, index = level
    int qualityIndex = 0;

    /// Labels white, apply level `index`, label `index` red, store "quality".
    void QualitySet(int index);
    /// "sens0" = value, then the scene's first-person controller re-reads its look speeds (when there is one).
    void sensCamera(float value);

    void start() override;
    static void reflect(Reflect<Settings>& r);
};

}  // namespace hn
