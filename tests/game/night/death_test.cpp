// The death sequence: its timeline, the killers' screamers, and the requests it refuses.

#include <gtest/gtest.h>

#include "game/night/room_controls.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// Runs the death sequence against a complete night with clock, feeds and death object, all started
// by a short run in SetUp. A killer sets its flag and calls death(), which closes the feeds, turns
// the seat and shows the screamer at once, then goes on by timers to the death screen, an
// interstitial and the menu. The tests also cover its meeting with the win, whose own return to a
// scene runs on a separate timer, and its work without companions.
class DeathTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("lvl", 2);
        buildClock();
        buildFeeds(3);
        buildDeath();
        run(0.05);
    }
};

// The paired runs bracket each step, measured from the request: the death screen at about 3 s, the
// interstitial at about 12 s and the menu at about 13 s.
TEST_F(DeathTest, ScreamerThenDeathScreenThenInterstitialThenMenu) {
    death->kurbo = true;
    death->death();
    EXPECT_TRUE(death->lose);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
    EXPECT_TRUE(screamer->activeSelf());
    EXPECT_FALSE(roomCameraObject->activeSelf());
    EXPECT_FALSE(deathUi->activeSelf());
    run(2.95);
    EXPECT_FALSE(deathUi->activeSelf());
    EXPECT_TRUE(sounds->activeSelf());
    run(0.1);
    EXPECT_TRUE(deathUi->activeSelf());
    EXPECT_FALSE(sounds->activeSelf());
    run(8.9);
    EXPECT_EQ(count("interstitial"), 0);
    run(0.1);
    EXPECT_EQ(count("interstitial"), 1);
    run(0.9);
    EXPECT_EQ(loadedScene(), -1);
    run(0.1);
    EXPECT_EQ(loadedScene(), 0);
    EXPECT_EQ(loads.size(), 1u);
}

// The second request must be refused even though a killer flag was set in between. The stored
// count goes from 4 to 5 only, and 14 s is long enough for a second sequence to show itself.
TEST_F(DeathTest, TwoRequestsInOneFrameRunOneSequence) {
    prefs.setInt("deathCount", 4);
    death->death();
    death->zoze = true;
    death->death();
    EXPECT_EQ(prefs.getInt("deathCount"), 5);
    run(14);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(count("interstitial"), 1);
}

// The scene loaded after 10.1 s comes from the win, as the refused death starts no timers and
// stores nothing.
TEST_F(DeathTest, RequestAfterTheWinIsIgnored) {
    clock->gameWin();
    death->kurbo = true;
    death->death();
    EXPECT_FALSE(death->lose);
    EXPECT_FALSE(screamer->activeSelf());
    EXPECT_FALSE(prefs.hasKey("deathCount"));
    run(10.1);
    EXPECT_EQ(loadedScene(), 0);
}

// At one second per hour the clock gets from 12 to 6 in a little over 6 s, in the middle of the
// sequence. The death loads the menu at about 13 s, before the win's return, due ten seconds after
// the win.
TEST_F(DeathTest, WinDuringTheSequenceStillAdvancesTheCampaign) {
    prefs.setInt("lvl", 6);
    clock->speed_am = 1;
    death->death();
    run(6.3);
    EXPECT_TRUE(clock->winGame);
    EXPECT_EQ(prefs.getInt("lvl"), 7);
    run(7);
    EXPECT_EQ(loadedScene(), 0);  // the death's return to the menu came before the win's
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(DeathTest, EachKillerShowsItsScreamer) {
    struct Killer {
        bool deathScream::*flag;
        Ref<GameObject> deathScream::*scream;
    };
    const Killer killers[] = {{&deathScream::zoze, &deathScream::zozeScream},
                              {&deathScream::boo, &deathScream::booScream},
                              {&deathScream::zuva, &deathScream::zuvaScream},
                              {&deathScream::toil, &deathScream::toiletScream}};
    // Iterating by reference matters, because the check below compares addresses within this array
    // to find the killer whose flag was set.
    for (const Killer& k : killers) {
        // A new death object for every killer, since one that has already started its sequence
        // refuses further requests.
        auto* d = make("Death")->addComponent<deathScream>();
        std::vector<GameObject*> all;
        for (const Killer& other : killers) {
            GameObject* s = make("Scream");
            s->setActive(false);
            d->*other.scream = s;
            all.push_back(s);
        }
        d->*k.flag = true;
        d->death();
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->activeSelf(), &killers[i] == &k);
    }
}

TEST_F(DeathTest, NoKillerFlagShowsNoScreamerButTheScreenStillComes) {
    death->death();
    EXPECT_FALSE(screamer->activeSelf());
    run(3.1);
    EXPECT_TRUE(deathUi->activeSelf());
}

TEST_F(DeathTest, DeathClosesTheFeedsAndTurnsTheSeatToTheFront) {
    auto* seat = make("Seat")->addComponent<RoomControls>();
    seat->camPos = 4;
    tv->Open();
    run(1.3);
    ASSERT_TRUE(tv->cctvopen);
    death->death();
    EXPECT_FALSE(tv->cctvopen);
    EXPECT_TRUE(roomCamera->enabled());
    EXPECT_EQ(seat->camPos, 0);
}

// The request comes 0.9 s into the opening. The further second is enough for the opening to have
// finished, so it proves that the interrupted opening turns nothing on afterwards.
TEST_F(DeathTest, DeathDuringTheOpeningLeavesTheFeedsClosed) {
    tv->Open();
    run(0.9);
    death->death();
    run(1);
    EXPECT_FALSE(tv->cctvopen);
    EXPECT_FALSE(gameCanvas->activeSelf());
    EXPECT_FALSE(noise->activeSelf());
    EXPECT_TRUE(roomCamera->enabled());
    EXPECT_EQ(enabledFeed(), -1);
}

// Closing is refused while a camera switch is under way, but the seat and the screamer must not
// depend on that close succeeding.
TEST_F(DeathTest, DeathDuringASwitchLeavesTheFeedsButTurnsTheSeat) {
    auto* seat = make("Seat")->addComponent<RoomControls>();
    seat->camPos = 4;
    tv->Open();
    run(1.3);
    tv->ToggleCamera(1);
    death->kurbo = true;
    death->death();
    EXPECT_EQ(seat->camPos, 0);
    EXPECT_TRUE(screamer->activeSelf());
    run(0.2);
    EXPECT_TRUE(tv->cctvopen);  // the close was refused during the switch
}

TEST_F(DeathTest, SequenceRunsWithOnlyTheDeathObject) {
    GameObject* o = make("LoneDeath");
    auto* lone = o->addComponent<deathScream>();
    GameObject* ui = make("LoneUI");
    ui->setActive(false);
    lone->death_UI = ui;
    lone->screamers = {Ref<GameObject>(), Ref<GameObject>()};  // gone screamers are skipped
    lone->kurbo = true;
    engine.destroyImmediate(&clock->gameObject());  // no clock, no save manager, no sound switch
    lone->death();
    run(3.1);
    EXPECT_TRUE(ui->activeSelf());
    // Brings the total to 13.1 s, past the moment when the interstitial would be shown. It is left
    // out here, and the menu must load all the same.
    run(10);
    EXPECT_EQ(loadedScene(), 0);
    EXPECT_EQ(count("interstitial"), 0);
}

}  // namespace
}  // namespace hn::test
