// The shooting interlude: the attack table, the unpressed start, the fight (rig, spawner, clones, kills,
// exit) with the view it replaced given back, re-entrancy, and the pre-placed clones' release.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/night/interlude.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// Runs the interlude with short times, so a full round fits in seconds: the attack comes at 2 s,
// the start button waits 3 s, and two kills open the exit.
class InterludeTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        prefs.setInt("custom", 0);  // no row: the scene's values below
        buildClock();
        clock->speed_am = 1000;
        buildFeeds(3);
        tv->customday = true;
        // Holds the walking enemy in place, so a death seen in these tests does not come from one
        // of its steps.
        tv->otrav = true;
        buildDeath();
        GameObject* o = make("Interlude");
        manager = o->addComponent<DefenseKurboManag>();
        // Equal ends turn the random delay before an attack into exactly 2 s.
        manager->napad_time = {2, 2};
        manager->timerWaiting = 3;
        manager->targetKills = 2;
        warning = make("Warning");
        start = make("Start");
        leave = make("Exit");
        rig = make("Rig");
        // Hidden beforehand, so finding one of them active later proves that the manager showed
        // it.
        for (GameObject* g : {warning, start, leave, rig}) g->setActive(false);
        rig->setTag("Player1");
        manager->predupr = warning;
        manager->buttonStart = start;
        manager->buttonExit = leave;
        manager->playerController = rig;
        manager->GameCanvas = gameCanvas;
        manager->roomCanvas = roomCanvas;
        manager->roomCamera = roomCameraObject;
        screens = make("Screens")->addComponent<CanvasGroup>();
        manager->noCanvasUi = {screens};
        point = make("Start point");
        point->transform().setPosition({10, 0, 5});
        manager->startPosition = {&point->transform()};
        // Templates: the spawner releases a plain clone every 0.5 s.
        cloneTemplate = makeTemplate("Clone");
        cloneTemplate->addComponent<AI>();
        GameObject* s = makeTemplate("Spawner");
        auto* release = s->addComponent<KurboKTSpawn2>();
        release->timer = 0.5f;
        release->kurbo = cloneTemplate;
        manager->spawner = s;
    }
    // The engine takes ownership, and the raw pointer stays valid because moving the unique_ptr
    // does not move the object. Templates are kept apart from the live objects: searches by type
    // find the copies made from them, not the templates.
    GameObject* makeTemplate(const char* name) {
        auto up = std::make_unique<GameObject>(name);
        GameObject* t = up.get();
        engine.adoptTemplate(std::move(up));
        return t;
    }
    int clones() const { return static_cast<int>(engine.findObjectsOfType<AI>().size()); }

    DefenseKurboManag* manager = nullptr;
    GameObject *warning = nullptr, *start = nullptr, *leave = nullptr, *rig = nullptr, *point = nullptr;
    GameObject* cloneTemplate = nullptr;
    CanvasGroup* screens = nullptr;
};

TEST_F(InterludeTest, AttackTableByIndex) {
    struct Case {
        int day;
        bool row;
        int kills;
        Vec2 napad;
    };
    // Indexes of 0 and below have no row, which leaves the scene's values in force. Days 4 and 5
    // share their numbers, and 99 gets the same row as 6, so the table does not run out on late
    // days.
    for (Case c : {Case{-2, false, 0, {}}, Case{0, false, 0, {}}, Case{1, true, 7, {90, 180}},
                   Case{2, true, 9, {80, 150}}, Case{3, true, 12, {60, 130}}, Case{4, true, 15, {50, 130}},
                   Case{5, true, 15, {50, 130}}, Case{6, true, 20, {50, 130}}, Case{99, true, 20, {50, 130}}}) {
        DefenseKurboManag::Row r{};
        ASSERT_EQ(DefenseKurboManag::rowFor(c.day, r), c.row) << c.day;
        if (!c.row) continue;
        EXPECT_EQ(r.targetKills, c.kills) << c.day;
        EXPECT_EQ(r.napad.x, c.napad.x) << c.day;
        EXPECT_EQ(r.napad.y, c.napad.y) << c.day;
    }
}

TEST_F(InterludeTest, UnpressedStartKillsOnceAfterTheWaitingTime) {
    run(1.9);
    EXPECT_FALSE(warning->activeSelf());
    run(0.2);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_TRUE(start->activeSelf());
    EXPECT_EQ(manager->day, 0);
    EXPECT_EQ(manager->targetKills, 2);  // the scene's
    // The warning came at 2 s and the wait is 3 s, so the death is due at 5 s: this run ends at
    // 4.9 s and the next at 5.2 s.
    run(2.8);
    EXPECT_FALSE(death->lose);
    run(0.3);
    EXPECT_TRUE(death->lose);
    EXPECT_FALSE(screamer->activeSelf());  // no killer flag: no screamer
    manager->startShoot();  // too late: the death stands
    // Long enough for another 2 s delay and 3 s wait, so a second attack after the death would
    // show up as a count of 2.
    run(5);
    EXPECT_EQ(prefs.getInt("deathCount"), 1);
}

TEST_F(InterludeTest, PressedStartShowsTheRigReleasesClonesAndTheTargetShowsTheExit) {
    run(2.1);
    manager->startShoot();
    manager->startShoot();  // a second press makes no second spawner
    EXPECT_TRUE(manager->scream2);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(rig->transform().position(), (Vec3{10, 0, 5}));
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FALSE(start->activeSelf());
    EXPECT_FALSE(roomCanvas->activeSelf());  // the feeds were closed: the room view goes
    EXPECT_FALSE(roomCameraObject->activeSelf());
    // The screens are hidden through their group, not switched off. Alpha alone would leave them
    // invisible but still catching taps, hence the raycast check.
    EXPECT_EQ(screens->alpha, 0.0f);
    EXPECT_FALSE(screens->blocksRaycasts);
    EXPECT_EQ(engine.findObjectsOfType<KurboKTSpawn2>().size(), 1u);
    run(0.55);
    EXPECT_EQ(clones(), 1);
    // By 2.55 s after the press a clone every 0.5 s would make five. The release stops at
    // targetKills, so two are out.
    run(2);
    EXPECT_EQ(clones(), 2);  // exactly the target
    run(3.5);  // the waiting time passed long ago: a pressed start does not kill
    EXPECT_FALSE(death->lose);
    // Called directly in place of shots, to test the counting without clones being hit.
    manager->killplus();
    EXPECT_FALSE(leave->activeSelf());
    manager->killplus();
    EXPECT_TRUE(leave->activeSelf());
    manager->killplus();  // past the target: it counts on, the exit stays
    EXPECT_EQ(manager->kills, 3);
    manager->exitShoot();
    EXPECT_FALSE(manager->scream2);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(roomCanvas->activeSelf());
    EXPECT_TRUE(roomCameraObject->activeSelf());
    EXPECT_FALSE(gameCanvas->activeSelf());
    EXPECT_EQ(screens->alpha, 1.0f);
    EXPECT_FALSE(leave->activeSelf());
    manager->exitShoot();  // no fight: nothing, and no destroyed spawner is touched
    run(0.1);
    EXPECT_TRUE(engine.findObjectsOfType<KurboKTSpawn2>().empty());
    // Leaving the fight starts a new 2 s delay, so the warning is back by 2.2 s after the exit.
    run(2.1);  // the next attack
    EXPECT_TRUE(warning->activeSelf());
}

TEST_F(InterludeTest, AFightFromTheFeedsGivesTheFeedsBack) {
    run(0.1);
    tv->Open();
    run(1.3);
    ASSERT_TRUE(tv->cctvopen);
    // Remembered now, because the fight turns the feeds off and the exit must bring back this same
    // one, not a default.
    int feed = enabledFeed();
    ASSERT_GE(feed, 0);
    // Brings the time to 2.2 s, just past the attack at 2 s, so the start button can be pressed
    // while the feeds are open.
    run(0.8);
    manager->startShoot();
    EXPECT_EQ(enabledFeed(), -1);
    EXPECT_FALSE(gameCanvas->activeSelf());
    EXPECT_TRUE(roomCameraObject->activeSelf());  // not the room's: it was not shown
    manager->exitShoot();
    EXPECT_EQ(enabledFeed(), feed);
    EXPECT_TRUE(gameCanvas->activeSelf());
    EXPECT_FALSE(roomCanvas->activeSelf());
}

TEST_F(InterludeTest, NoStartPointsLeaveTheRigWhereItIs) {
    // With no points there is nothing to pick from: the rig must still be shown, at the position
    // it already had.
    manager->startPosition.clear();
    rig->transform().setPosition({1, 2, 3});
    run(2.1);
    manager->startShoot();
    EXPECT_EQ(rig->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(rig->activeSelf());
}

TEST_F(InterludeTest, AShotCloneCountsOnceAndTheTouchOfOneKills) {
    run(2.1);
    manager->startShoot();
    run(0.55);
    auto found = engine.findObjectsOfType<AI>();
    ASSERT_EQ(found.size(), 1u);
    AI* ai = found[0];
    EXPECT_EQ(ai->player1.get(), rig);
    GameObject* bullet = make("Bullet");
    bullet->setTag("Bullet");
    auto* hit = bullet->addComponent<BoxCollider>();
    // The trigger is called by hand, so the hit does not depend on physics steps or on the
    // bullet's flight.
    ai->onTriggerEnter(*hit);
    ai->onTriggerEnter(*hit);  // a second projectile while dying is not counted
    EXPECT_TRUE(ai->death);
    EXPECT_EQ(manager->kills, 1);
    auto* body = rig->addComponent<BoxCollider>();
    ai->onTriggerEnter(*body);  // a dead clone ignores the player
    EXPECT_FALSE(death->lose);
    run(0.5);  // the second clone
    auto both = engine.findObjectsOfType<AI>();
    ASSERT_EQ(both.size(), 2u);
    // The order of the search result is not relied on: the living clone is whichever one was not
    // shot.
    AI* living = both[0] == ai ? both[1] : both[0];
    // The hit came 0.55 s after the press and this run ends at 5.65 s, just past the removal at
    // 5.55 s. From here on ai points to a removed object and must not be used.
    run(4.6);  // the shot one is removed 5 s after the hit
    EXPECT_EQ(engine.findObjectsOfType<AI>().size(), 1u);
    living->onTriggerEnter(*body);
    EXPECT_TRUE(death->lose);
}

TEST_F(InterludeTest, PrePlacedClonesShowOneByOneAndAnEmptyListShowsNone) {
    GameObject* o = make("Preplaced");
    // Kept inactive while its list is filled, so the spawner starts with both clones in place.
    o->setActive(false);
    auto* s = o->addComponent<KurboKTspawner>();
    s->timer = 1;
    std::vector<GameObject*> list;
    for (int i = 0; i < 2; ++i) {
        GameObject* k = make("Kurbo");
        k->setActive(false);
        list.push_back(k);
        s->kurbos.push_back(k);
    }
    o->setActive(true);
    GameObject* e = make("Empty");
    // A spawner with an empty list runs alongside for the whole test and has to get through its
    // timer without an entry to show.
    e->addComponent<KurboKTspawner>();
    run(1.1);
    EXPECT_TRUE(list[0]->activeSelf());
    EXPECT_FALSE(list[1]->activeSelf());
    run(1);
    EXPECT_TRUE(list[1]->activeSelf());
    // Three more periods after the last clone: the index must stop at 2, the size of the list,
    // since a further release would read past its end.
    run(3);
    EXPECT_EQ(s->x, 2);
}

}  // namespace
}  // namespace hn::test
