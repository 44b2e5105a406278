#pragma once
// The menu's controller: shows the campaign progress, unlocks the custom-night buttons, fills the record
// labels and the rank bar, keeps the difficulty dropdowns, and launches every other scene.
//
// It reads the store once, when the menu starts; it does not refresh after a wipe or a reward (the next
// load of the menu shows the new state).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Button;
class Dropdown;
class Image;
class Text;

class LoadManager : public Component {
public:
    // Build indices the menu launches.
    static constexpr int kDayScene = 1;
    static constexpr int kNightScene = 2;
    static constexpr int kModesScene = 4;
    static constexpr int kCustomNightScene = 5;
    static constexpr int kShooterScene = 6;
    static constexpr int kWinterScene = 7;
    static constexpr int kNightKeysScene = 8;
    // Routine timings, seconds of game time.
    static constexpr double kNewspaperSeconds = 5;
    static constexpr double kLoadingAfterNewspaperSeconds = 1;
    static constexpr double kResumeLoadingSeconds = 3;
    static constexpr int kRankTitles = 10;

    /// The last LoadManager created.
    static inline Ref<LoadManager> instance;

    int currentLvl = 0;                     ///< "lvl" as read at start
    bool isDay = false;                     ///< the campaign continues in the day level ("lvl" 0 or 1)
    std::vector<Ref<Button>> customButton;  ///< custom-night buttons in night order
    Ref<Text> txt_lvl;                      ///< the day or night number
    Ref<GameObject> dayText, nightText;     ///< the captions
    Ref<GameObject> gzaeta;                 ///< newspaper screen before a new campaign
    Ref<GameObject> gmenu;                  ///< the main panel
    Ref<GameObject> loading;                ///< loading screen
    Ref<GameObject> beskText;               ///< shown once all five nights are won
    int sl = 1;                             ///< difficulty as read at start
    Ref<Dropdown> dropDownSlRus, dropDownSlEng;
    Ref<Text> txtRec1min, txtRec1sec, txtRec2min, txtRec2sec, shooterRec, txtRecwinmin, txtRecwinsec,
        txtRec1minNight, txtRec1secNight, txtReckurbomode;
    float achivkaIndex = 0;                ///< rank, 0..1 in steps of 0.1
    Ref<Image> barAchivka;                 ///< rank bar; its fill is achivkaIndex
    std::vector<Ref<GameObject>> zvaniya;  ///< rank titles 0..9

    /// The stored records the menu shows (each read with default 0).
    struct Records {
        int keysMin = 0, keysSec = 0;    ///< first key hunt, minutes and seconds
        int keys1Min = 0, keys1Sec = 0;  ///< second key hunt
        int winterMin = 0, winterSec = 0;
        int nightMin = 0, nightSec = 0;  ///< night key hunt
        int shooter = 0;                 ///< best kills
        int survival = 0;                ///< best catches
        static Records read();
    };

    /// "0" in front of values below 10 ("07", "12").
    static std::string twoDigits(int value);
    /// The rank score 0..10: one step per timed record set, one each for shooter and survival records
    /// above 10, and 0..4 progress steps by "lvl".
    static int rankScore(const Records& r, int lvl);

    void newGame();
    void resumeGame();
    void customNightStart(int index);
    void customDayStart(int index);
    void modeLoad(int index);
    void shooter();
    void newYear();
    void nightkey();
    void diffSelect(int x);
    void allDelete();
    void exit();

    void awake() override { instance = self<LoadManager>(); }
    void start() override;
    static void reflect(Reflect<LoadManager>& r);

private:
    void showProgress();
    void showRecords(const Records& r);
    void showDifficulty();
    void showRank(const Records& r);
    Routine newGameRoutine();
    Routine resumeRoutine();
};

}  // namespace hn
