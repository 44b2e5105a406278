// The settings screens: the kit screen's start order over stored values, the sound switch, the quality
// rows, the first-person panel and the wipe.

#include "engine/audio/audio_listener.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "game/menu/pref_keys.h"
#include "game/menu/localization.h"
#include "game/menu/settings.h"
#include "game/player/player_hooks.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Builds three settings components by hand, fills the preference store, runs one frame for their
// start steps and compares labels, store and engine state. All three write the same quality key
// and apply the level to the engine, but their defaults differ: the kit screen and the quality row
// start at 1, the first-person panel at 0. Listener volume, quality level and the look hook are
// static, so the fixture resets or restores them. Tests that build a screen per case destroy it
// before the next, so two never run side by side.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

class SettingsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AudioListener::volume = 1;
        // A fresh kit screen or quality row applies 1 and the first-person panel 0, so a start
        // that applied nothing would be caught by the leftover 3.
        QualitySettings::setQualityLevel(3);
        // One test installs a hook that refers to a local counter; putting this one back keeps
        // such a hook from outliving its test.
        savedLook_ = PlayerHooks::lookSensSet;
    }
    void TearDown() override {
        PlayerHooks::lookSensSet = savedLook_;
        AudioListener::volume = 1;
        MenuTest::TearDown();
    }
    // The labels are made as children of the given object, so destroying that object removes them
    // too.
    std::vector<Ref<Text>> labels(GameObject* parent, int n) {
        std::vector<Ref<Text>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(engine.createObject("Q" + std::to_string(i), &parent->transform())->addComponent<Text>());
        return out;
    }
    // Collects a whole row, so one comparison also catches a second label left red.
    static std::vector<Color> colors(const std::vector<Ref<Text>>& ls) {
        std::vector<Color> c;
        for (auto& l : ls) c.push_back(l->color);
        return c;
    }

    /// A kit settings screen: icon, two sprites, four dropdowns and one event per joystick mode.
    DropDownManager* kitScreen() {
        // Everything is wired before a frame runs, because the start steps read these fields. The
        // caller runs that frame and destroys the screen.
        GameObject* o = engine.createObject("Settings");
        auto* d = o->addComponent<DropDownManager>();
        d->imgVolume = engine.createObject("Icon", &o->transform())->addComponent<Image>();
        d->spriteVolume = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        // Addresses of the four fields, so one loop can fill them all. The options must be there
        // before the start sets a value.
        for (auto* slot : {&d->dropdownJoyENG, &d->dropdownQualENG, &d->dropdownJoyRUS, &d->dropdownQualRUS}) {
            auto* dd = engine.createObject("Dropdown", &o->transform())->addComponent<Dropdown>();
            dd->options = {"0", "1", "2", "3"};
            *slot = dd;
        }
        // Just modes 0 and 1 have an event. A stored mode of 7 finds none, and the start has to
        // cope with that.
        d->OnChangedValue.resize(2);
        for (int i = 0; i < 2; ++i) d->OnChangedValue[static_cast<size_t>(i)].addListener([this, i] { modes.push_back(i); });
        return d;
    }
    std::vector<int> modes;  // joystick-mode events in the order they ran

private:
    std::function<void()> savedLook_;
};

// Stored values going in come first, expected results after. The cases are brace-initialised by
// position, so a new or moved field must be matched in every row.
struct KitStartCase {
    const char* name;
    int muteFx, joyset, quality;  // -1: absent
    float volume;
    int storedMute, storedJoy, storedQuality;
    std::vector<int> events;
};

TEST_F(SettingsTest, KitScreenStartsFromTheStoreInOrderAndWritesItsKeysBack) {
    // Only a stored 1 turns the sound on: 0 and 5 both give volume 0, yet the 5 is written back
    // unchanged. Absent keys count as 1 in all three settings.
    const KitStartCase cases[] = {
        {"fresh", -1, -1, -1, 1, 1, 1, 1, {1}},
        {"muted, static stick, high", 0, 0, 3, 0, 0, 0, 3, {0}},
        {"a stored 5 counts as off", 5, 1, 2, 0, 5, 1, 2, {1}},
        {"a mode without an event still stores", 1, 7, 0, 1, 1, 7, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous screen wrote its keys back; left in place, they would stand in for those a
        // case wants absent.
        prefs.deleteAll();
        if (c.muteFx >= 0) prefs.setInt(prefkeys::kMuteFx, c.muteFx);
        if (c.joyset >= 0) prefs.setInt(prefkeys::kJoyset, c.joyset);
        if (c.quality >= 0) prefs.setInt(prefkeys::kQuality, c.quality);
        // Half volume is neither of the two expected results, so the start has to set it itself.
        AudioListener::volume = 0.5f;
        modes.clear();
        DropDownManager* d = kitScreen();
        run(1.0 / 60.0);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.volume);
        // Sprite 0 is the icon for sound on, sprite 1 for off. They are compared by pointer, so
        // two blank sprites still differ.
        EXPECT_EQ(d->imgVolume->sprite, d->spriteVolume[c.volume == 1 ? 0 : 1]);
        EXPECT_EQ(prefs.getInt(prefkeys::kMuteFx, -1), c.storedMute);
        EXPECT_EQ(prefs.getInt(prefkeys::kJoyset, -1), c.storedJoy);
        EXPECT_EQ(prefs.getInt(prefkeys::kQuality, -1), c.storedQuality);
        EXPECT_EQ(QualitySettings::getQualityLevel(), c.storedQuality);
        EXPECT_EQ(modes, c.events) << "the start runs the joystick mode once, not once per dropdown";
        EXPECT_EQ(d->dropdownQualENG->value(), std::min(c.storedQuality, 3));
        // The dropdown has options 0 to 3, so a stored 7 shows as 3 while the key keeps its 7.
        EXPECT_EQ(d->dropdownJoyRUS->value(), std::min(c.storedJoy, 3));
        destroyImmediate(&d->gameObject());
    }
}

TEST_F(SettingsTest, KitScreenShowsTheDropdownsOfTheLanguage) {
    for (bool russian : {false, true}) {
        // The language is set before the screen's first frame, since that is when the screen picks
        // its dropdowns.
        auto* loc = engine.createObject("Localization")->addComponent<Localization>();
        loc->setLanguage(russian ? SystemLanguage::Russian : SystemLanguage::English);
        DropDownManager* d = kitScreen();
        run(1.0 / 60.0);
        EXPECT_EQ(d->dropdownJoyRUS->gameObject().activeSelf(), russian);
        EXPECT_EQ(d->dropdownQualRUS->gameObject().activeSelf(), russian);
        EXPECT_EQ(d->dropdownJoyENG->gameObject().activeSelf(), !russian);
        EXPECT_EQ(d->dropdownQualENG->gameObject().activeSelf(), !russian);
        // Both objects go before the next pass, so each language is checked with a single
        // Localization in the scene.
        destroyImmediate(&d->gameObject());
        destroyImmediate(&loc->gameObject());
    }
}

TEST_F(SettingsTest, SoundSwitchTogglesTheListenerAndStoresTheState) {
    struct Step {
        int volBefore;
        int volAfter;
        float volume;
    };
    // From the stored 5 (off), the first press turns the sound on.
    const Step steps[] = {{5, 1, 1}, {1, 0, 0}, {0, 1, 1}};
    prefs.setInt(prefkeys::kMuteFx, 5);
    DropDownManager* d = kitScreen();
    run(1.0 / 60.0);
    for (const auto& s : steps) {
        EXPECT_EQ(d->vol, s.volBefore);
        // Whatever isn't 1 switches to 1, and 1 switches to 0, so the stored 5 runs 5, 1, 0, 1.
        d->soundSet();
        EXPECT_EQ(d->vol, s.volAfter);
        EXPECT_FLOAT_EQ(AudioListener::volume, s.volume);
        EXPECT_EQ(prefs.getInt(prefkeys::kMuteFx, -1), s.volAfter);
        EXPECT_EQ(d->imgVolume->sprite, d->spriteVolume[s.volAfter == 1 ? 0 : 1]);
    }
    d->spriteVolume.clear();  // a screen without icons still switches the sound
    d->soundSet();
    // The last step left the sound on, so this press turns it off, with no sprite to index.
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
}

TEST_F(SettingsTest, ClearAllWipesTheStoreAndLeavesTheScreen) {
    prefs.setInt(prefkeys::kMuteFx, 0);
    prefs.setInt(prefkeys::kLvl, 4);
    DropDownManager* d = kitScreen();
    run(1.0 / 60.0);
    d->clearAll();
    // The start also wrote the joystick and quality keys, so zero shows that the wipe takes more
    // than the two keys set above.
    EXPECT_EQ(keyCount(), 0u);
    // The wipe doesn't return the running screen to defaults: it keeps the 0 read at its start,
    // although a fresh store would mean sound on.
    EXPECT_EQ(d->vol, 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
}

TEST_F(SettingsTest, QualityRowPaintsTheChosenLabelRedStoresAndApplies) {
    GameObject* o = engine.createObject("Quality");
    auto* q = o->addComponent<QualitySett>();
    q->textsQuality = labels(o, 4);
    run(1.0 / 60.0);  // fresh: level 1
    EXPECT_EQ(q->qualityIndex, 1);
    EXPECT_EQ(colors(q->textsQuality), (std::vector<Color>{kWhite, kRed, kWhite, kWhite}));
    EXPECT_EQ(prefs.getInt(prefkeys::kQuality, -1), 1);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);

    for (int level : {3, 3, 0}) {  // pressing the chosen one again repaints the same
        q->QualityChange(level);
        // For level 3 this gives white, white, white, red. Comparing all four shows that the
        // previous choice was painted back to white.
        std::vector<Color> want(4, kWhite);
        want[static_cast<size_t>(level)] = kRed;
        EXPECT_EQ(colors(q->textsQuality), want);
        EXPECT_EQ(prefs.getInt(prefkeys::kQuality, -1), level);
        EXPECT_EQ(QualitySettings::getQualityLevel(), level);
    }
    q->QualityChange(9);  // a level without a label: every label white, the engine clamps the level
    EXPECT_EQ(colors(q->textsQuality), std::vector<Color>(4, kWhite));
    // Read from the engine instead of written as a number, so the test holds when the number of
    // levels changes.
    EXPECT_EQ(QualitySettings::getQualityLevel(), QualitySettings::levelCount() - 1);
}

TEST_F(SettingsTest, FirstPersonPanelStartsAtLevelZeroAndTheStoredSpeed) {
    // -1 stands for an absent key; the slider then starts at 0.4 instead of the stored speed.
    for (float stored : {-1.0f, 0.75f}) {
        prefs.deleteAll();
        if (stored >= 0) prefs.setFloat(prefkeys::kSens0, stored);
        // Differs from the 60 expected below, so the start must really set the frame rate.
        Time::state().targetFrameRate = 30;
        GameObject* o = engine.createObject("Panel");
        auto* s = o->addComponent<Settings>();
        auto* slider = engine.createObject("Slider", &o->transform())->addComponent<Slider>();
        s->setCam = slider;
        s->txtLights = labels(o, 4);
        int calls = 0;
        PlayerHooks::lookSensSet = [&] { ++calls; };
        run(1.0 / 60.0);
        EXPECT_EQ(Time::state().targetFrameRate, 60);
        EXPECT_FLOAT_EQ(slider->value(), stored >= 0 ? stored : 0.4f);
        // Can fail only in the pass without a stored speed, where the key must still be absent
        // after the start.
        EXPECT_FALSE(prefs.hasKey(prefkeys::kSens0) && stored < 0) << "setting the slider stores nothing";
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(prefs.getInt(prefkeys::kQuality, -1), 0);
        EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
        EXPECT_EQ(colors(s->txtLights), (std::vector<Color>{kRed, kWhite, kWhite, kWhite}));

        s->sensCamera(0.9f);
        EXPECT_FLOAT_EQ(prefs.getFloat(prefkeys::kSens0, 0), 0.9f);
        // The one call comes from sensCamera(); the start moved the slider without calling the
        // hook.
        EXPECT_EQ(calls, 1);
        PlayerHooks::lookSensSet = nullptr;  // no controller in the scene: stored, nothing called
        s->sensCamera(0.3f);
        EXPECT_FLOAT_EQ(prefs.getFloat(prefkeys::kSens0, 0), 0.3f);
        destroyImmediate(o);
    }
}

}  // namespace
}  // namespace hn::test
