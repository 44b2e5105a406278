// The menu controller on the shipped menu scene: start steps, records, rank, the campaign routines and
// the launchers.

#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_press.h"
#include "game/menu/pref_keys.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Counts the night buttons that can be pressed. An empty reference adds 0, so a button missing
// from the scene counts as locked.
int interactableNights(const LoadManager& m) {
    int n = 0;
    for (auto& b : m.customButton) n += b.get() && b->interactable;
    return n;
}

// An empty reference reads as "not shown". A true result therefore proves both that the reference
// is set and that its object is switched on.
bool on(const Ref<GameObject>& o) { return o.get() && o->activeSelf(); }

struct StartCase {
    // Empty leaves the key out of the store, which is a different start from a stored 0 even
    // though the menu must show the same for both.
    std::optional<int> lvl;
    const char* caption;  // "day", "night" or "none"
    const char* number;
    int unlocked;
    bool extraLabel;
    // Used twice: as tenths of the bar and as the index of the title that must be on. 4 steps mean
    // a bar of 0.4 and zvaniya[4].
    int progressSteps;
};

class LoadManagerStart : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LoadManagerStart, ShowsProgressUnlocksNightsAndCountsSteps) {
    const StartCase& c = GetParam();
    // Has to be stored before startMenu(), because the menu reads the progress while it starts.
    if (c.lvl) prefs.setInt(prefkeys::kLvl, *c.lvl);
    LoadManager& m = startMenu();

    EXPECT_EQ(on(m.dayText), std::string(c.caption) == "day");
    EXPECT_EQ(on(m.nightText), std::string(c.caption) == "night");
    EXPECT_EQ(m.txt_lvl->text, c.number);
    EXPECT_EQ(interactableNights(m), c.unlocked);
    // The count alone would accept any set of nights. Together with this loop it proves that the
    // first `unlocked` nights are open and the rest are locked.
    for (int i = 0; i < c.unlocked; ++i) EXPECT_TRUE(m.customButton[i]->interactable) << "night " << i + 1;
    EXPECT_EQ(on(m.beskText), c.extraLabel);
    // No records are set, so the whole score is progress.
    EXPECT_FLOAT_EQ(m.barAchivka->fillAmount(), c.progressSteps / 10.0f);
    EXPECT_TRUE(on(m.zvaniya[c.progressSteps]));
    EXPECT_FALSE(prefs.hasKey(prefkeys::kLvl) && !c.lvl) << "reading must not create the key";
}

// From 2 up the caption shows lvl - 1 as the night number, and the same number of nights is open,
// up to five. So 6 gives night 5 with five open, while 7 gives night 6, still five open, plus the
// extra label. Steps grow more slowly: 1 and 2 both give one, 3 gives two, 6 gives three, and 7
// and 9 both give four.
INSTANTIATE_TEST_SUITE_P(
    Lvl, LoadManagerStart,
    ::testing::Values(StartCase{std::nullopt, "day", "1", 0, false, 0},
                      StartCase{-1, "none", "", 0, false, 0}, StartCase{0, "day", "1", 0, false, 0},
                      StartCase{1, "day", "1", 0, false, 1}, StartCase{2, "night", "1", 1, false, 1},
                      StartCase{3, "night", "2", 2, false, 2}, StartCase{6, "night", "5", 5, false, 3},
                      StartCase{7, "night", "6", 5, true, 4}, StartCase{9, "night", "8", 5, true, 4}));

TEST_F(MenuTest, FreshStoreShowsDayOneZeroRecordsAndFirstTitle) {
    LoadManager& m = startMenu();
    for (auto* label : {&m.txtRec1min, &m.txtRec1sec, &m.txtRec2min, &m.txtRec2sec, &m.txtRecwinmin,
                        &m.txtRecwinsec, &m.txtRec1minNight, &m.txtRec1secNight})
        EXPECT_EQ((*label)->text, "00");
    EXPECT_EQ(m.shooterRec->text, "0");
    EXPECT_EQ(m.txtReckurbomode->text, "0");
    EXPECT_EQ(m.barAchivka->fillAmount(), 0.0f);
    for (size_t i = 0; i < m.zvaniya.size(); ++i) EXPECT_EQ(on(m.zvaniya[i]), i == 0) << "title " << i;
    // With no stored choice the difficulty is 1 and both dropdowns agree. The store check below
    // also shows that this default is not written back.
    EXPECT_EQ(m.sl, 1);
    EXPECT_EQ(m.dropDownSlEng->value(), 1);
    EXPECT_EQ(m.dropDownSlRus->value(), 1);
    // The menu writes nothing at start; its settings screen stores its own three choices.
    EXPECT_EQ(prefs.toJson(), (nlohmann::json{{prefkeys::kJoyset, 1}, {prefkeys::kMuteFx, 1}, {prefkeys::kQuality, 1}}));
}

TEST_F(MenuTest, RecordLabelsUseTwoDigitsExceptTheCounts) {
    using namespace prefkeys;
    // The values sit on both sides of the padding: 7 becomes "07", 10 stays as it is, and 123
    // passes through whole, neither cut to two digits nor limited to 59. The two counts at the end
    // are printed without padding.
    prefs.setInt(kRecMinKeys, 7);
    prefs.setInt(kRecSecKeys, 0);
    prefs.setInt(kRecMinKeys1, 10);
    prefs.setInt(kRecSecKeys1, 59);
    prefs.setInt(kRecMinWinter, 9);
    prefs.setInt(kRecSecWinter, 123);
    prefs.setInt(kRecMinKeysNight, 1);
    prefs.setInt(kRecSecKeysNight, 5);
    prefs.setInt(kRecSht, 7);
    prefs.setInt(kSurv1, 12);
    LoadManager& m = startMenu();
    EXPECT_EQ(m.txtRec1min->text, "07");
    EXPECT_EQ(m.txtRec1sec->text, "00");
    EXPECT_EQ(m.txtRec2min->text, "10");
    EXPECT_EQ(m.txtRec2sec->text, "59");
    EXPECT_EQ(m.txtRecwinmin->text, "09");
    EXPECT_EQ(m.txtRecwinsec->text, "123");
    EXPECT_EQ(m.txtRec1minNight->text, "01");
    EXPECT_EQ(m.txtRec1secNight->text, "05");
    EXPECT_EQ(m.shooterRec->text, "7");
    EXPECT_EQ(m.txtReckurbomode->text, "12");
    // The labels in the scene are the ones the manager fills.
    EXPECT_EQ(textAt("Canvas/Main/Records/KeyHunt2/Min"), "10");
    EXPECT_EQ(textAt("Canvas/Main/Records/Survival/Count"), "12");
}

// A plain TEST with no scene or store: rankScore and twoDigits are static and work from their
// arguments alone. Fields not named in a Records initializer stay 0.
TEST(LoadManagerRank, CountsEachRecordOnceAndTheCountsFromEleven) {
    using R = LoadManager::Records;
    EXPECT_EQ(LoadManager::rankScore(R{}, 0), 0);
    EXPECT_EQ(LoadManager::rankScore(R{.keysSec = 1}, 0), 1);
    EXPECT_EQ(LoadManager::rankScore(R{.keysMin = 2, .keysSec = 30}, 0), 1)
        << "minutes and seconds are one record";
    // Three different records, each with only its minutes or only its seconds set; either half is
    // enough to count.
    EXPECT_EQ(LoadManager::rankScore(R{.keys1Min = 1, .winterSec = 3, .nightMin = 4}, 0), 3);
    // Ten is still worth nothing for either count; the next two lines raise one of them to 11 and
    // gain a point each.
    EXPECT_EQ(LoadManager::rankScore(R{.shooter = 10, .survival = 10}, 0), 0);
    EXPECT_EQ(LoadManager::rankScore(R{.shooter = 11, .survival = 10}, 0), 1);
    EXPECT_EQ(LoadManager::rankScore(R{.shooter = 10, .survival = 11}, 0), 1);
    // A negative second argument takes nothing off the score.
    EXPECT_EQ(LoadManager::rankScore(R{}, -3), 0);
    EXPECT_EQ(LoadManager::twoDigits(0), "00");
    EXPECT_EQ(LoadManager::twoDigits(9), "09");
    EXPECT_EQ(LoadManager::twoDigits(10), "10");
}

TEST_F(MenuTest, EveryRecordAndTheLastNightGiveAFullBarAndTheLastTitle) {
    using namespace prefkeys;
    // One key from each of the four timed records, minutes for some and seconds for others. That
    // is 4 points; the two counts of 11 add 2 and lvl 7 adds 4, which makes 10 and a full bar.
    for (const char* k : {kRecSecKeys, kRecMinKeys1, kRecSecWinter, kRecMinKeysNight}) prefs.setInt(k, 1);
    prefs.setInt(kRecSht, 11);
    prefs.setInt(kSurv1, 11);
    prefs.setInt(kLvl, 7);
    LoadManager& m = startMenu();
    EXPECT_FLOAT_EQ(m.achivkaIndex, 1.0f);
    EXPECT_EQ(m.barAchivka->fillAmount(), 1.0f);
    // Score 10 lights title 9, since the title index stops there while the bar still fills up.
    for (size_t i = 0; i < m.zvaniya.size(); ++i) EXPECT_EQ(on(m.zvaniya[i]), i == 9) << "title " << i;
}

TEST_F(MenuTest, ScoreNineAlsoShowsTheLastTitle) {
    using namespace prefkeys;
    // The same set without the survival count: 4 + 1 + 4 = 9, so the bar tells 9 from 10 although
    // the title does not.
    for (const char* k : {kRecSecKeys, kRecMinKeys1, kRecSecWinter, kRecMinKeysNight}) prefs.setInt(k, 1);
    prefs.setInt(kRecSht, 11);
    prefs.setInt(kLvl, 7);
    LoadManager& m = startMenu();
    EXPECT_FLOAT_EQ(m.barAchivka->fillAmount(), 0.9f);
    EXPECT_TRUE(on(m.zvaniya[9]));
    EXPECT_FALSE(on(m.zvaniya[8]));
}

// --- the campaign routines, on the engine's clock

TEST_F(MenuTest, NewGameShowsTheNewspaperThenLoadingThenTheDayLevelAtSixSeconds) {
    // Starting from lvl 7 puts the night caption and the extra label on and opens nights, so the
    // re-read after the press has something to change or to leave alone.
    prefs.setInt(prefkeys::kLvl, 7);
    prefs.setInt(prefkeys::kCustomDay, 1);
    LoadManager& m = startMenu();
    ASSERT_TRUE(ui::press(*at("Canvas/Main/NewGame")));
    EXPECT_FALSE(prefs.hasKey(prefkeys::kLvl));
    EXPECT_EQ(prefs.getInt(prefkeys::kCustomDay, -1), 0);
    // The re-read switches the day caption on and locks the nights; it switches nothing off.
    EXPECT_TRUE(on(m.dayText));
    EXPECT_TRUE(on(m.nightText));
    EXPECT_TRUE(on(m.beskText));
    EXPECT_EQ(m.txt_lvl->text, "1");
    EXPECT_EQ(interactableNights(m), 0);
    EXPECT_TRUE(m.isDay);
    EXPECT_TRUE(on(m.gzaeta));
    EXPECT_FALSE(on(m.gmenu));

    // Running total after each step: 4.9 s newspaper, 5.1 s loading screen, 5.85 s still no load,
    // 6.05 s day level loaded. The steps stay off the exact 5 s and 6 s marks so frame rounding
    // cannot decide the result.
    run(4.9);
    EXPECT_TRUE(on(m.gzaeta));
    EXPECT_FALSE(on(m.loading));
    run(0.2);
    EXPECT_FALSE(on(m.gzaeta));
    EXPECT_TRUE(on(m.loading));
    run(0.75);
    EXPECT_EQ(loadedIndex(), -1) << "nothing loads before 6 s";
    run(0.2);
    EXPECT_EQ(loadedIndex(), 1);
}

TEST_F(MenuTest, TimeScaleZeroHoldsTheRoutines) {
    prefs.setInt(prefkeys::kLvl, 3);
    LoadManager& m = startMenu();
    m.resumeGame();
    // Frozen only after resumeGame() has switched the loading screen on; the ten seconds that
    // follow must not use up any of its three-second wait.
    Time::setTimeScale(0);
    run(10);
    EXPECT_EQ(loadedIndex(), -1);
    EXPECT_TRUE(on(m.loading));
    Time::setTimeScale(1);
    run(3.1);
    EXPECT_EQ(loadedIndex(), 2);
}

// One stored progress value and where resuming from it must lead.
struct ResumeCase {
    int lvl;
    double loadsAfter;  // seconds; 0 = never
    int scene;
    bool newspaper;
};

class LoadManagerResume : public MenuTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(LoadManagerResume, LoadsWhereTheCampaignStands) {
    const ResumeCase& c = GetParam();
    prefs.setInt(prefkeys::kLvl, c.lvl);
    prefs.setInt(prefkeys::kCustomDay, 1);
    LoadManager& m = startMenu();
    m.resumeGame();
    EXPECT_EQ(on(m.gzaeta), c.newspaper);
    EXPECT_EQ(prefs.getInt(prefkeys::kLvl, -99), c.lvl) << "resume deletes nothing";
    // The row with 0 stands for a refused resume. It returns early because the timing check below
    // would otherwise run for 0 - 0.1 seconds.
    if (c.loadsAfter == 0) {
        run(8);
        EXPECT_EQ(loadedIndex(), -1);
        EXPECT_EQ(prefs.getInt(prefkeys::kCustomDay, -1), 1) << "a refused resume writes nothing";
        EXPECT_TRUE(on(m.gmenu));
        return;
    }
    EXPECT_EQ(prefs.getInt(prefkeys::kCustomDay, -1), 0);
    // Brackets the load: for a 3 s row nothing has loaded at 2.9 s, and the scene is in by 3.1 s.
    run(c.loadsAfter - 0.1);
    EXPECT_EQ(loadedIndex(), -1);
    run(0.2);
    EXPECT_EQ(loadedIndex(), c.scene);
}

// -1 is refused. 0 takes the long way, newspaper and 6 s, to scene 1; 1 goes to the same scene in
// 3 s without the newspaper. From 2 on it is scene 2 after 3 s.
INSTANTIATE_TEST_SUITE_P(Lvl, LoadManagerResume,
                         ::testing::Values(ResumeCase{-1, 0, -1, false}, ResumeCase{0, 6, 1, true},
                                           ResumeCase{1, 3, 1, false}, ResumeCase{2, 3, 2, false},
                                           ResumeCase{3, 3, 2, false}, ResumeCase{7, 3, 2, false}));

// --- launchers

struct LaunchCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*call)(LoadManager&);
    const char* key;  // nullptr: writes nothing
    int value;
    int scene;
};

class LoadManagerLaunch : public MenuTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LoadManagerLaunch, WritesItsKeyAndLoadsItsSceneAtOnce) {
    const LaunchCase& c = GetParam();
    LoadManager& m = startMenu();
    // Counted after startMenu(), because the settings screen adds its own keys during the start
    // and they must not be charged to the launcher.
    size_t keysBefore = keyCount();
    c.call(m);
    if (c.key) {
        EXPECT_EQ(prefs.getInt(c.key, -99), c.value);
        // One key more means the launcher created its own key and no other.
        EXPECT_EQ(keyCount(), keysBefore + 1);
    } else {
        EXPECT_EQ(keyCount(), keysBefore);
    }
    // A single frame must be enough; these launchers have no wait, unlike the campaign routines.
    run(1.0 / 60.0);
    EXPECT_EQ(loadedIndex(), c.scene);
}

// customDayStart(37) still stores 1, so its argument is not what lands in the key, while
// customNightStart(4) and modeLoad(3) store theirs. The closing lambda turns `name` into the test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Operations, LoadManagerLaunch,
    ::testing::Values(
        LaunchCase{"customNight4", [](LoadManager& m) { m.customNightStart(4); }, prefkeys::kCustom, 4, 5},
        LaunchCase{"customDay", [](LoadManager& m) { m.customDayStart(37); }, prefkeys::kCustomDay, 1, 1},
        LaunchCase{"mode3", [](LoadManager& m) { m.modeLoad(3); }, prefkeys::kMode, 3, 4},
        LaunchCase{"shooter", [](LoadManager& m) { m.shooter(); }, nullptr, 0, 6},
        LaunchCase{"winter", [](LoadManager& m) { m.newYear(); }, nullptr, 0, 7},
        LaunchCase{"nightKeys", [](LoadManager& m) { m.nightkey(); }, nullptr, 0, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheSceneButtonsCallTheirLaunchers) {
    // lvl 6 opens five nights; on a fresh store Night3 would be locked and the press refused.
    prefs.setInt(prefkeys::kLvl, 6);
    startMenu();
    ASSERT_TRUE(ui::press(*at("Canvas/Main/CustomNights/Night3")));
    EXPECT_EQ(prefs.getInt(prefkeys::kCustom, 0), 4) << "the third night is night value 4";
    run(1.0 / 60.0);
    EXPECT_EQ(loadedIndex(), 5);
}

TEST_F(MenuTest, TheModeButtonsStoreTheirIndexInOrder) {
    LoadManager& m = startMenu();
    GameObject* modes = at("Canvas/Main/Modes");
    int expected = 0;
    for (Transform* child : modes->transform().children()) {
        Button* b = child->gameObject().getComponent<Button>();
        if (!b) continue;
        // Fatal on failure, because the next line reads bindings[0] and needs at least one
        // binding.
        ASSERT_TRUE(b->onClick.calls("LoadManager", "modeLoad"));
        EXPECT_EQ(b->onClick.bindings[0].arg.i, expected) << child->gameObject().name();
        // Advances only for children that are buttons, so other children in between do not shift
        // the expected index.
        ++expected;
    }
    // Without this count the loop would also pass on a list that holds no buttons at all.
    EXPECT_EQ(expected, 7);
    (void)m;
}

TEST_F(MenuTest, LockedNightButtonsTakeNoPress) {
    startMenu();  // fresh: no night unlocked
    EXPECT_FALSE(ui::press(*at("Canvas/Main/CustomNights/Night1")));
    EXPECT_FALSE(prefs.hasKey(prefkeys::kCustom));
}

TEST_F(MenuTest, DifficultyDropdownStoresTheChoiceAndKeepsTheEnglishOneInStep) {
    LoadManager& m = startMenu();
    EXPECT_TRUE(m.dropDownSlEng->gameObject().activeSelf());
    EXPECT_FALSE(m.dropDownSlRus->gameObject().activeSelf());
    m.dropDownSlEng->setValue(2);
    EXPECT_EQ(prefs.getInt(prefkeys::kSl, -1), 2);
    // The other direction: the test above moved the dropdown and found the key stored, here the
    // handler is called directly and must move the dropdown as well.
    m.diffSelect(0);
    EXPECT_EQ(m.dropDownSlEng->value(), 0);
    EXPECT_EQ(prefs.getInt(prefkeys::kSl, -1), 0);
}

TEST_F(MenuTest, DeleteAllWipesTheStoreButLeavesTheLabels) {
    prefs.setInt(prefkeys::kLvl, 3);
    prefs.setInt(prefkeys::kRecSht, 42);
    LoadManager& m = startMenu();
    ASSERT_TRUE(ui::press(*at("Canvas/Main/DeleteAll")));
    // Empty means the settings screen's own keys are gone too, not just the two stored above.
    EXPECT_TRUE(keyCount() == 0);
    EXPECT_EQ(m.shooterRec->text, "42");
    // lvl 3 was shown as night 2 at the start, and the label keeps that text because the wipe does
    // not refill it.
    EXPECT_EQ(m.txt_lvl->text, "2");
    EXPECT_EQ(loadedIndex(), -1);
}

TEST_F(MenuTest, QuitAsksTheApplicationToEnd) {
    startMenu();
    ASSERT_TRUE(ui::press(*at("Canvas/Main/Quit")));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace hn::test
