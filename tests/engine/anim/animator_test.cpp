// Animator: parameters and transitions, the replay rule, speeds and clocks, tracks writing transforms,
// active flags and reflected fields, events, cross-fades, override controllers and scene data.

#include "anim_test_util.h"
#include "engine/anim/anim_module.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/scene/scene_loader.h"

using namespace hn;
using namespace hn::test;

namespace {

using AnimatorTransitions = AnimTest;

TEST_F(AnimatorTransitions, BoolConditionsWithoutExitTime) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "open", "type": "bool"}],
        "states": [{"name": "Closed", "clip": "gen:empty:1"}, {"name": "Open", "clip": "gen:empty:1"}],
        "transitions": [
            {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]},
            {"from": "Open", "to": "Closed", "conditions": [{"parameter": "open", "mode": "IfNot"}]}
        ]})"));
    // One frame is 0.125 s, so on the 1 s clips used here normalizedTime moves in eighths. Eighths
    // are exact in binary, which is why sums such as 0.625 can be compared without drift.
    frames(3);
    EXPECT_EQ(state(a), "Closed");
    a->setBool("open", true);
    EXPECT_TRUE(a->getBool("open"));
    frames(1);
    EXPECT_EQ(state(a), "Open");
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0);  // entered this frame
    frames(1);
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    a->setBool("open", false);
    frames(1);
    EXPECT_EQ(state(a), "Closed");
}

TEST_F(AnimatorTransitions, NumericConditions) {
    // The rows pair a value that passes with one that does not. For Greater and Less the failing
    // value is the threshold itself: 2 > 2 and 0.5 > 0.5 are both false, so a change to >= or <=
    // would break those rows.
    struct Case {
        const char* param;
        const char* mode;
        float threshold;
        float value;
        bool fires;
    } cases[] = {
        {"n", "Greater", 2, 3, true},       {"n", "Greater", 2, 2, false},
        {"n", "Less", 2, 1, true},          {"n", "Less", 2, 2, false},
        {"n", "Equals", 2, 2, true},        {"n", "Equals", 2, 3, false},
        {"n", "NotEqual", 2, 3, true},      {"n", "NotEqual", 2, 2, false},
        {"f", "Greater", 0.5f, 0.6f, true}, {"f", "Greater", 0.5f, 0.5f, false},
        {"f", "Less", 0.5f, 0.4f, true},    {"f", "Less", 0.5f, 0.5f, false},
    };
    for (auto& k : cases) {
        nlohmann::json c = nlohmann::json::parse(R"({
            "parameters": [{"name": "n", "type": "int"}, {"name": "f", "type": "float"}],
            "states": [{"name": "Idle"}, {"name": "Hit"}],
            "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{}]}]})");
        // Replaces the empty condition in the parsed text. The threshold is written as a float for
        // the int parameter too, so the reader has to accept 2.0 for "n".
        c["transitions"][0]["conditions"][0] = {
            {"parameter", k.param}, {"mode", k.mode}, {"threshold", k.threshold}};
        auto* a = animated(controller(c.dump()));
        if (std::string(k.param) == "n")
            a->setInteger("n", static_cast<int>(k.value));
        else
            a->setFloat("f", k.value);
        frames(1);
        EXPECT_EQ(state(a), k.fires ? "Hit" : "Idle") << k.param << " " << k.mode << " " << k.value;
    }
}

TEST_F(AnimatorTransitions, EveryConditionMustHold) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "armed", "type": "bool"}, {"name": "ammo", "type": "int", "default": 0}],
        "states": [{"name": "Idle"}, {"name": "Shoot"}],
        "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [
            {"parameter": "armed", "mode": "If"},
            {"parameter": "ammo", "mode": "Greater", "threshold": 0}]}]})"));
    // Conditions in one transition are joined by "and". With armed true and ammo 0 the second test
    // is 0 > 0, so Idle stays. Setting ammo to 1 makes it 1 > 0 while armed is still true from
    // before.
    a->setBool("armed", true);
    frames(1);
    EXPECT_EQ(state(a), "Idle");
    a->setInteger("ammo", 1);
    frames(1);
    EXPECT_EQ(state(a), "Shoot");
}

TEST_F(AnimatorTransitions, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "kick", "type": "trigger"}],
        "states": [{"name": "Idle", "clip": "gen:empty:1"}, {"name": "Hit", "clip": "gen:empty:0.5"}],
        "transitions": [
            {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "kick", "mode": "If"}]},
            {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}
        ]})"));
    a->setTrigger("kick");
    frames(1);
    EXPECT_EQ(state(a), "Hit");
    EXPECT_FALSE(a->getBool("kick"));  // used up

    // Set while nothing can use it: it waits, then fires as soon as Idle is back.
    a->setTrigger("kick");
    // Three frames bring Hit to 0.375 s, or 0.75 of its 0.5 s clip, still short of exit time 1.
    // The fourth reaches 1 and returns to Idle. The waiting trigger is not used in that same
    // frame, so Hit starts one frame later.
    frames(3);
    EXPECT_EQ(state(a), "Hit");
    EXPECT_TRUE(a->getBool("kick"));
    frames(1);  // Hit reaches its end
    EXPECT_EQ(state(a), "Idle");
    frames(1);
    EXPECT_EQ(state(a), "Hit");
    EXPECT_FALSE(a->getBool("kick"));

    // The second Hit needs four frames to reach its end again. resetTrigger then withdraws the
    // request before a frame has looked at it.
    frames(4);
    ASSERT_EQ(state(a), "Idle");
    a->setTrigger("kick");
    a->resetTrigger("kick");
    frames(2);
    EXPECT_EQ(state(a), "Idle");
}

// Exit time is a fraction of the clip, and a transition with both an exit time and conditions
// needs both. A leaves at 0.75 on the sixth frame; C passes 0.5 on its fourth frame but waits for
// go to become false.
TEST_F(AnimatorTransitions, ExitTimeOnAClipThatPlaysOnce) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "go", "type": "bool"}],
        "states": [{"name": "A", "clip": "gen:empty:1"}, {"name": "B"},
                   {"name": "C", "clip": "gen:empty:1"}, {"name": "D"}],
        "transitions": [
            {"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.75},
            {"from": "B", "to": "C", "conditions": [{"parameter": "go", "mode": "If"}]},
            {"from": "C", "to": "D", "hasExitTime": true, "exitTime": 0.5,
             "conditions": [{"parameter": "go", "mode": "IfNot"}]}
        ]})"));
    frames(5);  // 0.625
    EXPECT_EQ(state(a), "A");
    frames(1);  // 0.75
    EXPECT_EQ(state(a), "B");
    a->setBool("go", true);
    frames(1);
    ASSERT_EQ(state(a), "C");
    frames(8);  // well past the exit time, but the condition is false
    EXPECT_EQ(state(a), "C");
    a->setBool("go", false);
    frames(1);  // a clip that has ended stays past its exit time
    EXPECT_EQ(state(a), "D");
}

// On a looping clip exitTime 0.5 means the points 0.5, 1.5 and so on, and the conditions have to
// hold when such a point is crossed. go turns true at 0.625, so the next chance is 1.5, on the
// twelfth frame. Testing "time >= 0.5" alone would leave at once.
TEST_F(AnimatorTransitions, ExitTimeOnALoopWaitsForTheNextPass) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "go", "type": "bool"}],
        "states": [{"name": "Walk", "clip": "gen:empty:1:loop"}, {"name": "Stop"}],
        "transitions": [{"from": "Walk", "to": "Stop", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"parameter": "go", "mode": "If"}]}]})"));
    frames(5);  // 0.625: this pass's exit point went by with go false
    a->setBool("go", true);
    frames(6);  // 1.375
    EXPECT_EQ(state(a), "Walk");
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).loop);
    frames(1);  // 1.5
    EXPECT_EQ(state(a), "Stop");
}

// walk and die are both set before the same frame, so both transitions could fire from Idle. The
// Any State one is tried first and wins, although it stands second in the list. walk stays true,
// but Dead has no transition that reads it.
TEST_F(AnimatorTransitions, AnyStateGoesFirstAndMayRefuseToRestartItsTarget) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "walk", "type": "bool"}, {"name": "die", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Dead", "clip": "gen:empty:1"}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}]},
            {"from": "Any State", "to": "Dead", "canTransitionToSelf": false,
             "conditions": [{"parameter": "die", "mode": "If"}]}
        ]})"));
    a->setBool("walk", true);
    a->setTrigger("die");
    frames(1);
    EXPECT_EQ(state(a), "Dead");
    frames(2);
    a->setTrigger("die");
    frames(1);
    EXPECT_EQ(state(a), "Dead");
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);  // not restarted
    EXPECT_TRUE(a->getBool("die"));                                             // nothing used it
}

// canTransitionToSelf is left out here, and its default lets a state be its own target. After four
// frames Flinch is at 0.5; without the restart the fifth would give 0.625 instead of 0.
TEST_F(AnimatorTransitions, TransitionToSelfRestarts) {
    auto* a = animated(controller(R"({
        "parameters": [{"name": "hit", "type": "trigger"}],
        "states": [{"name": "Flinch", "clip": "gen:empty:1"}],
        "transitions": [{"from": "Any State", "to": "Flinch",
                         "conditions": [{"parameter": "hit", "mode": "If"}]}]})"));
    frames(4);
    a->setTrigger("hit");
    frames(1);
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

// ------------------------------------------------------------------ play, speed, clocks

using AnimatorPlayback = AnimTest;

TEST_F(AnimatorPlayback, PlayingTheCurrentStateDoesNotRestartIt) {
    LogCapture log;
    auto* a = animated(controller(R"({
        "states": [{"name": "A", "clip": "gen:empty:1:loop"}, {"name": "B", "clip": "gen:empty:1"}]})"));
    frames(4);
    a->play("A");
    frames(1);
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    // The state jumps to 0.25 and the following frame still advances it, giving 0.375. This
    // differs from a transition on a condition, whose target stays at 0 on the frame it is
    // entered. B below likewise reads 0.125 after its first frame.
    a->play("A", 0, 0.25f);  // an explicit time does restart
    frames(1);
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
    a->play("Base Layer.B");
    frames(1);
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).isName("B"));
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).isName("Base Layer.B"));
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_TRUE(log.lines().empty());

    a->play("Nope");
    a->play("A", 2);
    frames(1);
    EXPECT_EQ(state(a), "B");
    EXPECT_TRUE(log.contains("state 'Nope' does not exist"));
    EXPECT_TRUE(log.contains("layer 2 does not exist"));
    EXPECT_TRUE(a->hasState("A"));
    EXPECT_FALSE(a->hasState("Nope"));
}

TEST_F(AnimatorPlayback, SpeedMultipliers) {
    // Four frames are 0.5 s, and normalized is 0.5 * animatorSpeed * stateSpeed * rate: the last
    // row gives 0.5 * 0.5 * 2 * 2 = 1. length is the clip length divided by stateSpeed * rate, so
    // that row gives 1 / 4 = 0.25. The animator's own speed is left out, as the second row shows
    // with a length of 1 at speed 2.
    struct Case {
        float animatorSpeed, stateSpeed, rate, normalized, length;
    } cases[] = {
        {1, 1, 1, 0.5f, 1},       {2, 1, 1, 1.0f, 1},        {1, 0.5f, 1, 0.25f, 2},
        {1, 0.5f, 4, 1.0f, 0.5f}, {0.5f, 2, 2, 1.0f, 0.25f},
    };
    for (auto& k : cases) {
        nlohmann::json c = nlohmann::json::parse(R"({
            "parameters": [{"name": "rate", "type": "float", "default": 1}],
            "states": [{"name": "Run", "clip": "gen:empty:1", "speedParameter": "rate"}]})");
        c["states"][0]["speed"] = k.stateSpeed;
        auto* a = animated(controller(c.dump()));
        a->speed = k.animatorSpeed;
        a->setFloat("rate", k.rate);
        frames(4);
        AnimatorStateInfo info = a->getCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(info.normalizedTime, k.normalized)
            << k.animatorSpeed << " " << k.stateSpeed << " " << k.rate;
        EXPECT_FLOAT_EQ(info.length, k.length);
        EXPECT_FLOAT_EQ(info.speedMultiplier, k.rate);
        destroyImmediate(&a->gameObject());
    }
}

TEST_F(AnimatorPlayback, UpdateModesPickTheirClock) {
    // Two frames make 0.25 s. Normal scales that by timeScale, UnscaledTime ignores the scale, and
    // AnimatePhysics counts fixed steps: 0.25 / 0.02 = 12.5, so half a step is left unplayed.
    // Adding up steps of 0.02 is not exact, hence the tolerance below.
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float normalized;
    } cases[] = {
        {AnimatorUpdateMode::Normal, 1, 0.25f},
        {AnimatorUpdateMode::Normal, 0.5f, 0.125f},
        {AnimatorUpdateMode::Normal, 0, 0},
        {AnimatorUpdateMode::UnscaledTime, 0, 0.25f},
        {AnimatorUpdateMode::AnimatePhysics, 1, 0.24f},  // twelve whole 0.02 s steps in 0.25 s
        {AnimatorUpdateMode::AnimatePhysics, 0, 0},
    };
    for (auto& k : cases) {
        Engine e;
        auto c = controller(R"({"states": [{"name": "S", "clip": "gen:empty:1"}]})");
        GameObject* o = e.createObject("o");
        auto* a = o->addComponent<Animator>();
        a->setRuntimeAnimatorController(c);
        a->updateMode = k.mode;
        Time::setTimeScale(k.timeScale);
        e.frame(kFrame);
        e.frame(kFrame);
        EXPECT_NEAR(a->getCurrentAnimatorStateInfo(0).normalizedTime, k.normalized, 1e-5)
            << static_cast<int>(k.mode) << " at time scale " << k.timeScale;
    }
    // The cases above created engines of their own, so the fixture's engine is made current again
    // before the test ends.
    engine.makeCurrent();
}

TEST_F(AnimatorPlayback, ReenablingRestartsUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        auto* a = animated(controller(R"({
            "parameters": [{"name": "open", "type": "bool"}],
            "states": [{"name": "Closed"}, {"name": "Open"}],
            "transitions": [{"from": "Closed", "to": "Open",
                             "conditions": [{"parameter": "open", "mode": "If"}]}]})"));
        a->keepAnimatorStateOnDisable = keep;
        a->setBool("open", true);
        frames(1);
        ASSERT_EQ(state(a), "Open");
        a->gameObject().setActive(false);
        frames(1);
        a->gameObject().setActive(true);
        // No frame runs between setActive(true) and this check, so the restart is done by the time
        // that call returns. With keep false the parameter goes back to its default too; if open
        // had stayed true, the following frame would lead straight back to Open.
        EXPECT_EQ(state(a), keep ? "Open" : "Closed") << keep;
        EXPECT_EQ(a->getBool("open"), keep);
    }
}

TEST_F(AnimatorPlayback, OnlyActiveEnabledAnimatorsAdvance) {
    auto* a = animated(controller(R"({"states": [{"name": "S", "clip": "gen:empty:1"}]})"));
    frames(1);
    a->setEnabled(false);
    frames(2);
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    // A disabled animator is not counted, though it still exists and its time can still be read.
    // Enabling it brings the count back to 1.
    EXPECT_EQ(engine.module<AnimModule>().animatorCount(), 0u);
    a->keepAnimatorStateOnDisable = true;  // (the restart rule is covered above)
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(engine.module<AnimModule>().animatorCount(), 1u);
}

// ------------------------------------------------------------------ parameters

TEST_F(AnimTest, UnknownParametersWarnOnceAndChangeNothing) {
    LogCapture log;
    auto* a = animated(controller(R"({
        "parameters": [{"name": "n", "type": "int", "default": 4}],
        "states": [{"name": "S"}]})"));
    a->setBool("nope", true);
    a->setBool("nope", true);
    EXPECT_FALSE(a->getBool("nope"));
    a->setTrigger("nope");
    // The unknown name was used through setBool, getBool and setTrigger, and one warning came out.
    // The limit goes by parameter name, not by method.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("parameter 'nope' does not exist"), std::string::npos)
        << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("Door"), std::string::npos);

    // The value is not cut down to fit: the call is dropped and n keeps its default of 4, where a
    // conversion would have given 2.
    a->setFloat("n", 2.5f);  // the wrong type is refused too
    EXPECT_TRUE(log.contains("parameter 'n' is an int, not a float"));
    EXPECT_EQ(a->getInteger("n"), 4);
    EXPECT_FALSE(a->hasParameter("nope"));
    EXPECT_TRUE(a->hasParameter("n"));

    log.clear();
    GameObject* bare = engine.createObject("Bare");
    auto* none = bare->addComponent<Animator>();
    none->setBool("x", true);
    none->play("S");
    frames(1);
    EXPECT_EQ(none->getCurrentAnimatorStateInfo(0).name, "");
    EXPECT_TRUE(log.contains("no controller"));
}

// ------------------------------------------------------------------ tracks

using AnimatorTracks = AnimTest;

TEST_F(AnimatorTracks, PositionTrackMovesAChild) {
    clip("reach",
         R"({"tracks": [{"path": "Arm/Hand", "property": "position", "keys": [[0, 0, 0, 0], [1, 2, 4, 0]]},
                                  {"path": "Arm", "property": "rotation.y", "keys": [[0, 0], [1, 90]]}]})");
    auto* a = animated(controller(R"({"states": [{"name": "Reach", "clip": "reach"}]})"));
    Transform& root = a->transform();
    root.setLocalPosition({5, 0, 0});
    // The children are created after the controller was assigned and are still found, so track
    // paths are resolved no earlier than the first frame. A path starts below the animated object
    // and leaves out its name.
    GameObject* arm = engine.createObject("Arm", &root);
    GameObject* hand = engine.createObject("Hand", &arm->transform());
    frames(4);
    Vec3 p = hand->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_EQ(root.localPosition(), Vec3(5, 0, 0));  // the animated object itself is left alone
    frames(8);                                       // a clip that plays once holds its last key
    EXPECT_EQ(hand->transform().localPosition(), Vec3(2, 4, 0));
}

TEST_F(AnimatorTracks, ActiveTrackSwitchesAChildOnKeys) {
    // The length has to be given, since a clip without one ends at its last key or event, here
    // 0.5, and the light would have no dark half.
    clip("blink", R"({"loop": true, "length": 1,
                      "tracks": [{"path": "Light", "property": "active", "keys": [[0, 1], [0.5, 0]]}]})");
    auto* a = animated(controller(R"({"states": [{"name": "Blink", "clip": "blink"}]})"));
    GameObject* light = engine.createObject("Light", &a->transform());
    // A blend at 0.375 would give 0.25. The flag instead keeps its key value of 1 until 0.5, and
    // the key at 0.5 counts from exactly that time on.
    frames(3);  // 0.375
    EXPECT_TRUE(light->activeSelf());
    frames(1);  // 0.5
    EXPECT_FALSE(light->activeSelf());
    frames(3);  // 0.875
    EXPECT_FALSE(light->activeSelf());
    frames(1);  // 1.0 wraps to the start
    EXPECT_TRUE(light->activeSelf());
}

TEST_F(AnimatorTracks, ReflectedFieldTracks) {
    // With no path the tracks drive components on the animated object itself. The field's type
    // decides how its keys are read: at 0.5 the int mode is blended half way from 0 to 4 and gives
    // 2, but the bool lit still shows its first key.
    clip("fade", R"({"tracks": [
        {"property": "Lamp.intensity", "keys": [[0, 0], [1, 10]]},
        {"property": "Lamp.color.a", "keys": [[0, 1], [1, 0]]},
        {"property": "Lamp.lit", "keys": [[0, 1], [1, 0]]},
        {"property": "Lamp.mode", "keys": [[0, 0], [1, 4]]}]})");
    auto* a = animated(controller(R"({"states": [{"name": "Fade", "clip": "fade"}]})"));
    auto* lamp = a->gameObject().addComponent<Lamp>();
    lamp->color = {0.2f, 0.3f, 0.4f, 1};
    frames(4);  // 0.5
    EXPECT_FLOAT_EQ(lamp->intensity, 5);
    EXPECT_FLOAT_EQ(lamp->color.a, 0.5f);
    EXPECT_FLOAT_EQ(lamp->color.r, 0.2f);  // one channel leaves the others alone
    EXPECT_FLOAT_EQ(lamp->color.b, 0.4f);
    EXPECT_TRUE(lamp->lit);  // a bool holds its key rather than flipping halfway
    EXPECT_EQ(lamp->mode, 2);
    frames(4);
    EXPECT_FLOAT_EQ(lamp->intensity, 10);
    EXPECT_FALSE(lamp->lit);
}

TEST_F(AnimatorTracks, MissingTargetsWarnOnceAndTheRestStillPlays) {
    LogCapture log;
    // The first three tracks fail in three ways: no such child, no such component on the object,
    // and no such field on a component that is there. Three lines after three frames mean one
    // message per broken track, not per frame.
    clip("partial", R"({"tracks": [
        {"path": "Ghost", "property": "position", "keys": [[0, 1, 1, 1]]},
        {"property": "Light.intensity", "keys": [[0, 1]]},
        {"property": "Lamp.nothing", "keys": [[0, 1]]},
        {"property": "Lamp.intensity", "keys": [[0, 3], [1, 3]]}]})");
    auto* a = animated(controller(R"({"states": [{"name": "S", "clip": "partial"}]})"));
    auto* lamp = a->gameObject().addComponent<Lamp>();
    frames(3);
    EXPECT_FLOAT_EQ(lamp->intensity, 3);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("no object 'Ghost'"));
    EXPECT_TRUE(log.contains("no Light on 'Door'"));
    EXPECT_TRUE(log.contains("no numeric field 'nothing'"));
}

TEST_F(AnimatorTracks, StatesWriteDefaultsUnlessToldNot) {
    clip("glow", R"({"tracks": [{"property": "Lamp.intensity", "keys": [[0, 0], [1, 10]]}]})");
    auto* a = animated(controller(R"({"states": [
        {"name": "Glow", "clip": "glow"}, {"name": "Dark", "clip": "gen:empty:1"},
        {"name": "Keep", "clip": "gen:empty:1", "writeDefaults": false}]})"));
    auto* lamp = a->gameObject().addComponent<Lamp>();
    lamp->intensity = 3;  // the value bound as the default
    frames(4);
    EXPECT_FLOAT_EQ(lamp->intensity, 5);
    // Dark animates nothing, yet intensity returns to 3: a state that writes defaults also sets
    // properties which other states of the controller animate.
    a->play("Dark");
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 3);
    lamp->intensity = 7;
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 3);  // the controller owns the property
    a->play("Glow");
    frames(1);
    // Glow has started over and played one frame, 0.125 * 10 = 1.25. Keep has writeDefaults false,
    // so it neither resets that value to 3 nor writes over the 7 set from outside.
    a->play("Keep");
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 1.25f);
    lamp->intensity = 7;
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 7);
}

TEST_F(AnimatorTracks, TransitionsCrossFade) {
    // Both tracks are constant, with one key at 0, so length 1 must be spelled out: the last key
    // alone would give 0. Constant values of 0 and 10 make intensity the fade weight times ten.
    clip("low", R"({"length": 1, "tracks": [{"property": "Lamp.intensity", "keys": [[0, 0]]}]})");
    clip("high", R"({"length": 1, "tracks": [{"property": "Lamp.intensity", "keys": [[0, 10]]}]})");
    auto* a = animated(controller(R"({
        "parameters": [{"name": "go", "type": "bool"}],
        "states": [{"name": "Low", "clip": "low"}, {"name": "High", "clip": "high"}],
        "transitions": [{"from": "Low", "to": "High", "duration": 0.5,
                         "conditions": [{"parameter": "go", "mode": "If"}]}]})"));
    auto* lamp = a->gameObject().addComponent<Lamp>();
    frames(1);
    a->setBool("go", true);
    // The first of these frames starts the fade at weight 0 and the second brings it to 0.125 /
    // 0.5 = 0.25, so intensity is 2.5. Two more give 0.75, and the next one ends the fade.
    frames(2);
    EXPECT_FLOAT_EQ(lamp->intensity, 2.5f);
    EXPECT_TRUE(a->isInTransition(0));
    EXPECT_EQ(state(a), "Low");  // the source stays current until the fade ends
    EXPECT_EQ(a->getNextAnimatorStateInfo(0).name, "High");
    frames(2);
    EXPECT_FLOAT_EQ(lamp->intensity, 7.5f);
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 10);
    EXPECT_FALSE(a->isInTransition(0));
    EXPECT_EQ(state(a), "High");
    EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);  // it played during the fade

    // A fade started by a call is already advanced by the next frame: 0.125 / 0.25 = 0.5, so 10
    // falls to 5. If the second request for Low began a new fade, intensity would not reach 0 one
    // frame later.
    a->crossFadeInFixedTime("Low", 0.25f);
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 5);
    a->crossFade("Low", 0.5f);  // fading into the state already being faded to changes nothing
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 0);
}

// ------------------------------------------------------------------ events

class Killer : public Component {
public:
    // The object and this component are gone when die returns, so whoever calls an event handler
    // must not touch either without checking first.
    void die() { destroyImmediate(&gameObject()); }
    static void reflect(Reflect<Killer>& r) { r.method("die", &Killer::die); }
};

using AnimatorEvents = AnimTest;

TEST_F(AnimatorEvents, FireOncePerCrossingAcrossLoops) {
    clip("steps", R"({"loop": true, "length": 1, "events": [
        {"time": 0, "method": "ping"}, {"time": 0.5, "method": "count", "arg": 7},
        {"time": 0.75, "method": "say", "arg": "x"}]})");
    auto* a = animated(controller(R"({"states": [{"name": "Walk", "clip": "steps"}]})"));
    auto* lamp = a->gameObject().addComponent<Lamp>();
    auto* second = a->gameObject().addComponent<Lamp>();
    // A step includes the position it ends on, so the event at 0.5 fires on the frame that lands
    // on 2.5. The event at time 0 fires at the start and again at 1 and 2, which makes three
    // pings, three counts and two says.
    frames(20);  // 2.5 s in steps that land exactly on every event time
    const std::vector<std::string> expected = {"ping",    "count:7", "say:x", "ping",
                                               "count:7", "say:x",   "ping",  "count:7"};
    EXPECT_EQ(lamp->got, expected);
    EXPECT_EQ(second->got, expected);  // every component with the method hears it

    // One big step over several loops still calls each crossing.
    lamp->got.clear();
    // The crossings are 2.75, 3, 3.5, 3.75, 4 and 4.5, six in all. The one at 2.5 has been called
    // already; counting it again would make seven.
    a->advance(2.0f);  // 2.5 -> 4.5
    EXPECT_EQ(lamp->got.size(), 6u);
}

TEST_F(AnimatorEvents, MissingReceiverWarnsOnceAndHandlersMayDestroyTheObject) {
    Reflection::add<Killer>("Killer");
    LogCapture log;
    // die and ping share the time 0.25 and are called in the order written. Once die has destroyed
    // the object, the remaining event of that step has to be dropped.
    clip("doom", R"({"loop": true, "length": 0.5, "events": [
        {"time": 0.125, "method": "shout"}, {"time": 0.25, "method": "die"},
        {"time": 0.25, "method": "ping"}]})");
    auto* a = animated(controller(R"({"states": [{"name": "S", "clip": "doom"}]})"));
    GameObject* o = &a->gameObject();
    Ref<GameObject> ref(o);
    o->addComponent<Killer>();
    auto* lamp = o->addComponent<Lamp>();
    frames(1);
    EXPECT_TRUE(log.contains("animation event 'shout' has no receiver"));
    EXPECT_TRUE(lamp->got.empty());
    frames(1);  // die runs first; the ping after it finds its receiver gone
    EXPECT_FALSE(ref);
    frames(2);
    EXPECT_EQ(engine.module<AnimModule>().animatorCount(), 0u);
}

// ------------------------------------------------------------------ override controllers

TEST_F(AnimTest, OverrideControllerSubstitutesClips) {
    clip("walk", R"({"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]})");
    clip("run", R"({"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]},
                                           {"property": "Lamp.intensity", "keys": [[0, 0], [1, 4]]}]})");
    auto base = controller(R"({"states": [{"name": "Move", "clip": "walk"}]})");
    auto over = AnimatorOverrideController::create(base);
    EXPECT_EQ(over->overridesCount(), 0);
    EXPECT_EQ(over->getClip("walk"), Assets::load<AnimationClip>("walk"));

    auto* plain = animated(base, "Plain");
    auto* skinned = animated(over, "Skinned");
    auto* lamp = skinned->gameObject().addComponent<Lamp>();
    frames(2);
    EXPECT_FLOAT_EQ(skinned->transform().localPosition().x, 0.25f);
    ASSERT_TRUE(over->setClip("walk", Assets::load<AnimationClip>("run")));  // while it plays
    EXPECT_EQ(over->overridesCount(), 1);
    EXPECT_EQ(over->getClip("walk")->name, "run");
    // The swap keeps the playing time: 0.25 s before it and 0.25 s after it give 0.5 * 10 = 5. A
    // restart would have given 2.5.
    frames(2);
    EXPECT_FLOAT_EQ(skinned->transform().localPosition().x, 5);
    EXPECT_FLOAT_EQ(lamp->intensity, 2);  // a track only the substitute has is bound on the way
    EXPECT_FLOAT_EQ(plain->transform().localPosition().x, 0.5f);  // the base is untouched
    EXPECT_EQ(skinned->runtimeAnimatorController()->animationClips()[0]->name, "run");
    EXPECT_EQ(state(skinned), "Move");

    {
        LogCapture log;
        EXPECT_FALSE(over->setClip("fly", nullptr));
        EXPECT_TRUE(log.contains("no clip named 'fly'"));
    }
    // Destroying a controller in use leaves its animator idle: it reports a null controller and an
    // empty state name, and x does not move through both frames.
    destroy(over);
    frames(2);
    EXPECT_EQ(skinned->runtimeAnimatorController(), nullptr);
    EXPECT_FLOAT_EQ(skinned->transform().localPosition().x, 5);  // stopped where it was
    EXPECT_EQ(state(skinned), "");
}

// ------------------------------------------------------------------ scene data

TEST_F(AnimTest, SceneDataDrivesAnimatorAndCopiesStartFresh) {
    const std::string oldRoot = Assets::root();
    const std::string data = std::string(HN_SOURCE_DIR) + "/tests/engine/anim/data";
    Assets::setRoot(data);
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(data + "/door_scene.json", 0, &reports));
    ASSERT_TRUE(reports.empty()) << reports[0].toString();
    GameObject* door = engine.find("Door");
    ASSERT_TRUE(door);
    auto* a = door->getComponent<Animator>();
    EXPECT_FLOAT_EQ(a->speed, 2);
    EXPECT_EQ(a->cullingMode, AnimatorCullingMode::CullCompletely);
    Lamp* lamp = engine.find("Door/Leaf/Lamp")->getComponent<Lamp>();
    Transform* leaf = door->transform().find("Leaf");

    a->setBool("open", true);
    frames(2);  // enters Open, then plays 0.25 s of it (speed 2)
    EXPECT_NEAR(leaf->localEulerAngles().y, 22.5f, 1e-3);
    EXPECT_FLOAT_EQ(lamp->intensity, 1);
    // Three more frames at speed 2 add 0.75 s to the 0.25 s, reaching 1 s. The event goes to the
    // Lamp on the animator's own object, not to the one below Leaf.
    frames(3);  // the clip's end
    EXPECT_EQ(door->getComponent<Lamp>()->got, std::vector<std::string>{"say:opened"});

    // The copy shares the controller object but not what was running: the original is in Open with
    // open true, while the copy begins in the default state with default parameters.
    GameObject* copy = instantiate(*door);
    auto* ca = copy->getComponent<Animator>();
    EXPECT_EQ(ca->runtimeAnimatorController(), a->runtimeAnimatorController());
    EXPECT_EQ(state(ca), "Closed");
    EXPECT_FALSE(ca->getBool("open"));
    Assets::setRoot(oldRoot);
}

}  // namespace
