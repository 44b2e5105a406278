#include <gtest/gtest.h>

#include "test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

// Records the frame in which each step of a routine ran.
class Waiter : public Component {
public:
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
        Engine e;
        auto* w = e.createObject("w")->addComponent<Waiter>();
        e.time().timeScale = c.timeScale;
        w->startRoutine(w->Run(c.seconds, c.kind));
        ASSERT_EQ(w->resumed.size(), 1u) << c.name << ": first step runs at once";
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
    EXPECT_TRUE(engine.isRoutineRunning(ra));
    EXPECT_FALSE(engine.isRoutineRunning(rb));
    b->gameObject().setActive(true);  // re-activation does not bring it back
    engine.runFor(0.5, 0.1);
    EXPECT_EQ(a->resumed.size(), 2u);
    EXPECT_EQ(b->resumed.size(), 1u);
}

TEST_F(Routines, StartOnInactiveObjectDoesNothing) {
    Waiter* w = make(0.1, 0);
    w->gameObject().setActive(false);
    EXPECT_EQ(w->go(), 0u);
    EXPECT_TRUE(w->resumed.empty());
}

TEST_F(Routines, StopAllAndDestroyEndThemAndSeveralRunPerComponent) {
    Waiter* w = make(0.5, 0);
    RoutineId r1 = w->go();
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
    engine.runFor(0.5, 0.1);
    EXPECT_EQ(s->after, 1);
    EXPECT_FALSE(engine.isRoutineRunning(id));
}

TEST_F(Routines, WaitUntilAndWaitForRoutine) {
    struct Chain : Component {
        bool flag = false;
        std::vector<std::string> log;
        Routine Inner() {
            co_await WaitUntil([this] { return flag; });
            log.push_back("inner");
        }
        Routine Outer() {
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
    engine.frame(0.1);
    ASSERT_EQ(c->log.size(), 2u);
    EXPECT_EQ(c->log[0], "inner");
    EXPECT_EQ(c->log[1], "outer");
}

TEST_F(Routines, LongWaitsKeepPrecision) {
    Waiter* w = make(3.0e6, 0);
    engine.time().time = 1.0e6;
    w->go();
    engine.time().time = 4.0e6 - 0.05;
    engine.frame(0.02);
    EXPECT_EQ(w->resumed.size(), 1u);
    engine.frame(0.05);
    EXPECT_EQ(w->resumed.size(), 2u);
}

}  // namespace
