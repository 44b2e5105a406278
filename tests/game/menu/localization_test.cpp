// Localisation: the language chosen at launch, lookups and their warning, the label fills (inactive labels
// included), the language switch on the shipped menu, and the second localisation object a menu reload
// brings.

#include <optional>

#include "engine/ui/dropdown.h"
#include "engine/ui/ui_press.h"
#include "game/menu/language_buttons.h"
#include "game/menu/localization.h"
#include "game/menu/pref_keys.h"
#include "game/menu/text_localization.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Builds a table directly from entries, which lets a test include duplicate keys. The entries are
// assigned by hand, so the index has to be rebuilt before find() is used.
std::shared_ptr<TextTable> table(std::vector<TextTable::Entry> entries) {
    auto t = std::make_shared<TextTable>();
    t->entries = std::move(entries);
    t->reindex();
    return t;
}

class LocalizationTest : public MenuTest {
protected:
    /// A localisation object with two small tables, created (awake) when its object turns active.
    Localization& makeLocalization() {
        GameObject* o = engine.createObject("Localization");
        // Kept inactive until both tables are assigned, so that the component does not wake up
        // without them.
        o->setActive(false);
        auto* l = o->addComponent<Localization>();
        l->englishTexts = table({{"hello", "Hello"}, {"night", "Night"}, {"time", "2h 5M"}});
        // "time" is left out on purpose: it exists in English only, which the test for a key
        // missing from the current table relies on.
        l->russianTexts = table({{"hello", "Привет"}, {"night", "Ночь"}});
        o->setActive(true);
        return *l;
    }
    /// A text label with a key; inactive when asked.
    Text& makeLabel(const std::string& key, bool active = true) {
        GameObject* o = engine.createObject("Label " + key);
        // Inactive while the key is set, so the first fill already knows it. With `active` false
        // the label is never enabled and keeps "scene text" until a refill reaches it.
        o->setActive(false);
        auto* t = o->addComponent<Text>();
        t->text = "scene text";
        o->addComponent<TextLocalization>()->key = key;
        o->setActive(active);
        return *t;
    }
    // Compares the level and the whole message, so warnings about other keys are not counted. The
    // log is not cleared here, and the count covers everything since it was last emptied.
    int warnings(const std::string& key) const {
        int n = 0;
        for (auto& l : log.lines())
            n += l.level == LogLevel::Warning &&
                 l.text == "[ Localization ] Table or key not found ! Key: <" + key + ">";
        return n;
    }
};

// --- the language chosen at creation

struct ChoiceCase {
    std::optional<std::string> stored;
    SystemLanguage system;
    bool russian;
};

class LanguageChoice : public LocalizationTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, StoredChoiceElseSystemLanguage) {
    const ChoiceCase& c = GetParam();
    if (c.stored) prefs.setString(prefkeys::kLanguage, *c.stored);
    // Store and system language must both be in place before the object is created, as the choice
    // is made at that moment.
    Application::setSystemLanguage(c.system);
    Localization& l = makeLocalization();
    EXPECT_EQ(l.russianBool, c.russian);
    EXPECT_EQ(l.Language(), c.russian ? SystemLanguage::Russian : SystemLanguage::English);
    EXPECT_EQ(Localization::Find("hello"), c.russian ? "Привет" : "Hello");
    EXPECT_EQ(prefs.hasKey(prefkeys::kLanguage), c.stored.has_value()) << "choosing writes nothing";
}

// Without a stored value only a Russian system gives Russian. Once a value is stored the system
// language no longer matters, and only the exact "Russian" counts: "russian" on a Russian system
// still gives English.
INSTANTIATE_TEST_SUITE_P(StoredBySystem, LanguageChoice,
                         ::testing::Values(ChoiceCase{std::nullopt, SystemLanguage::Russian, true},
                                           ChoiceCase{std::nullopt, SystemLanguage::English, false},
                                           ChoiceCase{std::nullopt, SystemLanguage::Other, false},
                                           ChoiceCase{std::nullopt, SystemLanguage::Unknown, false},
                                           ChoiceCase{"Russian", SystemLanguage::English, true},
                                           ChoiceCase{"Russian", SystemLanguage::Russian, true},
                                           ChoiceCase{"English", SystemLanguage::Russian, false},
                                           ChoiceCase{"English", SystemLanguage::English, false},
                                           ChoiceCase{"russian", SystemLanguage::Russian, false},
                                           ChoiceCase{"garbage\x01", SystemLanguage::Russian, false},
                                           ChoiceCase{"", SystemLanguage::Russian, false}));

TEST_F(LocalizationTest, ALanguageKeyOfAnotherTypeCountsAsEnglish) {
    // The key exists but holds a number. It still counts as a stored choice, so the Russian system
    // language set next is not used.
    prefs.setInt(prefkeys::kLanguage, 1);
    Application::setSystemLanguage(SystemLanguage::Russian);
    EXPECT_FALSE(makeLocalization().russianBool);
}

// --- lookups

TEST_F(LocalizationTest, AMissingKeyGivesAnEmptyTextAndOneWarningPerFill) {
    makeLocalization();
    Text& label = makeLabel("absent");
    EXPECT_EQ(label.text, "");
    // makeLabel() enables the label, and that is already one fill; ApplyAll() below is the second,
    // hence the second warning.
    EXPECT_EQ(warnings("absent"), 1);
    Localization::Instance()->ApplyAll();
    EXPECT_EQ(warnings("absent"), 2);
    EXPECT_EQ(Localization::Find("night"), "Night");
}

TEST_F(LocalizationTest, AKeyMissingOnlyInTheCurrentTableWarns) {
    Localization& l = makeLocalization();
    l.setLanguage(SystemLanguage::Russian);
    // The English table has "time", but a lookup does not fall back to the other language; it
    // gives an empty text and warns.
    EXPECT_EQ(Localization::Find("time"), "");
    EXPECT_EQ(warnings("time"), 1);
}

TEST_F(LocalizationTest, WithoutALocalisationObjectRussianBoolIsFalseAndFindWarns) {
    // With no localisation object every query must still answer: false, an empty key list, or an
    // empty text with a warning.
    EXPECT_FALSE(Localization::OnScene());
    EXPECT_FALSE(Localization::isRussian());
    EXPECT_TRUE(Localization::Keys().empty());
    EXPECT_EQ(Localization::Find("hello"), "");
    EXPECT_EQ(warnings("hello"), 1);
    Text& label = makeLabel("hello");
    // The label loses its "scene text" even though there was no table to fill it from.
    EXPECT_EQ(label.text, "");
}

TEST_F(LocalizationTest, InstanceFallsBackToTheFirstActiveObjectInTheScene) {
    Localization& l = makeLocalization();
    EXPECT_EQ(Localization::Instance(), &l);
    EXPECT_EQ(Localization::Keys(), (std::vector<std::string>{"hello", "night", "time"}));
}

TEST_F(LocalizationTest, LocalTimeReplacesHoursAndMinutesInRussianOnly) {
    Localization& l = makeLocalization();
    EXPECT_EQ(Localization::LocalTime("2h 5M"), "2h 5M");
    l.setLanguage(SystemLanguage::Russian);
    struct Case {
        const char* in;
        // Matching is by case: small h and capital M are replaced wherever they occur, so "hhMM"
        // becomes "ччмм", while "5m" and "H 3" come back unchanged.
        const char* out;
    } cases[] = {{"2h 5M", "2ч 5м"}, {"5m", "5m"}, {"hhMM", "ччмм"}, {"H 3", "H 3"}, {"", ""}};
    for (auto& c : cases) EXPECT_EQ(Localization::LocalTime(c.in), c.out) << c.in;
}

// --- fills

TEST_F(LocalizationTest, LabelsAreFilledWhenEnabledAndInactiveOnesOnEveryRefill) {
    Localization& l = makeLocalization();
    Text& shown = makeLabel("hello");
    Text& hidden = makeLabel("night", false);
    EXPECT_EQ(shown.text, "Hello");
    EXPECT_EQ(hidden.text, "scene text") << "not enabled yet";
    l.ApplyAll();
    EXPECT_EQ(hidden.text, "Night");
    l.setLanguage(SystemLanguage::Russian);
    // Reaches the label that was never enabled too, so both change language in one call.
    l.ApplyAll();
    EXPECT_EQ(shown.text, "Привет");
    EXPECT_EQ(hidden.text, "Ночь");
}

TEST_F(LocalizationTest, TextMeshLabelsAreFilledLikeTextLabels) {
    Localization& l = makeLocalization();
    GameObject* o = engine.createObject("Sign");
    o->setActive(false);
    auto* mesh = o->addComponent<TextMesh>();
    o->addComponent<MeshTextLocalization>()->key = "night";
    l.ApplyAll();
    EXPECT_EQ(mesh->text, "Night") << "filled while inactive";
    l.setLanguage(SystemLanguage::Russian);
    // The sign was inactive up to now, so this is its first enabling, and that alone must fill it
    // in the new language without another ApplyAll().
    o->setActive(true);
    EXPECT_EQ(mesh->text, "Ночь");
}

TEST_F(LocalizationTest, EnablingALabelFillsItAgain) {
    Localization& l = makeLocalization();
    Text& label = makeLabel("hello");
    label.text = "changed by hand";
    l.setLanguage(SystemLanguage::Russian);
    // The label is already active, so it has to go off and on again for the enabling to happen a
    // second time.
    label.gameObject().setActive(false);
    label.gameObject().setActive(true);
    EXPECT_EQ(label.text, "Привет");
}

TEST_F(LocalizationTest, EverySceneThatBecomesActiveIsFilled) {
    Application::setSystemLanguage(SystemLanguage::Russian);
    startMenu();
    // No ApplyAll() follows this load; the labels of the new scene must be filled by its becoming
    // active.
    engine.loadScene(4);
    run(1.0 / 60.0);
    EXPECT_EQ(loadedIndex(), 4);
    // "mode" 0: the key hunt's root is the one switched on.
    EXPECT_EQ(textAt("KeyHunt/ModeHUD/GoalCard/Title"), "Охота за ключами");
    EXPECT_EQ(textAt("KeyHunt/KitRig/HUD/Menu/Label"), "В меню");
}

// --- the switch on the shipped menu

/// Every localised label of the loaded scenes (inactive ones too) shows its text from `t`.
void expectAllLabelsFrom(Engine& e, const TextTable& t) {
    int n = 0;
    // `true` includes inactive objects, so panels that are closed at the moment are checked as
    // well.
    for (auto* l : e.findObjectsOfType<TextLocalization>(true)) {
        const std::string* want = t.find(l->key);
        // A fatal check inside a helper ends only the helper; the test that called it carries on.
        ASSERT_NE(want, nullptr) << l->key;
        Text* label = l->gameObject().getComponent<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, *want) << l->key << " on " << l->gameObject().name();
        ++n;
    }
    // Keeps the loop from passing on a scene with few or no localised labels.
    EXPECT_GT(n, 40);
}

TEST_F(LocalizationTest, TheLanguageButtonStoresFlushesReloadsTheMenuAndRefillsEveryLabel) {
    std::vector<std::string> ops;
    // Logs each store operation with its key in order, so the test can check that the choice is
    // written first and flushed after it.
    prefs.setListener(
        [&](const PrefEvent& ev) { ops.push_back(std::string(prefOpName(ev.op)) + " " + ev.key); });
    startMenu();
    Localization* before = Localization::Instance();
    ASSERT_NE(before, nullptr);
    expectAllLabelsFrom(engine, *before->englishTexts);

    ops.clear();  // the settings screen's own start writes
    ASSERT_TRUE(ui::press(*at("Canvas/Main/Russian")));
    EXPECT_EQ(prefs.getString(prefkeys::kLanguage), "Russian");
    // The flush has no key, which is why its entry ends in a space: the operation name, the
    // separator and nothing more.
    EXPECT_EQ(ops, (std::vector<std::string>{"set Language", "save "}));
    // The press only requests the load; the old menu is still there until the frame ends.
    EXPECT_TRUE(engine.sceneLoadPending());
    run(2.0 / 60.0);  // the load at the end of the first frame, the menu's start in the second
    EXPECT_EQ(loadedIndex(), 0);

    // Fetched again instead of reusing `before`, which belongs to the menu from before the reload.
    Localization* after = Localization::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->russianBool);
    expectAllLabelsFrom(engine, *after->russianTexts);
    EXPECT_TRUE(LoadManager::instance->dropDownSlRus->gameObject().activeSelf());
    EXPECT_FALSE(LoadManager::instance->dropDownSlEng->gameObject().activeSelf());
    EXPECT_EQ(textAt("Canvas/Main/Title"), "ГОЛОДНЫЕ НОЧИ");

    ASSERT_TRUE(ui::press(*at("Canvas/Main/English")));
    // One frame is enough this time: only the store and the labels are checked, nothing that waits
    // for the menu's start in the second frame.
    run(1.0 / 60.0);
    EXPECT_EQ(prefs.getString(prefkeys::kLanguage), "English");
    expectAllLabelsFrom(engine, *Localization::Instance()->englishTexts);
}

TEST_F(LocalizationTest, AReloadedMenuLeavesOneLocalisationWithTheLanguageShown) {
    startMenu();
    Localization::OnRussianButtonClick();
    run(1.0 / 60.0);
    Localization* first = Localization::Instance();
    ASSERT_TRUE(first && first->russianBool);

    // A wipe removes the stored choice; the system language is English, yet the shown language stays.
    prefs.deleteAll();
    engine.loadScene(0);
    run(2.0 / 60.0);
    // Inactive objects are included, so a second localisation object that was merely switched off
    // would be found too.
    auto all = engine.findObjectsOfType<Localization>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Localization::Instance(), all[0]);
    EXPECT_TRUE(all[0]->russianBool);
    expectAllLabelsFrom(engine, *all[0]->russianTexts);
    // Keeping the shown language must not put the wiped key back into the store.
    EXPECT_FALSE(prefs.hasKey(prefkeys::kLanguage));
}

TEST_F(LocalizationTest, FirstLaunchOnARussianSystemIsRussianWithoutStoringIt) {
    Application::setSystemLanguage(SystemLanguage::Russian);
    startMenu();
    EXPECT_EQ(textAt("Canvas/Main/NewGame/Label"), "Новая игра");
    EXPECT_FALSE(prefs.hasKey(prefkeys::kLanguage));
}

TEST_F(LocalizationTest, LocalizedDropDownRewritesOnlyTheOptionTexts) {
    Localization& l = makeLocalization();
    l.setLanguage(SystemLanguage::Russian);
    GameObject* o = engine.createObject("Settings");
    // Inactive until both dropdowns are assigned and given their options, so the component cannot
    // start without them.
    o->setActive(false);
    auto* stick = engine.createObject("Stick", &o->transform())->addComponent<Dropdown>();
    auto* quality = engine.createObject("Quality", &o->transform())->addComponent<Dropdown>();
    stick->options = {"a", "b"};
    // One option more than the component has texts for: the first four are rewritten and "q4" must
    // survive.
    quality->options = {"q0", "q1", "q2", "q3", "q4"};
    auto* ld = o->addComponent<LocalizedDropDown>();
    ld->dropdownStick = stick;
    ld->dropdownQuality = quality;
    o->setActive(true);
    // The selections are set before the frame that rewrites the texts, and without notifying, so
    // the checks below show that the rewrite keeps the chosen index.
    stick->setValueWithoutNotify(1);
    quality->setValueWithoutNotify(3);
    run(1.0 / 60.0);
    EXPECT_EQ(stick->options, (std::vector<std::string>{"Статический", "Динамический"}));
    EXPECT_EQ(quality->options,
              (std::vector<std::string>{"Оч.низкое", "Низкое", "Среднее", "Отличное", "q4"}));
    EXPECT_EQ(stick->value(), 1);
    EXPECT_EQ(quality->value(), 3);

    l.setLanguage(SystemLanguage::English);
    // Called by hand to run the rewrite again after the language change; the texts follow the
    // language current at that time.
    ld->start();
    EXPECT_EQ(stick->options, (std::vector<std::string>{"Static stick", "Dynamic stick"}));
    EXPECT_EQ(quality->options[3], "High");
}

// --- text tables

TEST(TextTableParse, KeepsFileOrderTakesTheFirstDuplicateAndRejectsBadData) {
    std::string err;
    // The keys run z, y, x, against the alphabet, so a table that sorted them would put x first
    // and fail the checks below.
    auto t = TextTable::parse(R"({"z": "1", "y": "2", "x": "3"})", err);
    ASSERT_TRUE(t) << err;
    ASSERT_EQ(t->Entries().size(), 3u);
    EXPECT_EQ(t->Entries()[0].key, "z");
    EXPECT_EQ(t->Entries()[2].key, "x");
    EXPECT_EQ(*t->find("y"), "2");
    EXPECT_EQ(t->find("w"), nullptr);

    // Built by hand with "k" twice. The first entry must win, and "j" between the two must still
    // find its own text.
    auto dup = table({{"k", "first"}, {"j", "other"}, {"k", "second"}});
    EXPECT_EQ(*dup->find("k"), "first");
    EXPECT_EQ(*dup->find("j"), "other");

    // Three kinds of bad data: a value that is not a string, a root that is not an object, and
    // broken JSON. For the first, the error must also name the offending key.
    EXPECT_FALSE(TextTable::parse(R"({"a": 1})", err));
    EXPECT_NE(err.find("'a'"), std::string::npos);
    EXPECT_FALSE(TextTable::parse(R"(["a"])", err));
    EXPECT_FALSE(TextTable::parse("{", err));
}

}  // namespace
}  // namespace hn::test
