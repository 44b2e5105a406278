// The day's manager and checkpoints, the school mobs and the school zone, on hand-built fixtures.

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/services/player_prefs.h"
#include "game/day/game_manager.h"
#include "game/day/school_mobs.h"
#include "game/player/hp_druzhok.h"
#include "tests/game/day/day_fixture.h"

namespace hn::test {
namespace {

// ------------------------------------------------------------------ stages and checkpoints

struct Day {
    GameManager* manager;
    GameObject* stage0;
    GameObject* stage1;
};

// Both stages are switched off before the manager exists, so a stage found active later was turned
// on by the manager. lvlQst is filled after addComponent but before any frame runs, and its order
// sets the stage index.
Day makeDay(Engine& e) {
    Day d;
    d.stage0 = e.createObject("Stage0");
    d.stage1 = e.createObject("Stage1");
    d.stage0->setActive(false);
    d.stage1->setActive(false);
    d.manager = e.createObject("GameManager")->addComponent<GameManager>();
    d.manager->lvlQst = {d.stage0, d.stage1};
    return d;
}

TEST_F(DayTest, TheStageFollowsCustomDayAndLvl) {
    // Stage 1 opens only when lvl is 1 and customDay is not 1: {0, 1} gives stage 1, while {1, 1}
    // gives stage 0 with custom set. A customDay of 2 does not count as custom, and a lvl of 0, 2,
    // 3, -5 or none falls to stage 0.
    struct Case {
        int customDay, lvl;  // -1: absent
        int stage;
        bool custom;
    } cases[] = {
        {-1, -1, 0, false}, {0, 1, 1, false}, {-1, 1, 1, false}, {0, 0, 0, false}, {0, 2, 0, false},
        {0, 3, 0, false},   {1, 1, 0, true},  {1, -1, 0, true},  {2, 1, 1, false}, {0, -5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("customDay " + std::to_string(c.customDay) + " lvl " + std::to_string(c.lvl));
        prefs.deleteAll();
        if (c.customDay >= 0) prefs.setInt("customDay", c.customDay);
        // Compared with -1 rather than tested for a sign, so that the row with lvl -5 really
        // stores its negative value.
        if (c.lvl != -1) prefs.setInt("lvl", c.lvl);
        Day d = makeDay(engine);
        run(0.05);
        EXPECT_EQ(d.stage0->activeSelf(), c.stage == 0);
        EXPECT_EQ(d.stage1->activeSelf(), c.stage == 1);
        EXPECT_EQ(d.manager->custom, c.custom);
        EXPECT_EQ(GameManager::instance.get(), d.manager);  // the last one made wins
        // The engine outlives the row, so its objects go now and the next row starts with its own
        // stages and manager.
        for (GameObject* o : {d.stage0, d.stage1, &d.manager->gameObject()}) engine.destroyImmediate(o);
    }
}

TEST_F(DayTest, AManagerWithoutStagesStartsNothingAndHidesNoOne) {
    GameManager* m = make("GameManager")->addComponent<GameManager>();
    prefs.setInt("lvl", 1);
    run(0.05);  // a one-element list and stage 1: nothing to switch, no crash
    m->lvlQst = {};
    // The hook takes no manager: the flag has to arrive at the one made above, even with its stage
    // list empty.
    PlayerHooks::setGgHide(true);
    EXPECT_TRUE(m->ggHide);
    PlayerHooks::setGgHide(false);
    EXPECT_FALSE(m->ggHide);
}

TEST_F(DayTest, CheckpointsStoreTheirIndexOnlyForThePlayerZoneAndNeverOnACustomDay) {
    Day d = makeDay(engine);
    auto* save = make("Checkpoint")->addComponent<saveTrigger>();
    save->indexSave = 1;
    run(0.05);
    // The two rejected tags come before the accepted one, because once "Player" has written lvl, a
    // missing key could no longer show that a body was ignored.
    save->onTriggerEnter(body("Player1"));
    EXPECT_FALSE(prefs.hasKey("lvl"));
    save->onTriggerEnter(body("Untagged"));
    EXPECT_FALSE(prefs.hasKey("lvl"));
    save->onTriggerEnter(body("Player"));
    EXPECT_EQ(prefs.getInt("lvl", -1), 1);
    save->indexSave = 2;
    save->SaveGame();
    EXPECT_EQ(prefs.getInt("lvl", -1), 2);
    // A replayed day (a restart after the last checkpoint) does not take the campaign back.
    save->indexSave = 1;
    save->onTriggerEnter(body("Player"));
    EXPECT_EQ(prefs.getInt("lvl", -1), 2);

    prefs.deleteAll();
    // The stored customDay is absent here, so the manager's flag alone has to stop both the
    // trigger and the direct call.
    d.manager->custom = true;
    save->onTriggerEnter(body("Player"));
    save->SaveGame();
    EXPECT_FALSE(prefs.hasKey("lvl"));
}

TEST_F(DayTest, WithoutAManagerTheStoredCustomDayStillStopsTheCheckpoint) {
    auto* save = make("Checkpoint")->addComponent<saveTrigger>();
    save->indexSave = 1;
    prefs.setInt("customDay", 1);
    save->SaveGame();
    EXPECT_FALSE(prefs.hasKey("lvl"));
    // A stored 0 counts the same as no custom day, so the same call now writes the index.
    prefs.setInt("customDay", 0);
    save->SaveGame();
    EXPECT_EQ(prefs.getInt("lvl", -1), 1);
}

// ------------------------------------------------------------------ mobs

TEST_F(DayTest, TheMobChasesOnlyNearInsideTheSchoolAndWhileThePlayerIsNotHidden) {
    // The distance test is strict: 9.99 against 10 chases, 10 against 10 does not, and 0 against 0
    // does not either. Being near is not enough: the rows at 5 fail once the mob is outside the
    // school or the player is hidden.
    struct Case {
        float dist, targetDist;
        bool school, hidden, chase;
    } cases[] = {
        {5, 10, true, false, true},   {10, 10, true, false, false}, {9.99f, 10, true, false, true},
        {5, 10, false, false, false}, {5, 10, true, true, false},   {15, 10, true, false, false},
        {0, 0, true, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AI_UCH::chases(c.dist, c.targetDist, c.school, c.hidden), c.chase)
        << c.dist << " " << c.targetDist << " " << c.school << " " << c.hidden;
}

TEST_F(DayTest, TheSpeedFollowsTheDifficulty) {
    // Level 0 divides the agent's own speed by 1.35 (3.5 becomes about 2.5926) and level 2 raises
    // it by a quarter to 4.375. Level 1, an absent key and the unknown 7 leave 3.5 as it is.
    struct Case {
        int sl;  // -1: absent
        float speed;
    } cases[] = {{0, 3.5f / 1.35f}, {1, 3.5f}, {2, 4.375f}, {-1, 3.5f}, {7, 3.5f}};
    for (const Case& c : cases) {
        prefs.deleteAll();
        if (c.sl >= 0) prefs.setInt("sl", c.sl);
        GameObject* mob = make("Mob");
        auto* agent = mob->addComponent<NavMeshAgent>();
        // The base speed must be in place before the frames run, since the mob scales what it
        // finds on the agent.
        agent->speed = 3.5f;
        auto* ai = mob->addComponent<AI_UCH>();
        run(0.05);
        EXPECT_FLOAT_EQ(agent->speed, c.speed) << "sl " << c.sl;
        // An absent key reads as 1, but an unknown value such as 7 is kept in sl even though it
        // does not change the speed.
        EXPECT_EQ(ai->sl, c.sl < 0 ? 1 : c.sl);
        engine.destroyImmediate(mob);
    }
    EXPECT_NEAR(AI_UCH::speedFor(3.5f, 0), 2.5926f, 1e-4f);
}

// A mob at the origin with three waypoints, each 20 away, and a manager without stages. SetUp
// gives the mob no NavMeshAgent, so tests change distances by moving objects themselves.
class MobTest : public DayTest {
protected:
    GameObject* player = nullptr;
    GameObject* mob = nullptr;
    AI_UCH* ai = nullptr;
    GameManager* manager = nullptr;
    std::vector<GameObject*> points;

    // The player and the waypoints are made and tagged before the frames run, because the mob
    // looks them up by itself when it starts.
    void SetUp() override {
        DayTest::SetUp();
        player = make("Player1");
        player->setTag("Player1");
        for (Vec3 p : {Vec3{0, 0, 20}, Vec3{20, 0, 0}, Vec3{-20, 0, 0}}) {
            GameObject* w = make("Wayp");
            w->setTag("wayp");
            w->transform().setPosition(p);
            points.push_back(w);
        }
        manager = make("GameManager")->addComponent<GameManager>();
        mob = make("Teacher");
        mob->setTag("mob");
        mob->addComponent<TypeMob>()->uchilka = true;
        ai = mob->addComponent<AI_UCH>();
        ai->targetDist = 8;
        run(0.05);
    }
    // The frame after the move lets the mob measure the new distance and choose between chase and
    // patrol; without it the checks would read the previous state.
    void place(Vec3 playerAt) {
        player->transform().setPosition(playerAt);
        run(1.0 / 60);
    }
};

TEST_F(MobTest, StartFindsThePlayerAndEveryWaypointAndPatrolsToTheFirst) {
    EXPECT_EQ(ai->player1.get(), player);
    EXPECT_EQ(ai->waypoints.size(), 3u);
    place({3, 0, 0});  // near but outside the school: patrols
    EXPECT_TRUE(ai->patrool);
    EXPECT_FLOAT_EQ(ai->dist, 3);
    EXPECT_FLOAT_EQ(ai->distW, 20);
    EXPECT_EQ(ai->indexWayp, 0);
}

TEST_F(MobTest, TheSchoolZoneSwitchesChasingAndHidingStopsIt) {
    auto* zone = make("School")->addComponent<staySchoolTrigger>();
    // The collider sits on the mob itself, and the zone's handlers are called directly with it, so
    // no physics overlap is needed.
    Collider& self = *mob->addComponent<BoxCollider>();
    zone->onTriggerStay(self);
    EXPECT_TRUE(ai->staySchool);
    // At 3, within the targetDist of 8, the zone flag is now the only difference from a mob that
    // patrols.
    place({3, 0, 0});
    EXPECT_FALSE(ai->patrool);
    manager->ggHide = true;  // hidden in a wardrobe right in front of it
    place({1, 0, 0});
    EXPECT_TRUE(ai->patrool);
    manager->ggHide = false;
    place({1, 0, 0});
    EXPECT_FALSE(ai->patrool);
    zone->onTriggerExit(self);  // left the school while chasing: back to the patrol at once
    EXPECT_FALSE(ai->staySchool);
    place({1, 0, 0});
    EXPECT_TRUE(ai->patrool);
}

TEST_F(MobTest, TheZoneIgnoresObjectsThatAreNoSchoolMob) {
    auto* zone = make("School")->addComponent<staySchoolTrigger>();
    GameObject* noKind = make("Other");
    noKind->setTag("mob");
    auto* other = noKind->addComponent<AI_UCH>();
    noKind->addComponent<TypeMob>();  // no kind flag set
    zone->onTriggerStay(*noKind->addComponent<BoxCollider>());
    EXPECT_FALSE(other->staySchool);
    Collider& untagged = *mob->addComponent<BoxCollider>();
    // This mob has its kind flag set, so losing the tag is the sole reason left to ignore it; the
    // object above fails the other way round.
    mob->setTag("Untagged");
    zone->onTriggerStay(untagged);
    EXPECT_FALSE(ai->staySchool);
}

TEST_F(MobTest, StopFreezesTheMobUntilCleared) {
    PlayerHooks::setTeacherStop(mob, true);
    EXPECT_TRUE(ai->stop);
    auto* agent = mob->addComponent<NavMeshAgent>();
    // The mob already started in SetUp, before this agent existed, so the agent is handed over
    // here.
    ai->nav = agent;
    // The hook sets only the mob's flag at once; the agent follows in the mob's next frame, both
    // when stopping and when released.
    run(1.0 / 60);
    EXPECT_TRUE(agent->isStopped);
    PlayerHooks::setTeacherStop(mob, false);
    run(1.0 / 60);
    EXPECT_FALSE(agent->isStopped);
}

TEST_F(MobTest, ANearWaypointIsRedrawnUntilTheDrawLiesFar) {
    mob->transform().setPosition({0, 0, 18});  // within 5 of waypoint 0
    // One number is drawn per frame while the current waypoint is too near. From z 18, waypoint 0
    // is 2 away, so two draws of 0 change nothing; the third picks waypoint 2, about 26.9 away,
    // which ends the drawing.
    Random::queueInts({0, 0, 2});
    run(1.0 / 60);
    EXPECT_EQ(ai->indexWayp, 0);  // drew the same one
    run(1.0 / 60);
    EXPECT_EQ(ai->indexWayp, 0);
    run(1.0 / 60);
    EXPECT_EQ(ai->indexWayp, 2);
    run(1.0 / 60);
    EXPECT_EQ(ai->indexWayp, 2);  // 5 or more away: kept
}

TEST_F(MobTest, NoWaypointsNoPlayerOrNoManagerSkipOnlyTheirSteps) {
    for (GameObject* w : points) engine.destroyImmediate(w);
    run(1.0 / 60);  // waypoints gone: the patrol step does nothing
    EXPECT_TRUE(ai->patrool);
    ai->waypoints.clear();
    // An index past the end of an empty list must not be used for a lookup.
    ai->indexWayp = 5;
    run(1.0 / 60);
    engine.destroyImmediate(&manager->gameObject());
    ai->staySchool = true;
    place({2, 0, 0});
    EXPECT_FALSE(ai->patrool);  // no manager hides no one
    engine.destroyImmediate(player);
    run(1.0 / 60);
    // Reaching this line is the check: the last frame ran with neither player, manager nor
    // waypoints.
    SUCCEED();
}

}  // namespace
}  // namespace hn::test
