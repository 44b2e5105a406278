// The clapping-cat option: its store and flush, the event (same value does nothing, a subscriber may leave
// during it), two toggles kept in step, and the night room's television following it.

#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "game/night/clapping_cat.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

// Follows the clapping-cat option from its stored value to everything that shows it. The fixture
// records the name of each reported preference operation, so a test can tell a real change, which
// stores, saves and raises the event, from a request that changes nothing. Toggles and the
// television subscribe to the same static event, so a subscription left behind by one test would
// still be called in the next.
class ClappingCatTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        prefs.setListener([this](const PrefEvent& e) { ops.push_back(prefOpName(e.op)); });
    }
    // The listener captures this fixture, so it is removed before the base class tears the rest
    // down.
    void TearDown() override {
        prefs.setListener({});
        GameTest::TearDown();
    }
    // The toggle is added before its binder and is never assigned to it, because the binder finds
    // the toggle on its own object. The optional out parameter gives a test access to the binder.
    Toggle* makeToggle(ClappingCatToggle** binder = nullptr) {
        GameObject* o = engine.createObject("Toggle");
        Toggle* t = o->addComponent<Toggle>();
        auto* b = o->addComponent<ClappingCatToggle>();
        if (binder) *binder = b;
        return t;
    }
    int count(const std::string& op) const {
        int n = 0;
        for (auto& o : ops) n += o == op;
        return n;
    }
    std::vector<std::string> ops;
};

// Four requests, off, on, on, off, contain two changes, so the subscriber hears exactly true and
// then false. Repeating the current value must neither write nor save.
TEST_F(ClappingCatTest, StoresFlushesAndTellsOnlyOnAChange) {
    std::vector<bool> heard;
    // The lambda refers to a local vector while the event outlives the test, so the subscription
    // has to be undone at the end.
    int sub = ClappingCatPreference::Changed().subscribe([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(ClappingCatPreference::Enabled());
    ClappingCatPreference::setEnabled(false);  // already off
    EXPECT_TRUE(ops.empty());
    ClappingCatPreference::setEnabled(true);
    EXPECT_EQ(prefs.getInt("ClappingCat"), 1);
    EXPECT_EQ(count("save"), 1);
    ClappingCatPreference::setEnabled(true);
    EXPECT_EQ(count("set"), 1);
    EXPECT_EQ(count("save"), 1);
    ClappingCatPreference::setEnabled(false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.getInt("ClappingCat", -1), 0);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ((heard == std::vector<bool>{true, false}), true);
    ClappingCatPreference::Changed().unsubscribe(sub);
}

TEST_F(ClappingCatTest, OnlyAStoredOneReadsAsOn) {
    for (int v : {0, 2, -1, 5}) {
        prefs.setInt("ClappingCat", v);
        EXPECT_FALSE(ClappingCatPreference::Enabled()) << v;
    }
    prefs.setInt("ClappingCat", 1);
    EXPECT_TRUE(ClappingCatPreference::Enabled());
}

// Switching one toggle raises the event, which sets the other, whose own change then asks for the
// value already stored. That request ends there, so one save per click shows that the chain stops.
TEST_F(ClappingCatTest, TwoTogglesStayInStepWithoutALoop) {
    prefs.setInt("ClappingCat", 1);
    Toggle* a = makeToggle();
    Toggle* b = makeToggle();
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(b->isOn());
    a->setIsOn(false);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(prefs.getInt("ClappingCat", -1), 0);
    EXPECT_EQ(count("save"), 1);
    b->setIsOn(true);
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(count("save"), 2);
}

TEST_F(ClappingCatTest, ASubscriberLeavingDuringTheEventAndAToggleGoneAreSafe) {
    // The subscriber reads this pointer by reference and dereferences it, so no event may be
    // raised until the first toggle has been assigned.
    Toggle* a = nullptr;
    // Called before the toggles' own listeners: it switches the first toggle's object off mid-event, so
    // that toggle leaves before its turn.
    int sub = ClappingCatPreference::Changed().subscribe([&](bool) { a->gameObject().setActive(false); });
    ClappingCatToggle* binder = nullptr;
    a = makeToggle(&binder);
    Toggle* b = makeToggle();
    b->setIsOn(true);
    EXPECT_TRUE(ClappingCatPreference::Enabled());
    EXPECT_FALSE(a->isOn());  // it had left
    ClappingCatPreference::Changed().unsubscribe(sub);
    a->gameObject().setActive(true);
    EXPECT_TRUE(a->isOn());  // back, it reads the option
    // Destroying the object must also end its subscription, or the next change would call a binder
    // that no longer exists. With the test's own subscriber gone too, the final size of 1 is the
    // first toggle alone.
    engine.destroyImmediate(&b->gameObject());
    ClappingCatPreference::setEnabled(false);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(binder->toggle.get(), a);
    EXPECT_EQ(ClappingCatPreference::Changed().size(), 1u);
}

TEST_F(ClappingCatTest, TheNightRoomsTelevisionSwitchesAtOnce) {
    loadScene(2);
    auto* screen = engine.findObjectOfType<NightTVClappingCat>();
    ASSERT_NE(screen, nullptr);
    Transform* found = screen->transform().find("Cat");
    ASSERT_NE(found, nullptr);
    GameObject* cat = &found->gameObject();
    run(0.1);
    EXPECT_FALSE(screen->catShown);
    EXPECT_FALSE(cat->activeSelf());
    ClappingCatPreference::setEnabled(true);
    run(0.1);
    EXPECT_TRUE(screen->catShown);
    EXPECT_TRUE(cat->activeSelf());
    EXPECT_TRUE(screen->appearanceAudio->isPlaying());
    ClappingCatPreference::setEnabled(false);
    run(0.1);
    EXPECT_FALSE(cat->activeSelf());
}

TEST_F(ClappingCatTest, OtherScenesIgnoreTheOption) {
    // Stored before the scene loads, so the first check covers what the screen reads when it
    // starts.
    prefs.setInt("ClappingCat", 1);
    loadScene(5);  // the custom night is not the night room
    auto* screen = engine.findObjectOfType<NightTVClappingCat>();
    ASSERT_NE(screen, nullptr);
    run(0.1);
    EXPECT_FALSE(screen->catShown);
    // Switched off first because setting the current value again raises no event. The pair forces
    // a real change to on, which the screen must ignore as well.
    ClappingCatPreference::setEnabled(false);
    ClappingCatPreference::setEnabled(true);
    EXPECT_FALSE(screen->catShown);
}

TEST_F(ClappingCatTest, MissingClipsLeaveTheUsualScreen) {
    GameObject* o = engine.createObject("Screen");
    // The object stays inactive while its fields are filled, so the component comes alive with the
    // controller and the one clip already in place.
    o->setActive(false);
    auto* anim = o->addComponent<Animator>();
    anim->controller = Assets::load<AnimatorController>("anim/tv_screen.controller.json");
    auto* tv = o->addComponent<NightTVClappingCat>();
    tv->originalAnimation = Assets::load<AnimationClip>("anim/tv_static.clip.json");  // no cat clip
    o->setActive(true);
    // Without the cat clip no replacement controller is built, so Apply(true) has nothing to
    // switch to and must keep the original one.
    EXPECT_EQ(tv->clappingController, nullptr);
    tv->Apply(true);
    EXPECT_FALSE(tv->catShown);
    EXPECT_EQ(anim->controller, tv->originalController);
}

}  // namespace
}  // namespace hn::test
