/*
 * Drives three clocks, each by an endless routine that waits one second and calls tick. The two
 * stopwatches share the minute carry and the record rule: a finish either shows the stored time or
 * shows and stores the new one, and sets `stop` so that ticks change nothing. The countdown
 * borrows from the minutes instead, and can be lengthened while it runs.
 */
#include "game/modes/timers.h"

#include "engine/core/math.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/modes/mode_objects.h"
#include "game/night/night_objects.h"

namespace hn {

using modes::show;

// Only 0 to 9 get the leading zero; a negative number stays unpadded, so -3 gives "-3".
std::string twoDigit(long long n) { return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

namespace {

/// One stopwatch second: 60 seconds make a minute.
void advance(int& minutes, int& second) {
    // 4:59 becomes 5:00. The saturating add holds the minutes at their limit instead of
    // overflowing.
    if (++second >= 60) {
        minutes = addSaturating(minutes, 1);
        second = 0;
    }
}

/// (minutes, second) strictly slower than the stored (recMin, recSec). A stored 0:00 is no record at all.
bool oldRecordStands(int minutes, int second, int recMin, int recSec) {
    // Missing keys read as 0 and 0, so the first finish must count as a record.
    if (recMin == 0 && recSec == 0) return false;
    // Seconds decide only when the minutes are equal. Against a stored 2:50, 3:05 is slower and
    // the record stands; 2:50 itself is not slower and is stored again.
    return minutes > recMin || (minutes == recMin && second > recSec);
}

}  // namespace

// ------------------------------------------------------------------------------------------ timerGame

Routine timerGame::gameTimer() {
    for (;;) {
        co_await WaitForSeconds(1);
        tick();
    }
}

void timerGame::tick() {
    // The routine keeps looping while stopped, so clearing `stop` is enough to resume the count at
    // the next tick.
    if (stop) return;
    advance(minutes, second);
    show(minutes_txt, twoDigit(minutes));
    show(second_txt, twoDigit(second));
}

void timerGame::finishGame() {
    setActive(recordObj, true);
    stop = true;
    // Read at the finish, unlike timerGameKey, which keeps a copy from its start.
    const int a = PlayerPrefs::getInt(prefkeys::kRecMin, 0);
    const int b = PlayerPrefs::getInt(prefkeys::kRecSec, 0);
    if (oldRecordStands(minutes, second, a, b)) {
        show(minutes_record, twoDigit(a));
        show(second_record, twoDigit(b));
    } else {
        show(minutes_record, twoDigit(minutes));
        show(second_record, twoDigit(second));
        PlayerPrefs::setInt(prefkeys::kRecMin, minutes);
        PlayerPrefs::setInt(prefkeys::kRecSec, second);
    }
    // With no difficulty stored, 2 is used. The mark is written whether or not the record was
    // beaten.
    const int sl = PlayerPrefs::getInt(prefkeys::kSl, 2);
    PlayerPrefs::setInt(prefkeys::indexed(prefkeys::kSlzhPrefix, sl), 1);
}

void timerGame::reflect(Reflect<timerGame>& r) {
    r.field("minutes", &timerGame::minutes)
        .field("second", &timerGame::second)
        .field("stop", &timerGame::stop)
        .field("minutes_txt", &timerGame::minutes_txt)
        .field("second_txt", &timerGame::second_txt)
        .field("minutes_record", &timerGame::minutes_record)
        .field("second_record", &timerGame::second_record)
        .field("recordObj", &timerGame::recordObj)
        .method("finishGame", &timerGame::finishGame);
}

// --------------------------------------------------------------------------------------- timerGameKey

void timerGameKey::start() {
    // The key names must be in place before start, because finishGame compares against these
    // copies and does not read the store again.
    recmin = PlayerPrefs::getInt(minSave, 0);
    recsec = PlayerPrefs::getInt(secSave, 0);
    startRoutine(gameTimer());
}

Routine timerGameKey::gameTimer() {
    for (;;) {
        co_await WaitForSeconds(1);
        tick();
    }
}

void timerGameKey::tick() {
    if (stop) return;
    advance(minutes, second);
    show(minutes_txt, twoDigit(minutes));
    show(second_txt, twoDigit(second));
}

void timerGameKey::finishGame() {
    if (oldRecordStands(minutes, second, recmin, recsec)) {
        show(minutes_record, twoDigit(recmin));
        show(second_record, twoDigit(recsec));
    } else {
        show(minutes_record, twoDigit(minutes));
        show(second_record, twoDigit(second));
        PlayerPrefs::setInt(minSave, minutes);
        PlayerPrefs::setInt(secSave, second);
        // The stored record is now this time: a later, slower finish in this run must compare against it.
        recmin = minutes;
        recsec = second;
    }
    // A stopTimerTriggerKey whose flag is clear can set the watch going again, so a second finish
    // in the same run is possible.
    stop = true;
}

void timerGameKey::reflect(Reflect<timerGameKey>& r) {
    r.field("minutes", &timerGameKey::minutes)
        .field("second", &timerGameKey::second)
        .field("stop", &timerGameKey::stop)
        .field("recmin", &timerGameKey::recmin)
        .field("recsec", &timerGameKey::recsec)
        .field("minSave", &timerGameKey::minSave)
        .field("secSave", &timerGameKey::secSave)
        .field("minutes_txt", &timerGameKey::minutes_txt)
        .field("second_txt", &timerGameKey::second_txt)
        .field("minutes_record", &timerGameKey::minutes_record)
        .field("second_record", &timerGameKey::second_record)
        .method("finishGame", &timerGameKey::finishGame);
}

// ------------------------------------------------------------------------------------------ TimerMiss

Routine TimerMiss::timerStart() {
    for (;;) {
        co_await WaitForSeconds(1);
        tick();
    }
}

// Borrows a minute when the seconds run out: 2:00 becomes 1:59.
void TimerMiss::tick() {
    second -= 1;
    if (second < 0) {
        second = 59;
        minutes -= 1;
    }
    showTime();
    // An exact comparison of floats, which works because the values are whole: 0:01 goes to
    // exactly 0:00. A fractional start such as 1.5 seconds would step over zero.
    if (minutes == 0 && second == 0) setActive(finishKT, true);
    if (second > 60) {  // a start time set above a minute's worth of seconds
        second = 0;
        minutes += 1;
    }
}

// Carries in a loop, so a bonus longer than a minute also works: 1:58 plus 3 gives 61 seconds,
// hence 2:01. The labels follow at the next tick.
void TimerMiss::addSeconds(float s) {
    second += s;
    while (second >= 60) {
        second -= 60;
        minutes += 1;
    }
}

void TimerMiss::showTime() {
    // Past 0:00 the count goes on, but the labels stay at 00:00.
    const bool below = minutes < 0;
    // Testing the minutes is enough, since the tick after 0:00 leaves -1 minutes and 59 seconds.
    show(minutes_txt, below ? "00" : twoDigit(static_cast<long long>(minutes)));
    show(second_txt, below ? "00" : twoDigit(static_cast<long long>(second)));
}

void TimerMiss::reflect(Reflect<TimerMiss>& r) {
    r.field("minutes", &TimerMiss::minutes)
        .field("second", &TimerMiss::second)
        .field("minutes_txt", &TimerMiss::minutes_txt)
        .field("second_txt", &TimerMiss::second_txt)
        .field("finishKT", &TimerMiss::finishKT)
        .method("timeStart", &TimerMiss::timeStart);
}

}  // namespace hn
