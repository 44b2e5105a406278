/*
 * Checks when coroutine routines resume, in what order, and what ends them. Small components log
 * the frame number around their waits, and the tests step an engine with fixed frame times and
 * compare those logs. A routine runs up to its first wait inside startRoutine, so a log already
 * has its first entry before any frame. The first group covers single waits, stopping and
 * chaining; the second covers ordering between routines, reused ids and a clock that is set back.
 */
#include <gtest/gtest.h>

#include "test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

// Records the frame in which each step of a routine ran.
class Waiter : public Component {
public:
    // Holds the starting frame, then the resume frame. A size of 1 therefore means the routine is
    // still waiting or was stopped.
    std::vector<int64_t> resumed;
    double seconds = 0;
    int kind = 0;  // 0 scaled, 1 unscaled, 2 next frame
    Routine Run(double s, int k) {
        resumed.push_back(Time::frameCount());
        if (k == 0) co_await WaitForSeconds(s);
        else if (k == 1) co_await WaitForSecondsRealtime(s);
        else co_await NextFrame{};
        resumed.push_back(Time::frameCount());
    }
    // Uses the values set by make(); the id is 0 if the object is inactive and nothing was
    // started.
    RoutineId go() { return startRoutine(Run(seconds, kind)); }
};

struct Routines : ::testing::Test {
    Engine engine;
    Waiter* make(double s, int kind) {
        auto* w = engine.createObject("w")->addComponent<Waiter>();
        w->seconds = s;
        w->kind = kind;
        return w;
    }
};

struct WaitCase {
    const char* name;
    double seconds;
    int kind;
    double frameTime;
    float timeScale;
    int64_t expectedFrame;  // frame of the resume; -1: not within 100 frames
};

TEST_F(Routines, WaitsResumeInFirstFrameWhoseTimeHasFullyElapsed) {
    // Expected frames follow from the accumulated time. For 0.25 s, two frames give 0.2 and the
    // third gives 0.3, so it resumes in frame 3. At half speed a 0.1 s frame adds 0.05, so 0.3 s
    // takes 6. A 5 s frame counts as 1/3 s, so 1 s takes 3.
    const WaitCase cases[] = {
        {"zero wait yields one frame", 0, 0, 0.1, 1, 1},
        {"negative wait yields one frame", -3, 0, 0.1, 1, 1},
        {"0.3 s at 0.1 s frames", 0.3, 0, 0.1, 1, 3},
        {"0.25 s at 0.1 s frames: excess dropped", 0.25, 0, 0.1, 1, 3},
        {"1 s at 1/60 s frames", 1.0, 0, 1.0 / 60, 1, 60},
        {"scaled wait held by time scale 0", 0.1, 0, 0.1, 0, -1},
        {"unscaled wait ignores time scale 0", 0.3, 1, 0.1, 0, 3},
        {"scaled wait at half speed", 0.3, 0, 0.1, 0.5f, 6},
        {"next frame", 0, 2, 0.1, 1, 1},
        {"frame time capped at 1/3 s", 1.0, 0, 5.0, 1, 3},
    };
    for (const auto& c : cases) {
        // A new engine per case restarts the frame count, so expectedFrame compares directly with
        // the logged number.
        Engine e;
        auto* w = e.createObject("w")->addComponent<Waiter>();
        e.time().timeScale = c.timeScale;
        w->startRoutine(w->Run(c.seconds, c.kind));
        ASSERT_EQ(w->resumed.size(), 1u) << c.name << ": first step runs at once";
        // Ends at the resume or after 100 frames, which bounds the case whose scaled time never
        // advances.
        for (int i = 0; i < 100 && w->resumed.size() < 2; ++i) e.frame(c.frameTime);
        if (c.expectedFrame < 0)
            EXPECT_EQ(w->resumed.size(), 1u) << c.name;
        else
            EXPECT_EQ(w->resumed.size() == 2 ? w->resumed[1] : -1, c.expectedFrame) << c.name;
    }
}

TEST_F(Routines, DeactivationStopsButDisablingDoesNot) {
    Waiter* a = make(0.2, 0);
    Waiter* b = make(0.2, 0);
    RoutineId ra = a->go();
    RoutineId rb = b->go();
    a->setEnabled(false);
    b->gameObject().setActive(false);
    // Checked before any frame runs: deactivating the object ends its routine at once, while
    // disabling the component leaves it running.
    EXPECT_TRUE(engine.isRoutineRunning(ra));
    EXPECT_FALSE(engine.isRoutineRunning(rb));
    b->gameObject().setActive(true);  // re-activation does not bring it back
    // Well past the 0.2 s wait, so b's single entry means its routine is gone, not merely late.
    engine.runFor(0.5, 0.1);
    EXPECT_EQ(a->resumed.size(), 2u);
    EXPECT_EQ(b->resumed.size(), 1u);
}

TEST_F(Routines, StartOnInactiveObjectDoesNothing) {
    Waiter* w = make(0.1, 0);
    w->gameObject().setActive(false);
    EXPECT_EQ(w->go(), 0u);
    // Not even the part before the first wait ran, or the starting frame would be logged.
    EXPECT_TRUE(w->resumed.empty());
}

TEST_F(Routines, StopAllAndDestroyEndThemAndSeveralRunPerComponent) {
    Waiter* w = make(0.5, 0);
    RoutineId r1 = w->go();
    // The same coroutine started twice gives two routines with their own ids, so one can be
    // stopped without touching the other.
    RoutineId r2 = w->go();
    EXPECT_TRUE(w->isRoutineRunning(r1) && w->isRoutineRunning(r2));
    w->stopRoutine(r1);
    EXPECT_FALSE(w->isRoutineRunning(r1));
    EXPECT_TRUE(w->isRoutineRunning(r2));
    w->stopAllRoutines();
    EXPECT_FALSE(w->hasRunningRoutines());
    Waiter* d = make(0.5, 0);
    RoutineId r3 = d->go();
    engine.destroy(&d->gameObject());
    // The frame lets destroy() take effect before the id is looked up.
    engine.frame(0.1);
    EXPECT_FALSE(engine.isRoutineRunning(r3));
}

// A routine that deactivates its own object: it must not be destroyed while running.
class SelfStopper : public Component {
public:
    int after = 0;
    Routine Run() {
        co_await NextFrame{};
        gameObject().setActive(false);
        ++after;  // still runs up to the next wait, then the routine is gone
        co_await NextFrame{};
        ++after;
    }
};

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    auto* s = engine.createObject("s")->addComponent<SelfStopper>();
    RoutineId id = s->startRoutine(s->Run());
    // Five frames are more than the two waits need, so a count of 1 shows the routine was ended at
    // its second wait.
    engine.runFor(0.5, 0.1);
    EXPECT_EQ(s->after, 1);
    EXPECT_FALSE(engine.isRoutineRunning(id));
}

TEST_F(Routines, WaitUntilAndWaitForRoutine) {
    struct Chain : Component {
        bool flag = false;
        std::vector<std::string> log;
        Routine Inner() {
            // The lambda captures this, so flag is read anew at each check and a later change from
            // the test is noticed.
            co_await WaitUntil([this] { return flag; });
            log.push_back("inner");
        }
        Routine Outer() {
            // Inner runs to its own wait here, before Outer begins waiting on its id.
            RoutineId id = startRoutine(Inner());
            co_await WaitForRoutine(id);
            log.push_back("outer");
        }
    };
    auto* c = engine.createObject("c")->addComponent<Chain>();
    c->startRoutine(c->Outer());
    engine.runFor(0.3, 0.1);
    EXPECT_TRUE(c->log.empty());
    c->flag = true;
    engine.frame(0.1);
    // Two frames leave room for Inner to finish in one and Outer to follow in the next; only their
    // order is fixed below.
    engine.frame(0.1);
    ASSERT_EQ(c->log.size(), 2u);
    EXPECT_EQ(c->log[0], "inner");
    EXPECT_EQ(c->log[1], "outer");
}

TEST_F(Routines, LongWaitsKeepPrecision) {
    Waiter* w = make(3.0e6, 0);
    // The wait is due at 1.0e6 + 3.0e6 = 4.0e6. The first frame ends 0.03 s short of that and the
    // second 0.02 s past it. Near 4.0e6 a float moves in steps of 0.25, so only double arithmetic
    // can tell these frames apart.
    engine.time().time = 1.0e6;
    w->go();
    engine.time().time = 4.0e6 - 0.05;
    engine.frame(0.02);
    EXPECT_EQ(w->resumed.size(), 1u);
    engine.frame(0.05);
    EXPECT_EQ(w->resumed.size(), 2u);
}

}  // namespace

namespace {

// Logs "name@frame" each time one of its routines resumes.
class Logger : public Component {
public:
    // Both pointers refer to variables owned by the test and are used unchecked, so log must be
    // set before a routine notes and flag before one sets or polls it.
    std::vector<std::string>* log = nullptr;
    bool* flag = nullptr;
    void note(const char* name) { log->push_back(std::string(name) + "@" + std::to_string(Time::frameCount())); }
    Routine Timed(const char* name, double s) {
        co_await WaitForSeconds(s);
        note(name);
    }
    Routine Polled(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        note(name);
    }
    Routine Setter(const char* name, double s) {
        co_await WaitForSeconds(s);
        *flag = true;
        note(name);
    }
    Routine Until(const char* name) {
        co_await WaitUntil([this] { return *flag; });
        note(name);
    }
};

TEST(RoutineOrder, RoutinesDueInOneFrameResumeInStartOrderWhateverTheyWaitOn) {
    Engine engine;
    std::vector<std::string> log;
    bool early = false, late = false;
    auto* a = engine.createObject("a")->addComponent<Logger>();
    auto* b = engine.createObject("b")->addComponent<Logger>();
    // One shared log makes the order visible across both components.
    a->log = b->log = &log;
    // Separate flags keep the pairs apart: u6 depends only on s5, and u4 only on s7.
    a->flag = &early;
    b->flag = &late;
    a->startRoutine(a->Timed("t1", 0.3));
    b->startRoutine(b->Polled("p2", 3));
    a->startRoutine(a->Timed("t3", 0.25));  // same frame as t1 (excess dropped)
    b->startRoutine(b->Until("u4"));        // set by s7, started after it: resumes the frame after
    a->startRoutine(a->Setter("s5", 0.3));
    a->startRoutine(a->Until("u6"));        // set by s5 earlier in the same frame: resumes with it
    b->startRoutine(b->Setter("s7", 0.3));
    engine.runFor(0.5, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@3", "p2@3", "t3@3", "s5@3", "u6@3", "s7@3", "u4@4"}));
}

TEST(RoutineOrder, LongWaitsStoppedRoutinesAndReusedIds) {
    Engine engine;
    auto* w = engine.createObject("w")->addComponent<Waiter>();
    RoutineId longWait = w->startRoutine(w->Run(20.0, 0));  // beyond the near-term timers
    std::vector<RoutineId> stopped, kept;
    // Odd indices are kept and even ones stopped, 100 of each, so the stopped ids are scattered
    // among live ones.
    for (int i = 0; i < 200; ++i) (i % 2 ? kept : stopped).push_back(w->startRoutine(w->Run(0.5, 0)));
    for (RoutineId id : stopped) w->stopRoutine(id);
    std::vector<RoutineId> fresh;
    for (int i = 0; i < 100; ++i) fresh.push_back(w->startRoutine(w->Run(1.0, 1)));
    // The old ids must stay dead even though 100 newer routines may now occupy their places.
    for (RoutineId id : stopped) EXPECT_FALSE(engine.isRoutineRunning(id));
    for (RoutineId id : fresh) EXPECT_TRUE(engine.isRoutineRunning(id));
    // One long wait, 100 kept and 100 fresh.
    EXPECT_EQ(engine.routineCount(), 201u);
    // Each of 301 started routines logged its start; the kept and fresh ones resume exactly once.
    engine.runFor(2.0, 1.0 / 60);
    EXPECT_EQ(w->resumed.size(), 301u + 200u);
    EXPECT_TRUE(engine.isRoutineRunning(longWait));
    EXPECT_EQ(engine.routineCount(), 1u);
    // Brings the total to 19.95 s, just short of the 20 s wait; the next 0.1 s crosses it.
    engine.runFor(17.95, 1.0 / 60);
    EXPECT_TRUE(engine.isRoutineRunning(longWait));
    engine.runFor(0.1, 1.0 / 60);
    EXPECT_FALSE(engine.isRoutineRunning(longWait));
    EXPECT_EQ(w->resumed.back(), 1200);  // 20 s of 1/60 s frames
}

TEST(RoutineOrder, ClockSetBackStillResumesOnTime) {
    Engine engine;
    auto* w = engine.createObject("w")->addComponent<Waiter>();
    engine.time().time = 100;
    // Due at 150 on the scaled clock.
    w->startRoutine(w->Run(50.0, 0));
    engine.frame(0.1);
    engine.time().time = 5;  // a test rewinding the clock
    auto* v = engine.createObject("v")->addComponent<Waiter>();
    v->startRoutine(v->Run(1.0, 0));
    // After the rewind v is due at 5 + 1 = 6, which this run reaches, while w's 150 is still far
    // off. A wait already pending must not hold up a newer one that is due earlier.
    engine.runFor(1.05, 0.1);
    EXPECT_EQ(v->resumed.size(), 2u);
    EXPECT_EQ(w->resumed.size(), 1u);
}

}  // namespace
