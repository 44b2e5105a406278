// Survival catching: the catch and what it pays, the top-up, the wandering choice and the results.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "game/modes/money_sbor.h"
#include "game/modes/survival.h"
#include "game/modes/timers.h"
#include "tests/game/modes/modes_rig.h"

namespace hn::test {
namespace {

// Exercises the survival round from spawning to results. The spawner fills the scene with
// wanderers from a template, a contact with the body retires one and feeds the count, the
// countdown, the money and the caught pie, and a periodic top-up replaces it. The results manager
// then compares the count with the stored record when the death volume is touched. Tests store any
// starting preferences before build(), and run a few frames before they look for wanderers.
class SurvivalTest : public ModesTest {
protected:
    // Only wires the objects; the wanderers appear during the next run(). A maxCount of 0 gives a
    // round without wanderers, for tests that set the catch count themselves.
    void build(int maxCount) {
        for (float x : {0.f, 20.f}) {
            GameObject* w = make("Wayp");
            w->setTag("wayp");
            w->transform().setPosition({x, 0, 0});
        }
        timer = make("Countdown")->addComponent<TimerMiss>();
        timer->minutes = 1;
        timer->second = 0;
        money = make("Money")->addComponent<MoneySbor>();
        GameObject* o = make("Spawner");
        spawner = o->addComponent<spawnDruzhok>();
        spawner->maxCount = maxCount;
        spawner->timer = timer;
        spawner->pirozhok = pie = hidden("CaughtPie");
        spawner->txt = caughtText = label("Caught");
        // The template carries the agent, collider, controller and audio source because a catch
        // has to stop or disable each of them, and the tests check those on the instance.
        GameObject* t = make("Wanderer");
        t->setTag("wanderer");
        t->addComponent<NavMeshAgent>();
        t->addComponent<BoxCollider>()->isTrigger = true;
        t->addComponent<CharacterController>();
        t->addComponent<AudioSource>();
        auto* ai = t->addComponent<AI_Druzhok>();
        ai->nav = t->getComponent<NavMeshAgent>();
        engine.releaseToTemplates(t);
        spawner->druzhok.push_back(t);
    }
    // Leaves out wanderers already waiting for destruction, but still includes caught ones that
    // are playing their death.
    std::vector<AI_Druzhok*> wanderers() {
        std::vector<AI_Druzhok*> out;
        for (AI_Druzhok* a : engine.findObjectsOfType<AI_Druzhok>())
            if (!a->gameObject().destroyPending()) out.push_back(a);
        return out;
    }
    TimerMiss* timer = nullptr;
    MoneySbor* money = nullptr;
    spawnDruzhok* spawner = nullptr;
    GameObject* pie = nullptr;
    Text* caughtText = nullptr;
};

// Every reward must be given once for the two contacts: the countdown goes from 1:00 to 1:03 and
// not 1:06. The money object holds what this round earned, 5, while the stored total grows from
// 100 to 105.
TEST_F(SurvivalTest, ACatchCountsPaysAndLengthensTheCountdownOnce) {
    prefs.setInt("money", 100);
    build(1);
    run(0.05);
    ASSERT_EQ(wanderers().size(), 1u);
    AI_Druzhok* w = wanderers()[0];
    GameObject& o = w->gameObject();
    w->onTriggerEnter(tagged("Player"));
    EXPECT_EQ(spawner->schet, 0) << "the body (Player1) catches";
    w->onTriggerEnter(tagged("Player1"));
    w->onTriggerEnter(tagged("Player1"));  // a second contact in the same step
    EXPECT_EQ(spawner->schet, 1);
    EXPECT_EQ(caughtText->text, "1");
    EXPECT_EQ(timer->minutes, 1);
    EXPECT_EQ(timer->second, 3);
    EXPECT_EQ(money->money, 5);
    EXPECT_EQ(prefs.getInt("money"), 105);
    EXPECT_EQ(spawner->count, 0);
    EXPECT_TRUE(pie->activeSelf());
    EXPECT_TRUE(o.getComponent<NavMeshAgent>()->isStopped);
    EXPECT_FALSE(o.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(o.getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(o.getComponent<AudioSource>()->enabled());
    // The pie is shown for about 3 s: still there at 2.9 s after the catch and gone at 3.05 s.
    run(2.9);
    EXPECT_TRUE(pie->activeSelf());
    run(0.15);
    EXPECT_FALSE(pie->activeSelf());
    EXPECT_TRUE(engine.findGameObjectsWithTag("wanderer").size() <= 1u) << "the caught one is gone";
}

// The spawner's count drops from 6 to 4 at the catch, while the two caught objects live on for
// their death. At 2.05 s there are still six objects; by 5.15 s the top-up has added exactly the
// two missing ones.
TEST_F(SurvivalTest, TopUpEveryFiveSecondsReplacesCatches) {
    build(6);
    run(0.05);
    EXPECT_EQ(wanderers().size(), 6u);
    wanderers()[0]->onTriggerEnter(tagged("Player1"));
    wanderers()[1]->onTriggerEnter(tagged("Player1"));
    EXPECT_EQ(spawner->count, 4);
    run(2);
    EXPECT_EQ(wanderers().size(), 6u) << "the caught ones still play their death";
    run(3.1);
    EXPECT_EQ(spawner->count, 6);
    EXPECT_EQ(wanderers().size(), 6u) << "two new ones, the caught ones gone";
    EXPECT_EQ(spawner->schet, 2);
}

// Six seconds cover the start and one top-up. Both must leave the count alone when nothing can be
// created, or the spawner would believe it was full.
TEST_F(SurvivalTest, NoTemplateOrNoWaypointCountsNothing) {
    auto* s = make("Spawner")->addComponent<spawnDruzhok>();
    s->maxCount = 3;
    run(6);
    EXPECT_EQ(s->count, 0);
}

TEST_F(SurvivalTest, WandererNeverDrawsTheWaypointItJustReached) {
    auto* ai = make("Wanderer")->addComponent<AI_Druzhok>();
    for (int i = 0; i < 3; ++i) ai->waypoints.emplace_back(make("Wayp"));
    ai->waypoint_last = 1;
    // The draws are queued to make the result certain. With waypoint_last at 1, both draws of 1
    // are rejected and the 2 is accepted, which then becomes the new last waypoint.
    Random::queueInts({1, 1, 2});
    ai->chooseWaypoint();
    EXPECT_EQ(ai->waypoint_index, 2);
    EXPECT_EQ(ai->waypoint_last, 2);
    ai->waypoints.resize(1);
    ai->waypoint_index = 0;
    ai->waypoint_last = 0;
    ai->chooseWaypoint();  // one waypoint: no other to draw, and no endless draw
    EXPECT_EQ(ai->waypoint_index, 0);
}

struct RecordCase {
    int stored;  // -1: absent
    int catches;
    // The larger of the stored record and the catches, with an absent record taken as 0: 5 and 7
    // show 7, 5 and 2 show 5.
    int shown;
    bool written;
};

class SurvivalRecords : public SurvivalTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SurvivalRecords, ResultsKeepTheBestCount) {
    const RecordCase& c = GetParam();
    if (c.stored >= 0) prefs.setInt("surv1", c.stored);
    build(0);
    auto* m = make("Results")->addComponent<SurvKurboManager>();
    GameObject* rig = make("Rig");
    m->controller = rig;
    m->deathUI = hidden("Results");
    Text* curr = label("Curr");
    Text* rec = label("Record");
    m->txt_curr = curr;
    m->txt_record = rec;
    spawner->schet = c.catches;
    int writes = 0;
    // Installed after the starting record is stored, so that write is not counted. It captures a
    // local variable by reference and must be removed before the test returns.
    prefs.setListener([&](const PrefEvent& e) { writes += e.key == "surv1"; });
    auto* volume = make("DeathVolume")->addComponent<deathTrigger>();
    // The tags work the other way round from a catch: wanderers react to Player1 and ignore
    // Player, the death volume does the opposite.
    volume->onTriggerEnter(tagged("Player1"));
    EXPECT_TRUE(rig->activeSelf()) << "the death volume tests the zone child, tagged Player";
    volume->onTriggerEnter(tagged("Player"));
    prefs.setListener({});
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(m->deathUI.get()->activeSelf());
    EXPECT_EQ(curr->text, std::to_string(c.catches));
    EXPECT_EQ(rec->text, std::to_string(c.shown));
    EXPECT_EQ(writes, c.written ? 1 : 0);
    if (c.written) EXPECT_EQ(prefs.getInt("surv1"), c.catches);
}

// A record is written only when it is beaten. Zero catches with nothing stored do not beat 0, so
// no key is created.
INSTANTIATE_TEST_SUITE_P(Records, SurvivalRecords,
                         ::testing::Values(RecordCase{-1, 3, 3, true}, RecordCase{5, 7, 7, true},
                                           RecordCase{5, 5, 5, false},  // an equal count is not stored again
                                           RecordCase{5, 2, 5, false}, RecordCase{-1, 0, 0, false}));

}  // namespace
}  // namespace hn::test
