// Legacy Animation: automatic play, play by name, wrap modes and events.

#include "anim_test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

using LegacyAnimation = AnimTest;

// The leaf's x runs from 0 to 2 in half a second, and the event sits exactly on the clip's end, so
// the test also shows that the final event is not lost when playback stops.
TEST_F(LegacyAnimation, PlaysAutomaticallyOnceAndHoldsTheLastPose) {
    auto open = clip("open", R"({"length": 0.5,
        "tracks": [{"path": "Leaf", "property": "position.x", "keys": [[0, 0], [0.5, 2]]}],
        "events": [{"time": 0.5, "method": "ping"}]})");
    GameObject* door = engine.createObject("Door");
    GameObject* leaf = engine.createObject("Leaf", &door->transform());
    auto* lamp = door->addComponent<Lamp>();
    auto* anim = door->addComponent<Animation>();
    anim->clip = open;
    EXPECT_FALSE(anim->isPlaying());  // added already enabled: the clip was set afterwards
    // Switching the component off and on repeats the enabling step, this time with a clip to
    // start.
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_TRUE(anim->isPlaying("open"));
    // Two frames are 0.25 s, half the clip, hence x = 1. The three frames after that reach 0.625
    // s, past the end.
    frames(2);
    EXPECT_FLOAT_EQ(leaf->transform().localPosition().x, 1);
    frames(3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(leaf->transform().localPosition().x, 2);
    EXPECT_EQ(lamp->got, std::vector<std::string>{"ping"});
}

// Clip a writes eight times its time into the intensity and clip b a constant 100, so the value
// alone tells which clip is playing and how far a has got.
TEST_F(LegacyAnimation, PlayByNameDoesNotRewindTheClipAlreadyPlaying) {
    LogCapture log;
    auto a =
        clip("a", R"({"length": 1, "tracks": [{"property": "Lamp.intensity", "keys": [[0, 0], [1, 8]]}]})");
    auto b = clip(
        "b", R"({"length": 1, "tracks": [{"property": "Lamp.intensity", "keys": [[0, 100], [1, 100]]}]})");
    GameObject* o = engine.createObject("o");
    auto* lamp = o->addComponent<Lamp>();
    auto* anim = o->addComponent<Animation>();
    anim->clips = {a, b};
    ASSERT_TRUE(anim->play("a"));
    frames(2);
    // Returns true but leaves the time at 0.25 s; one more frame makes 0.375 s and an intensity of
    // 3. A rewind would give 1.
    EXPECT_TRUE(anim->play("a"));
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 3);
    // A failed request must leave the running clip alone, as the isPlaying check below confirms.
    EXPECT_FALSE(anim->play("c"));
    EXPECT_TRUE(log.contains("no clip named 'c'"));
    EXPECT_TRUE(anim->isPlaying("a"));
    anim->play("b");
    frames(1);
    EXPECT_FLOAT_EQ(lamp->intensity, 100);
    anim->stop();
    frames(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->play());  // no default clip
}

// Ten frames are 1.25 s of a one-second ramp from 0 to 8. Loop is then at 0.25 s and reads 2,
// while PingPong is on its way back at 0.75 s and reads 6; after 14 frames it is at 0.25 s and
// reads 2. Once and ClampForever both hold 8 and differ only in whether they still count as
// playing.
TEST_F(LegacyAnimation, WrapModes) {
    auto ramp = clip(
        "ramp", R"({"length": 1, "tracks": [{"property": "Lamp.intensity", "keys": [[0, 0], [1, 8]]}]})");
    struct Case {
        WrapMode mode;
        int frames;
        float intensity;
        bool playing;
    } cases[] = {
        {WrapMode::Default, 10, 8, false}, {WrapMode::Once, 10, 8, false},
        {WrapMode::Loop, 10, 2, true},     {WrapMode::PingPong, 10, 6, true},
        {WrapMode::PingPong, 14, 2, true}, {WrapMode::ClampForever, 10, 8, true},
    };
    for (auto& k : cases) {
        // A new object for each case starts the clip from time 0 with no state carried over from
        // the previous mode.
        GameObject* o = engine.createObject("o");
        auto* lamp = o->addComponent<Lamp>();
        auto* anim = o->addComponent<Animation>();
        anim->clip = ramp;
        anim->wrapMode = k.mode;
        anim->play();
        frames(k.frames);
        EXPECT_FLOAT_EQ(lamp->intensity, k.intensity) << static_cast<int>(k.mode) << " after " << k.frames;
        EXPECT_EQ(anim->isPlaying(), k.playing) << static_cast<int>(k.mode);
        destroyImmediate(o);
    }
}

// The wrap mode is left at its default, so the looping can only come from the clip's own flag. The
// event falls due at 0.25 s and 0.75 s, and the eight frames end before the third pass reaches it
// at 1.25 s.
TEST_F(LegacyAnimation, LoopingClipFollowsItsLoopFlagAndFiresEachPass) {
    auto spin = clip(
        "spin", R"({"loop": true, "length": 0.5, "events": [{"time": 0.25, "method": "count", "arg": 1}]})");
    GameObject* o = engine.createObject("o");
    auto* lamp = o->addComponent<Lamp>();
    auto* anim = o->addComponent<Animation>();
    anim->clip = spin;
    anim->play();
    frames(8);  // 1 s: two passes
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(lamp->got.size(), 2u);
}

}  // namespace
