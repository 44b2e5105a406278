// Clip data: sampling, property names, event crossing, reading and generated clips.

#include <filesystem>

#include "anim_test_util.h"
#ifdef HN_HAVE_MODEL
#include "engine/model/model.h"
#endif

using namespace hn;
using namespace hn::test;
using nlohmann::json;

namespace {

TEST(AnimationTrack, SamplesLinearlySteppedAndClamped) {
    AnimationClip c;
    ASSERT_TRUE(c.addTrack("", "Lamp.intensity", {{0, 0}, {1, 10}, {2, 4}}));
    ASSERT_TRUE(c.addTrack("", "Lamp.intensity", {{0, 0}, {1, 10}, {2, 4}}, /*step=*/true));
    // The references are taken after both tracks are added, since a second addTrack may move the
    // vector's elements and leave an earlier reference dangling.
    const AnimationTrack &lin = c.tracks[0], &step = c.tracks[1];
    // At 1.5 the linear track is half way from 10 to 4 and gives 7, while the stepped one still
    // holds the 10 of the key at 1. A time before the first key or after the last one gives that
    // key's value, and a time exactly on a key gives that key's value in both tracks.
    struct Case {
        float t, linear, stepped;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 5, 0}, {1, 10, 10}, {1.5f, 7, 10}, {2, 4, 4}, {9, 4, 4}};
    for (auto& k : cases) {
        // -1 is not an expected result in the table, so a sample call that wrote nothing would
        // fail. forceStep makes the linear track read like the stepped one without changing the
        // track.
        float a = -1, b = -1, forced = -1;
        lin.sample(k.t, &a);
        step.sample(k.t, &b);
        lin.sample(k.t, &forced, /*forceStep=*/true);
        EXPECT_FLOAT_EQ(a, k.linear) << "t=" << k.t;
        EXPECT_FLOAT_EQ(b, k.stepped) << "t=" << k.t;
        EXPECT_FLOAT_EQ(forced, k.stepped) << "t=" << k.t;
    }
}

TEST(AnimationTrack, PropertyNames) {
    // A name splits at the dots: a built-in property, or a component type and its field, then an
    // optional channel. The channel becomes an index, such as 1 for y or 3 for a, and -1 stands
    // for the whole value. "position.w" fails because a position has three parts, and "A.b.c.d"
    // because it has one word too many.
    struct Case {
        const char* property;
        bool ok;
        TrackProperty kind;
        const char* type;
        const char* field;
        int channel;
    } cases[] = {
        {"position", true, TrackProperty::Position, "", "", -1},
        {"rotation.y", true, TrackProperty::Rotation, "", "", 1},
        {"scale.z", true, TrackProperty::Scale, "", "", 2},
        {"active", true, TrackProperty::Active, "", "", -1},
        {"Light.intensity", true, TrackProperty::Field, "Light", "intensity", -1},
        {"Image.color.a", true, TrackProperty::Field, "Image", "color", 3},
        {"position.w", false, {}, "", "", -1},
        {"active.x", false, {}, "", "", -1},
        {"Image.color.q", false, {}, "", "", -1},
        {"Image", false, {}, "", "", -1},
        {".intensity", false, {}, "", "", -1},
        {"A.b.c.d", false, {}, "", "", -1},
    };
    for (auto& k : cases) {
        AnimationTrack t;
        t.property = k.property;
        std::string err;
        // Parsing judges the form of the name. Whether the object has such a component or field
        // comes out later, when an animator plays the clip and warns about it.
        ASSERT_EQ(t.parseProperty(err), k.ok) << k.property << " " << err;
        if (!k.ok) {
            EXPECT_FALSE(err.empty());
            continue;
        }
        EXPECT_EQ(t.kind, k.kind) << k.property;
        EXPECT_EQ(t.type, k.type) << k.property;
        EXPECT_EQ(t.field, k.field) << k.property;
        EXPECT_EQ(t.channel, k.channel) << k.property;
    }
}

TEST(AnimationClip, AddTrackChecksKeyWidth) {
    // A key is its time followed by its values, so {0, 1} holds one value at time 0. A refused
    // track must leave nothing behind, which is also why the active track added last is found at
    // index 0.
    AnimationClip c;
    EXPECT_FALSE(c.addTrack("", "position", {{0, 1}}));               // needs 3 values
    EXPECT_FALSE(c.addTrack("", "position.x", {{0, 1, 2, 3}}));       // a channel takes 1
    EXPECT_FALSE(c.addTrack("", "Lamp.color", {{0, 1, 1}, {1, 1}}));  // ragged keys
    EXPECT_FALSE(c.addTrack("", "nonsense", {{0, 1}}));
    EXPECT_TRUE(c.tracks.empty());
    EXPECT_TRUE(c.addTrack("", "active", {{0, 1}}));
    EXPECT_TRUE(c.tracks[0].step);  // the active flag never interpolates
}

// Event crossing: each position counts once over consecutive ranges, including across loop ends and the
// turning points of a ping-pong.
TEST(AnimationClip, EventsCrossedOncePerPass) {
    AnimationClip c;
    c.length = 1;
    c.addEvent(0, "start");
    c.addEvent(0.5f, "mid");
    c.addEvent(1, "end");
    // from and to are positions on an unwrapped time line, so with length 1 position 1.5 is the
    // middle of the second pass. Events come back in the order in which play meets them, and
    // joining their names makes that order part of the comparison.
    auto names = [&](double from, double to, bool includeFrom, ClipWrap w) {
        std::vector<const AnimationEvent*> out;
        c.eventsBetween(from, to, includeFrom, w, out);
        std::string s;
        for (auto* e : out) s += (s.empty() ? "" : " ") + e->method;
        return s;
    };
    // A range leaves out from, unless includeFrom is set, and includes to. Loop 0.75 to 1.6 meets
    // "end" and then "start" at 1, and "mid" at 1.5; played backwards the pair at 1 is reversed.
    // Ping-pong turns at 1 and 2, so it gives "end" once, "mid" at 1.5 on the way back and "start"
    // once.
    struct Case {
        double from, to;
        bool includeFrom;
        ClipWrap wrap;
        const char* expected;
    } cases[] = {
        {0, 0.25, true, ClipWrap::Clamp, "start"},
        {0, 0.25, false, ClipWrap::Clamp, ""},
        {0.25, 0.5, false, ClipWrap::Clamp, "mid"},
        {0.5, 0.75, false, ClipWrap::Clamp, ""},  // "mid" belonged to the range before
        {0.75, 3, false, ClipWrap::Clamp, "end"},
        {0.75, 1.6, false, ClipWrap::Loop, "end start mid"},
        {0.25, 2.25, false, ClipWrap::Loop, "mid end start mid end start"},
        {1.25, 0.25, false, ClipWrap::Loop, "start end mid"},  // backwards
        {0.75, 2.25, false, ClipWrap::PingPong, "end mid start"},
        {1.75, 2.75, false, ClipWrap::PingPong, "start mid"},
    };
    for (auto& k : cases)
        EXPECT_EQ(names(k.from, k.to, k.includeFrom, k.wrap), k.expected) << k.from << " -> " << k.to;
}

TEST(AnimationClip, LocalTimeWraps) {
    AnimationClip c;
    c.length = 2;
    // At 5 s in a 2 s clip, Clamp stops at 2 and Loop leaves 5 - 2 * 2 = 1. Negative time wraps
    // upward to 1.5, where a plain fmod would give -0.5. Ping-pong has a period of 4, so 3 mirrors
    // to 4 - 3 = 1 and 4.5 is 0.5 into the next round trip.
    EXPECT_DOUBLE_EQ(c.localTime(5, ClipWrap::Clamp), 2);
    EXPECT_DOUBLE_EQ(c.localTime(5, ClipWrap::Loop), 1);
    EXPECT_DOUBLE_EQ(c.localTime(-0.5, ClipWrap::Loop), 1.5);
    EXPECT_DOUBLE_EQ(c.localTime(3, ClipWrap::PingPong), 1);
    EXPECT_DOUBLE_EQ(c.localTime(4.5, ClipWrap::PingPong), 0.5);
}

TEST(AnimationClip, ReadsDocumentAndReportsWhatItSkips) {
    std::string err;
    auto c = AnimationClip::fromJson(json::parse(R"({
        "loop": true,
        "tracks": [
            {"path": "Leaf", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 90, 0]]},
            {"property": "Lamp.lit", "keys": [[0, true], [1, false]]},
            {"property": "position", "keys": [[0, 1]]},
            {"property": "wobble", "keys": [[0, 1]]},
            {"property": "scale.x", "keys": [[1, 2], [0, 1]]}
        ],
        "events": [
            {"time": 0.5, "method": "count", "arg": 3},
            {"time": 0.25, "method": "setLevel", "arg": 0.5},
            {"time": 1, "method": "say", "arg": "hi"},
            {"time": 2, "method": "ping"},
            {"method": "broken"}
        ],
        "colour": 1
    })"),
                                     "door", err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->name, "door");
    EXPECT_TRUE(c->loop);
    EXPECT_FLOAT_EQ(c->length, 2);  // no length given: the last key or event
    // The position track with one value and "wobble" are dropped. "scale.x" is kept but still
    // reported, because its keys had to be sorted.
    ASSERT_EQ(c->tracks.size(), 3u);
    EXPECT_EQ(c->tracks[0].path, "Leaf");
    EXPECT_EQ(c->tracks[2].times, (std::vector<float>{0, 1}));  // sorted
    ASSERT_EQ(c->events.size(), 4u);
    // Events are sorted by time too, so setLevel at 0.25 comes before count at 0.5 although it was
    // written second.
    EXPECT_EQ(c->events[0].method, "setLevel");
    EXPECT_FLOAT_EQ(c->events[0].arg.f, 0.5f);
    EXPECT_EQ(c->events[1].arg.i, 3);
    EXPECT_FLOAT_EQ(c->events[1].arg.f, 3);  // an int argument also serves float methods
    EXPECT_EQ(c->events[2].arg.s, "hi");
    // position with one value, the unknown property, the unsorted keys, the broken event, the unknown key
    EXPECT_EQ(c->problems.size(), 5u);

    EXPECT_FALSE(AnimationClip::fromJson(json::array(), "x", err));
    EXPECT_FALSE(err.empty());
}

TEST(AnimationClip, GeneratedByName) {
    std::string err;
    auto empty = AnimationClip::generate("gen:empty:2.5:loop", err);
    ASSERT_TRUE(empty) << err;
    EXPECT_FLOAT_EQ(empty->length, 2.5f);
    EXPECT_TRUE(empty->loop);
    EXPECT_EQ(empty->name, "gen:empty:2.5:loop");

    // After gen:ramp come path, property, start value, end value and length. This one falls from 1
    // to 0 in 0.5 s, so at 0.25 s it gives 0.5.
    auto ramp = AnimationClip::generate("gen:ramp:Arm/Hand:Lamp.color.a:1:0:0.5", err);
    ASSERT_TRUE(ramp) << err;
    EXPECT_FALSE(ramp->loop);
    ASSERT_EQ(ramp->tracks.size(), 1u);
    EXPECT_EQ(ramp->tracks[0].path, "Arm/Hand");
    float v = 0;
    ramp->tracks[0].sample(0.25f, &v);
    EXPECT_FLOAT_EQ(v, 0.5f);

    // The names cover a missing length, a length that is not a number, a ramp on a property that
    // needs three values, an unknown kind, a missing prefix and an unknown option.
    for (const char* bad : {"gen:empty", "gen:empty:x", "gen:ramp::position:0:1:1", "gen:wave:1", "empty:1",
                            "gen:empty:1:forever"}) {
        err.clear();
        EXPECT_FALSE(AnimationClip::generate(bad, err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    // The asset loader answers generated names too.
    registerAnimTypes();
    EXPECT_TRUE(Assets::load<AnimationClip>("gen:empty:1"));
}

// ------------------------------------------------------------------ controllers

TEST(AnimatorController, ReadsStatesParametersAndTransitions) {
    Assets::clearCache();
    // Reading a controller loads the clips of its states through Assets, so the loaders must be
    // registered first.
    registerAnimTypes();
    std::string err;
    auto c = AnimatorController::fromJson(json::parse(R"({
        "parameters": [
            {"name": "open", "type": "bool", "default": true},
            {"name": "hits", "type": "int", "default": 2},
            {"name": "rate", "type": "float", "default": 0.5},
            {"name": "kick", "type": "trigger"}
        ],
        "defaultState": "Closed",
        "states": [
            {"name": "Open", "clip": "gen:empty:1", "speedParameter": "rate"},
            {"name": "Closed", "clip": "gen:empty:1", "tag": "shut"},
            {"name": "Broken", "clip": "gen:empty:2"}
        ],
        "transitions": [
            {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]},
            {"from": "Any State", "to": "Broken",
             "conditions": [{"parameter": "hits", "mode": "Greater", "threshold": 3}]},
            {"from": "Open", "to": "Closed", "hasExitTime": true, "exitTime": 0.9}
        ]
    })"),
                                          "door", err);
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->problems().empty()) << c->problems().front();
    EXPECT_EQ(c->states()[c->defaultState()].name, "Closed");
    EXPECT_EQ(c->slotCount(), 2);  // two states share the 1 s clip
    EXPECT_EQ(c->states()[0].clip, c->states()[1].clip);
    EXPECT_EQ(c->parameters()[1].defaultInt, 2);
    // speedParameter is an index into parameters(), where "rate" comes third. A transition is
    // filed under its source state, and the Any State one in a list of its own, so Closed holds
    // one.
    EXPECT_EQ(c->states()[0].speedParameter, 2);
    EXPECT_EQ(c->anyStateTransitions().size(), 1u);
    EXPECT_EQ(c->states()[1].transitions.size(), 1u);
    EXPECT_EQ(c->stateIndex("Base Layer.Broken"), 2);
    EXPECT_EQ(c->animationClips().size(), 2u);
}

TEST(AnimatorController, ReportsBadItemsAndKeepsTheRest) {
    Assets::clearCache();
    registerAnimTypes();
    std::string err;
    auto c = AnimatorController::fromJson(json::parse(R"({
        "parameters": [{"name": "n", "type": "int"}, {"name": "f", "type": "float"},
                       {"name": "x", "type": "vector"}],
        "defaultState": "Nowhere",
        "states": [
            {"name": "A", "clip": "anim/missing.clip.json"},
            {"name": "B", "speedParameter": "n"},
            {"name": "A"}
        ],
        "transitions": [
            {"from": "A", "to": "B"},
            {"from": "A", "to": "C", "hasExitTime": true},
            {"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Equals", "threshold": 1}]},
            {"from": "A", "to": "B", "conditions": [{"parameter": "q", "mode": "If"}]},
            {"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "Equals", "threshold": 1}]}
        ]
    })"),
                                          "bad", err);
    ASSERT_TRUE(c) << err;
    // bad parameter type, unknown default state, missing clip, speed parameter not a float, duplicate
    // state, a transition that can never fire, unknown state, Equals on a float, unknown parameter
    EXPECT_EQ(c->problems().size(), 9u);
    // The second A is dropped. The first stays usable with clip -1 in place of its missing clip,
    // and the unknown default state falls back to index 0.
    EXPECT_EQ(c->states().size(), 2u);
    EXPECT_EQ(c->defaultState(), 0);
    EXPECT_EQ(c->states()[0].clip, -1);
    // The last transition is the one that survives. The first has neither a condition nor an exit
    // time; the others name the unknown state C, use Equals on a float and ask for the unknown
    // parameter q.
    EXPECT_EQ(c->transitions().size(), 1u);

    EXPECT_FALSE(AnimatorController::fromJson(json::parse(R"({"states": []})"), "x", err));
}

// Files on disk: names come from the file stem, clips resolve through the asset root.
TEST(AnimAssets, LoadsFilesThroughTheAssetRegistry) {
    const std::string oldRoot = Assets::root();
    Assets::setRoot(std::string(HN_SOURCE_DIR) + "/tests/engine/anim/data");
    // Clears what other tests loaded, so that a name cached under the previous root does not
    // answer here. The cache is cleared again before the old root is put back, for the same
    // reason.
    Assets::clearCache();
    registerAnimTypes();
    auto ctrl = Assets::load<RuntimeAnimatorController>("door.controller.json");
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->name, "door");
    EXPECT_EQ(ctrl.get(), Assets::load<AnimatorController>("door.controller.json").get());  // one object
    auto clips = ctrl->animationClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->name, "door_open");
    EXPECT_EQ(Assets::nameOf(ctrl.get()), "door.controller.json");
    std::string err;
    EXPECT_FALSE(Assets::load<AnimatorController>("nope.controller.json", err));
    EXPECT_FALSE(err.empty());
    Assets::clearCache();
    Assets::setRoot(oldRoot);
}

// Every shipped clip and controller reads without a single skipped item.
TEST(AnimAssets, ShippedFilesReadClean) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(HN_SOURCE_DIR) / "assets";
    const std::string oldRoot = Assets::root();
    Assets::setRoot(dir.string());
    Assets::clearCache();
    registerAnimTypes();
#ifdef HN_HAVE_MODEL
    registerModelTypes();  // clips named inside models
#endif
    if (fs::exists(dir / "anim"))
        for (auto& entry : fs::recursive_directory_iterator(dir / "anim")) {
            // Asset names are relative to the root and use forward slashes, which generic_string
            // gives on Windows too.
            const std::string name = fs::relative(entry.path(), dir).generic_string();
            std::string err;
            if (name.ends_with(".clip.json")) {
                auto c = AnimationClip::load(name, err);
                ASSERT_TRUE(c) << name << ": " << err;
                EXPECT_TRUE(c->problems.empty()) << name << ": " << c->problems.front();
            } else if (name.ends_with(".controller.json")) {
                auto c = AnimatorController::load(name, err);
                ASSERT_TRUE(c) << name << ": " << err;
                // A model's clips ("models/x.glb#walk") are read by the model importer, which this library's
                // tests do not link; the shipped scenes' check reads them.
                std::vector<std::string> problems = c->problems();
                // Works on a copy, so the controller's own list stays as it was. Problems that
                // mention ".glb#" are set aside; others still fail the test.
                std::erase_if(problems, [](const std::string& p) { return p.find(".glb#") != std::string::npos; });
                EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
            }
        }
    Assets::clearCache();
    Assets::setRoot(oldRoot);
}

}  // namespace
