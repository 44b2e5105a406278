/*
 * Exercises engine basics in isolation: random ranges, object handles, transform hierarchy,
 * frame-based input, key names and callbacks posted from another thread. Cases that need an engine
 * build their own, push state into it, advance it with frame() and then read the result, often
 * through static calls such as Input::getKey. That order matters, because injected input and
 * posted callbacks are checked only after a frame has run.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "test_util.h"

using namespace hn;

TEST(Random, RangesFollowTheEngineRules) {
    // A fixed seed makes the 2000 draws repeatable, so seeing both 0 and 3 does not depend on
    // luck.
    Random::seed(1);
    bool sawLo = false, sawHiMinus1 = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        sawLo |= v == 0;
        sawHiMinus1 |= v == 3;
        float f = Random::range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        // The float overload may return its upper bound, while the int overload excludes it.
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(sawLo && sawHiMinus1);
    EXPECT_EQ(Random::range(5, 5), 5);
    // A reversed range is no error: like the empty range above, it yields the first argument.
    EXPECT_EQ(Random::range(5, 2), 5);
    Random::seed(9);
    int a = Random::range(0, 1000);
    Random::seed(9);
    EXPECT_EQ(Random::range(0, 1000), a);
    // Queued ints replace generated draws in order; 99 against 0..10 comes out as 9 because the
    // upper bound is exclusive.
    Random::queueInts({6, 99});
    EXPECT_EQ(Random::range(0, 10), 6);
    EXPECT_EQ(Random::range(0, 10), 9);  // clamped into range
}

TEST(Handles, NullAfterDestroyAndSlotReuseDoesNotResurrect) {
    Engine e;
    GameObject* a = e.createObject("a");
    Ref<GameObject> ra = a;
    Ref<Transform> rt = &a->transform();
    e.destroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    GameObject* b = e.createObject("b");  // likely reuses the slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST(TransformHierarchy, WorldPoseAndReparenting) {
    Engine e;
    GameObject* p = e.createObject("p");
    GameObject* c = e.createObject("c", &p->transform());
    p->transform().setPosition({10, 0, 0});
    // A 90 degree yaw turns local +z into world +x, so the child's offset of 1 lands at x = 10 + 1
    // = 11, z = 0.
    p->transform().setRotation(Quat::euler({0, 90, 0}));
    c->transform().setLocalPosition({0, 0, 1});
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // Passing true keeps the world pose. Passing false below keeps the local values instead, so
    // the 11 held while unparented becomes an offset from p.
    c->transform().setParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-5);
    EXPECT_NEAR(c->transform().forward().x, 1, 1e-5);
    c->transform().setParent(&p->transform(), false);
    EXPECT_NEAR(c->transform().localPosition().x, 11, 1e-5);
    Vec3 eul = Quat::euler({10, 20, 30}).eulerAngles();
    EXPECT_NEAR(eul.x, 10, 1e-3);
    EXPECT_NEAR(eul.y, 20, 1e-3);
    EXPECT_NEAR(eul.z, 30, 1e-3);
}

TEST(InputModel, KeysAndTouchesHaveFramePhases) {
    Engine e;
    e.input().injectKey(Key::E, true);
    e.input().injectTouch(0, TouchPhase::Began, {10, 10});
    e.frame(0.1);
    EXPECT_TRUE(Input::getKeyDown(Key::E));
    EXPECT_TRUE(Input::getKey(Key::E));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    e.input().injectTouch(0, TouchPhase::Moved, {15, 10});
    e.frame(0.1);
    EXPECT_FALSE(Input::getKeyDown(Key::E));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The touch went from x = 10 to x = 15 between two frames, hence 5.
    EXPECT_FLOAT_EQ(Input::getTouch(0).deltaPosition.x, 5);
    e.input().injectKey(Key::E, false);
    e.input().injectTouch(0, TouchPhase::Ended, {15, 10});
    e.frame(0.1);
    EXPECT_TRUE(Input::getKeyUp(Key::E));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame and is dropped in the next.
    e.frame(0.1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, EveryKeyIsNameableInScripts) {
    // Each key's own name reads back as that key, in any case.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        std::string name = keyName(static_cast<Key>(k));
        EXPECT_EQ(keyFromName(name), static_cast<Key>(k)) << name;
        // std::tolower is undefined for negative values, so the char goes through unsigned char
        // first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(keyFromName(name), static_cast<Key>(k)) << name;
    }
    const std::pair<const char*, Key> other[] = {
        {"shift", Key::LeftShift}, {"Enter", Key::Return}, {"esc", Key::Escape}, {"c", Key::C},
        {"7", Key::Alpha7},        {"nope", Key::None},    {"", Key::None},      {"None", Key::None}};
    for (auto& [name, key] : other) EXPECT_EQ(keyFromName(name), key) << name;
}

TEST(MainThread, CallbacksFromOtherThreadsRunAtNextFrameStart) {
    Engine e;
    int ran = 0;
    std::thread t([&] { MainThreadQueue::post([&] { ++ran; }); });
    // Joining first guarantees the post has happened, so a zero count means queued, not late.
    t.join();
    EXPECT_EQ(ran, 0);
    e.frame(0.1);
    EXPECT_EQ(ran, 1);
}
