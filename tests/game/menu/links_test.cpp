// The link panel, the review prompt and the promotion popup.

#include <set>

#include "game/menu/links.h"
#include "game/menu/pref_keys.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

class LinksTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        LinkAddresses::reload();
        // Records each address the application is asked to open, so a test can tell which button
        // opened what.
        sub_ = Application::urlOpened().subscribe([this](const std::string& u) { urls.push_back(u); });
    }
    void TearDown() override {
        // Must come before the fixture goes away: the callback holds `this` and would otherwise
        // write into a destroyed `urls`.
        Application::urlOpened().unsubscribe(sub_);
        MenuTest::TearDown();
    }
    std::vector<std::string> urls;

private:
    int sub_ = 0;
};

TEST_F(LinksTest, EveryLinkButtonOpensItsOwnAddressFromTheBuildSettings) {
    const TypeInfo* type = Reflection::find("UR_scr");
    ASSERT_NE(type, nullptr);
    // Pins the number of reflected methods, so a button method that is added or dropped fails here
    // and cannot slip past the loop unnoticed.
    ASSERT_EQ(type->methods.size(), 29u);
    auto* panel = engine.createObject("Links")->addComponent<UR_scr>();
    std::set<std::string> seen;
    for (const MethodInfo& m : type->methods) {
        SCOPED_TRACE(m.name);
        // Emptied on every pass, so a size of 1 below means that this one method opened exactly
        // one address.
        urls.clear();
        m.invoke(*panel, EventArg{});
        ASSERT_EQ(urls.size(), 1u);
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test.
        EXPECT_EQ(urls[0].rfind("https://example.org/", 0), 0u) << urls[0];
        EXPECT_TRUE(seen.insert(urls[0]).second) << "each button has its own address";
    }
    EXPECT_EQ(LinkAddresses::find("review"), "https://example.org/hungry-nights/review");
    EXPECT_FALSE(LinkAddresses::open("nothing-here"));
    EXPECT_TRUE(log.contains("links: no address for 'nothing-here'"));
}

TEST_F(LinksTest, ReviewPromptShowsOnlyAfterExactlyOnePress) {
    struct Case {
        int otzy;  // -1: absent
        bool prompt;
    };
    // Only a stored 1 brings up the prompt: an absent key and 0 come before it, and 2 is already
    // past it.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.otzy);
        prefs.deleteAll();
        if (c.otzy >= 0) prefs.setInt(prefkeys::kOtzy, c.otzy);
        GameObject* o = engine.createObject("Review");
        auto* r = o->addComponent<otzyv>();
        GameObject* menu = engine.createObject("Menu", &o->transform());
        GameObject* prompt = engine.createObject("Prompt", &o->transform());
        prompt->setActive(false);
        r->menu = menu;
        r->otzyv1 = prompt;
        run(1.0 / 60.0);
        EXPECT_EQ(prompt->activeSelf(), c.prompt);
        EXPECT_EQ(menu->activeSelf(), !c.prompt);
        r->indadd();
        // An absent key counts as 0: the -1 row gives max(-1, 0) + 1 = 1, and the row with 2 gives
        // 3.
        EXPECT_EQ(prefs.getInt(prefkeys::kOtzy, -1), std::max(c.otzy, 0) + 1);
        // Destroyed at once, so this pass's component is gone before the next pass changes the
        // store and runs a frame.
        destroyImmediate(o);
    }
    auto* r = engine.createObject("Review")->addComponent<otzyv>();
    urls.clear();
    r->otzUrl();
    EXPECT_EQ(urls, (std::vector<std::string>{LinkAddresses::find("review")}));
}

TEST_F(LinksTest, PromotionPopupShowsUntilClosedAndTheButtonsAppearAfterATenthOfASecond) {
    for (bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore);
        prefs.deleteAll();
        if (closedBefore) prefs.setInt(prefkeys::kZelk4, 1);
        GameObject* o = engine.createObject("Promo");
        auto* z = o->addComponent<Zelk4Chek>();
        GameObject* popup = engine.createObject("Popup", &o->transform());
        GameObject* buttons = engine.createObject("Buttons", &o->transform());
        popup->setActive(false);
        buttons->setActive(false);
        z->zelk4UI = popup;
        z->menuButtons = buttons;
        run(1.0 / 60.0);
        EXPECT_EQ(popup->activeSelf(), !closedBefore);
        EXPECT_FALSE(buttons->activeSelf());
        // Time adds up over the runs: about 0.017 s, then 0.067 s with the buttons still hidden,
        // then 0.167 s with them shown. Both passes expect the same, so the buttons do not depend
        // on the popup.
        run(0.05);
        EXPECT_FALSE(buttons->activeSelf());
        run(0.1);
        EXPECT_TRUE(buttons->activeSelf());
        z->close();
        // The stored 1 is the value the second pass starts from, the one that keeps the popup
        // hidden.
        EXPECT_EQ(prefs.getInt(prefkeys::kZelk4, -1), 1);
        destroyImmediate(o);
    }
}

}  // namespace
}  // namespace hn::test
