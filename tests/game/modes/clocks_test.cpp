// The stopwatches, their best times, the countdown, the stop and win triggers and the run money.

#include <gtest/gtest.h>

#include <climits>

#include "game/modes/money_sbor.h"
#include "game/modes/timer_triggers.h"
#include "game/modes/timers.h"
#include "tests/game/modes/modes_rig.h"

namespace hn::test {
namespace {

// Drives the clock components through simulated frames and compares their counters, labels and
// stored prefs. The fixture builds a watch with its labels; a test then overwrites minutes and
// second to reach a chosen time without waiting, and calls finishGame() or a trigger callback
// directly. A best time is held as two int prefs, minutes and seconds, so the record tests seed
// both before the watch is built and check both afterwards.
TEST(TwoDigit, PadsOnlyBelowTen) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (auto [n, text] : cases) EXPECT_EQ(twoDigit(n), text) << n;
}

class ClocksTest : public ModesTest {
protected:
    // Null arguments keep the component's own pref names, which the refinish test reads as
    // recminKeys and recsecKeys. The running labels start as "scene" so that a test can tell
    // untouched text from text the watch has written.
    timerGameKey* keyWatch(const char* minSave = nullptr, const char* secSave = nullptr) {
        GameObject* o = make("Watch");
        auto* w = o->addComponent<timerGameKey>();
        if (minSave) w->minSave = minSave;
        if (secSave) w->secSave = secSave;
        w->minutes_txt = minText = label("Min", "scene");
        w->second_txt = secText = label("Sec", "scene");
        w->minutes_record = recMin = label("RecMin");
        w->second_record = recSec = label("RecSec");
        return w;
    }
    timerGame* plainWatch() {
        auto* w = make("Watch")->addComponent<timerGame>();
        w->minutes_txt = minText = label("Min", "scene");
        w->second_txt = secText = label("Sec", "scene");
        w->minutes_record = recMin = label("RecMin");
        w->second_record = recSec = label("RecSec");
        // Starts hidden, so that finding it active later proves finishGame() switched it on.
        w->recordObj = recordObj = hidden("Record");
        return w;
    }
    Text *minText = nullptr, *secText = nullptr, *recMin = nullptr, *recSec = nullptr;
    GameObject* recordObj = nullptr;
};

TEST_F(ClocksTest, StopwatchTicksOncePerSecondAndCarriesIntoMinutes) {
    timerGameKey* w = keyWatch();
    run(0.99);
    EXPECT_EQ(secText->text, "scene") << "the labels keep the scene's text until the first tick";
    run(0.05);
    EXPECT_EQ(w->second, 1);
    EXPECT_EQ(secText->text, "01");
    // Jumps ahead without disturbing the tick rhythm: 9:58 becomes 09:59 on the tick at 2 s and
    // 10:00 on the one at 3 s, which covers both the carry and the end of the padding.
    w->minutes = 9;
    w->second = 58;
    // runUntil takes an absolute time, so each check lands just past a whole second and frame
    // rounding does not add up from call to call.
    runUntil(2.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "09:59");
    runUntil(3.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "10:00");
    w->stop = true;
    runUntil(6.03);
    EXPECT_EQ(w->minutes, 10);
    EXPECT_EQ(w->second, 0) << "a stopped watch does not count";
}

struct KeyRecordCase {
    int storedMin, storedSec;  // -1: nothing stored
    int min, sec;
    bool newRecord;
};

class KeyRecordTable : public ClocksTest, public ::testing::WithParamInterface<KeyRecordCase> {};

TEST_P(KeyRecordTable, StoresOnlyFasterOrEqualTimes) {
    const KeyRecordCase& c = GetParam();
    if (c.storedMin >= 0) {
        prefs.setInt("recminKeys1", c.storedMin);
        prefs.setInt("recsecKeys1", c.storedSec);
    }
    timerGameKey* w = keyWatch("recminKeys1", "recsecKeys1");
    run(0.02);
    w->minutes = c.min;
    w->second = c.sec;
    w->finishGame();
    EXPECT_TRUE(w->stop);
    // The expected record is the finished time when the row says it wins, otherwise the stored
    // one: for 2:30 stored and 2:31 run, 2:30 must survive in both the prefs and the labels.
    const int wantMin = c.newRecord ? c.min : c.storedMin, wantSec = c.newRecord ? c.sec : c.storedSec;
    // The fallback of -1 tells a pref that was never written from a genuine zero, such as the
    // minutes of 0:39.
    EXPECT_EQ(prefs.getInt("recminKeys1", -1), c.storedMin < 0 && !c.newRecord ? -1 : wantMin);
    EXPECT_EQ(prefs.getInt("recsecKeys1", -1), c.storedMin < 0 && !c.newRecord ? -1 : wantSec);
    EXPECT_EQ(recMin->text, twoDigit(wantMin));
    EXPECT_EQ(recSec->text, twoDigit(wantSec));
    EXPECT_FALSE(prefs.hasKey("recminKeys")) << "only the scene's key pair is written";
}

INSTANTIATE_TEST_SUITE_P(Records, KeyRecordTable,
                         ::testing::Values(KeyRecordCase{-1, -1, 2, 5, true},   // first finish
                                           KeyRecordCase{2, 30, 2, 30, true},   // a tie stores again
                                           KeyRecordCase{2, 30, 2, 31, false},  // a second slower
                                           KeyRecordCase{2, 30, 3, 0, false},
                                           KeyRecordCase{2, 30, 1, 59, true},
                                           KeyRecordCase{0, 40, 0, 39, true},   // under a minute
                                           KeyRecordCase{0, 40, 3, 10, false},  // 0:40 is a record, not none
                                           KeyRecordCase{3, 0, 3, 45, false}));

// The second finish, 2:00, is faster than the 5:00 present at the start but slower than the 1:10
// just stored. A watch that compared with a value remembered from its start would overwrite the
// better time, so the comparison has to follow the latest store.
TEST_F(ClocksTest, KeyWatchRefinishComparesWithTheTimeItStored) {
    prefs.setInt("recminKeys", 5);
    prefs.setInt("recsecKeys", 0);
    timerGameKey* w = keyWatch();
    run(0.02);
    w->minutes = 1;
    w->second = 10;
    w->finishGame();
    EXPECT_EQ(prefs.getInt("recminKeys"), 1);
    // Resumed by a clear stop trigger and finished again, slower than the time just stored.
    w->minutes = 2;
    w->second = 0;
    w->finishGame();
    EXPECT_EQ(prefs.getInt("recminKeys"), 1);
    EXPECT_EQ(prefs.getInt("recsecKeys"), 10);
    EXPECT_EQ(recMin->text + ":" + recSec->text, "01:10");
}

struct PlainRecordCase {
    int storedMin, storedSec;  // -1: nothing stored
    int min, sec;
    bool newRecord;
};

class PlainRecordTable : public ClocksTest, public ::testing::WithParamInterface<PlainRecordCase> {};

// Minutes decide first and seconds matter only when they are equal: 2:59 beats 3:20 although 59 is
// more than 20, while 3:45 loses to 3:20.
TEST_P(PlainRecordTable, ComparesMinutesThenSeconds) {
    const PlainRecordCase& c = GetParam();
    if (c.storedMin >= 0) {
        prefs.setInt("recmin", c.storedMin);
        prefs.setInt("recsec", c.storedSec);
    }
    timerGame* w = plainWatch();
    run(0.02);
    w->minutes = c.min;
    w->second = c.sec;
    w->finishGame();
    EXPECT_TRUE(w->stop);
    // Checked for slower rows too: the record object comes on at every finish, not just for a new
    // best time.
    EXPECT_TRUE(recordObj->activeSelf());
    const int wantMin = c.newRecord ? c.min : c.storedMin, wantSec = c.newRecord ? c.sec : c.storedSec;
    EXPECT_EQ(recMin->text + ":" + recSec->text, twoDigit(wantMin) + ":" + twoDigit(wantSec));
    if (c.newRecord || c.storedMin >= 0) {
        EXPECT_EQ(prefs.getInt("recmin"), wantMin);
        EXPECT_EQ(prefs.getInt("recsec"), wantSec);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, PlainRecordTable,
                         ::testing::Values(PlainRecordCase{-1, -1, 3, 10, true},
                                           PlainRecordCase{0, 40, 3, 10, false},  // a stored 0:40 is a record
                                           PlainRecordCase{0, 40, 0, 40, true},   // a tie counts
                                           PlainRecordCase{3, 0, 3, 45, false},   // 3:00 beats 3:45
                                           PlainRecordCase{3, 20, 3, 45, false},
                                           PlainRecordCase{3, 20, 3, 19, true},
                                           PlainRecordCase{3, 20, 2, 59, true}));

TEST_F(ClocksTest, PlainWatchMarksTheDifficulty) {
    struct Case {
        int sl;  // -1: absent
        const char* key;
    };
    // The prefs are wiped on each pass so that a mark left by an earlier difficulty cannot satisfy
    // the check. With sl absent the watch marks slzh2, so a missing setting counts as 2.
    for (Case c : {Case{-1, "slzh2"}, Case{0, "slzh0"}, Case{1, "slzh1"}}) {
        prefs.deleteAll();
        if (c.sl >= 0) prefs.setInt("sl", c.sl);
        timerGame* w = plainWatch();
        w->finishGame();
        EXPECT_EQ(prefs.getInt(c.key), 1) << c.key;
    }
}

TEST_F(ClocksTest, CountdownCarriesCatchesAndHoldsZeroBelowZero) {
    GameObject* o = make("Countdown");
    auto* t = o->addComponent<TimerMiss>();
    t->minutes = 0;
    t->second = 58;
    t->minutes_txt = minText = label("Min");
    t->second_txt = secText = label("Sec");
    GameObject* finish = hidden("Finish");
    t->finishKT = finish;
    run(1.02);
    EXPECT_EQ(minText->text + ":" + secText->text, "00:57");
    // 0:57 plus 3 is 1:00, and the tick at 2 s takes it to 0:59.
    t->addSeconds(3);  // a catch
    runUntil(2.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "00:59");
    t->second = 59;
    // 59 + 3 = 62 is carried into 1:02 inside the call itself, since no frame runs before the
    // checks.
    t->addSeconds(3);
    EXPECT_EQ(t->minutes, 1);
    EXPECT_EQ(t->second, 2) << "never 0:62";
    runUntil(3.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "01:01");
    t->minutes = 0;
    t->second = 1;
    runUntil(4.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "00:00");
    EXPECT_TRUE(finish->activeSelf());
    runUntil(5.03);
    // Only the labels are held at 00:00; the counters go on into negative time. Code that reads
    // them must therefore treat anything at or below zero as finished rather than test for exactly
    // zero.
    EXPECT_EQ(t->minutes, -1) << "the count goes on";
    EXPECT_EQ(minText->text + ":" + secText->text, "00:00");
    runUntil(30.03);
    EXPECT_EQ(minText->text + ":" + secText->text, "00:00");
}

TEST_F(ClocksTest, CountdownFromMinutesAndASecondRoutine) {
    auto* t = make("Countdown")->addComponent<TimerMiss>();
    t->minutes = 2;
    t->second = 0;
    t->minutes_txt = minText = label("Min");
    t->second_txt = secText = label("Sec");
    run(1.02);
    EXPECT_EQ(minText->text + ":" + secText->text, "01:59");
    // A call on a running countdown adds a second routine instead of restarting the first. Both
    // tick once before 2.05 s, the new one slightly later because it began at about 1.02 s, so
    // 1:59 drops by two.
    t->timeStart();
    runUntil(2.05);
    EXPECT_EQ(minText->text + ":" + secText->text, "01:57") << "two routines tick on their own";
}

// No trigger is handed a reference to a watch; each finds its own kind. Both kinds are alive at
// once so that stopping the plain watch can be seen to leave the key watch running. The callbacks
// are called directly, so no physics step is involved.
TEST_F(ClocksTest, TriggersSteerTheWatchesByTag) {
    timerGameKey* w = keyWatch();
    auto* plain = make("Plain")->addComponent<timerGame>();
    auto* stopKey = make("StopKey")->addComponent<stopTimerTriggerKey>();
    stopKey->stop = true;
    // Its stop flag is left at the default, and entering it clears the watch's flag. This is how a
    // halted watch is resumed.
    auto* resumeKey = make("ResumeKey")->addComponent<stopTimerTriggerKeyWinter>();
    auto* stopPlain = make("StopPlain")->addComponent<stopTimerTrigger>();
    stopPlain->stop = true;
    auto* win = make("Win")->addComponent<winTrigger>();
    GameObject* winScreen = hidden("WinScreen");
    win->winGame = winScreen;

    stopKey->onTriggerEnter(tagged("Player1"));
    EXPECT_FALSE(w->stop) << "stop triggers test the zone child, tagged Player";
    stopKey->onTriggerEnter(tagged("Player"));
    EXPECT_TRUE(w->stop);
    resumeKey->onTriggerEnter(tagged("Player"));
    EXPECT_FALSE(w->stop);
    stopPlain->onTriggerEnter(tagged("Player"));
    EXPECT_TRUE(plain->stop);
    EXPECT_FALSE(w->stop);

    win->onTriggerEnter(tagged("Player"));
    EXPECT_FALSE(winScreen->activeSelf()) << "the win trigger tests the body, tagged Player1";
    // Nothing is stored yet, so 0:42 has to become the record. That shows the win trigger finishes
    // the game, storing the time, and does not merely halt the watch.
    w->minutes = 0;
    w->second = 42;
    win->onTriggerEnter(tagged("Player1"));
    EXPECT_TRUE(winScreen->activeSelf());
    EXPECT_TRUE(w->stop);
    EXPECT_EQ(prefs.getInt("recsecKeys"), 42);
}

// Two sums are kept apart: the pref grows from 100 to 105 to 107, while the label shows just what
// this run collected, 5 and then 5 + 2 = 7.
TEST_F(ClocksTest, RunMoneyAddsToTheStoredBalance) {
    prefs.setInt("money", 100);
    auto* m = make("Money")->addComponent<MoneySbor>();
    Text* shown = label("Shown", "scene");
    m->txtMoney = shown;
    m->moneySbor(5);
    EXPECT_EQ(prefs.getInt("money"), 105);
    EXPECT_EQ(shown->text, "5");
    m->moneySbor(2);
    EXPECT_EQ(prefs.getInt("money"), 107);
    EXPECT_EQ(shown->text, "7");
    // INT_MAX - 1 + 5 does not fit in an int, and signed overflow is undefined, so the sum has to
    // be capped before it is stored. Changing the pref under a live component also shows that the
    // balance is read afresh on each call.
    prefs.setInt("money", INT_MAX - 1);
    m->moneySbor(5);
    EXPECT_EQ(prefs.getInt("money"), INT_MAX) << "the balance saturates";
}

}  // namespace
}  // namespace hn::test
