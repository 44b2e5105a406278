#pragma once
// The clocks of the modes: two stopwatches with best times (timerGame under fixed keys and a difficulty
// mark, timerGameKey under a key pair set per scene) and the countdown TimerMiss. Each ticks once a second
// on game time and shows minutes and seconds as two-digit labels.

#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Text;

/// n as two-digit text: "07", "12", "123".
std::string twoDigit(long long n);

/// The stopwatch with a best time under "recmin"/"recsec" and the difficulty mark "slzh" + "sl".
class timerGame : public Component {
public:
    static inline Ref<timerGame> instance;

    int minutes = 0;
    int second = 0;      ///< 0 to 59
    bool stop = false;   ///< while set, ticks change nothing
    Ref<Text> minutes_txt, second_txt;          ///< the running time
    Ref<Text> minutes_record, second_record;    ///< the best time, shown at the finish
    Ref<GameObject> recordObj;                  ///< switched on at the finish

    void awake() override { instance = self<timerGame>(); }
    void start() override { startRoutine(gameTimer()); }
    /// One second more (nothing while stopped).
    void tick();
    /// Ends the run, settles the record and marks the difficulty.
    void finishGame();

    static void reflect(Reflect<timerGame>& r);

private:
    Routine gameTimer();
};

/// The stopwatch of the key hunts and the winter hunt; its best time lives under `minSave`/`secSave`.
class timerGameKey : public Component {
public:
    static inline Ref<timerGameKey> instance;

    int minutes = 0;
    int second = 0;
    bool stop = false;
    int recmin = 0;  ///< stored best time, read at start and refreshed when a finish stores one
    int recsec = 0;
    std::string minSave = "recminKeys";
    std::string secSave = "recsecKeys";
    Ref<Text> minutes_txt, second_txt;
    Ref<Text> minutes_record, second_record;

    void awake() override { instance = self<timerGameKey>(); }
    void start() override;
    void tick();
    /// Stops the watch and settles the record (the win triggers call it).
    void finishGame();

    static void reflect(Reflect<timerGameKey>& r);

private:
    Routine gameTimer();
};

/// A countdown from the time set in the scene; `finishKT` comes on at 0:00. It keeps running below zero,
/// where both labels read "00".
class TimerMiss : public Component {
public:
    static inline Ref<TimerMiss> instance;

    float minutes = 0;  ///< whole values
    float second = 0;
    Ref<Text> minutes_txt, second_txt;
    Ref<GameObject> finishKT;

    void awake() override { instance = self<TimerMiss>(); }
    void start() override { startRoutine(timerStart()); }
    /// One second less.
    void tick();
    /// Adds `s` seconds, carrying whole minutes (a catch's bonus).
    void addSeconds(float s);
    /// Starts one more countdown routine beside the running one.
    void timeStart() { startRoutine(timerStart()); }

    static void reflect(Reflect<TimerMiss>& r);

private:
    void showTime();
    Routine timerStart();
};

}  // namespace hn
