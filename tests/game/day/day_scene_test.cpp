// The shipped school day (scene 1): the stage each start opens, the mobs and the zones that hold them, and
// the way a caught player takes through the test panel.

#include <cmath>

#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/canvas_group.h"
#include "game/day/game_manager.h"
#include "game/day/kontrolnaya.h"
#include "game/day/school_mobs.h"
#include "game/player/camera_look.h"
#include "game/player/doors.h"
#include "game/player/hp_druzhok.h"
#include "game/player/interaction.h"
#include "tests/game/day/day_fixture.h"

namespace hn::test {
namespace {

class DaySceneTest : public DayTest {
protected:
    void start(int lvl, int customDay) {
        if (lvl >= 0) prefs.setInt("lvl", lvl);
        if (customDay >= 0) prefs.setInt("customDay", customDay);
        loadScene(1);
        run(0.2);
    }
    bool on(const char* path) {
        GameObject* o = engine.find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(DaySceneTest, EachStartOpensItsStageWithItsPlayer) {
    struct Case {
        int lvl, customDay;
        bool checkpointStage;
    } cases[] = {{-1, -1, false}, {1, -1, true}, {1, 1, false}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("lvl " + std::to_string(c.lvl) + " customDay " + std::to_string(c.customDay));
        prefs.deleteAll();
        start(c.lvl, c.customDay);
        EXPECT_EQ(on("Stage0"), !c.checkpointStage);
        EXPECT_EQ(on("Stage1"), c.checkpointStage);
        EXPECT_EQ(engine.findGameObjectsWithTag("Player1").size(), 1u);
        GameObject* body = engine.findWithTag("Player1");
        ASSERT_NE(body, nullptr);
        // The first objective of the stage is on screen.
        EXPECT_TRUE(on(c.checkpointStage ? "Stage1/Objectives/Objective2" : "Stage0/Objectives/Objective1"));
        for (AI_UCH* mob : engine.findObjectsOfType<AI_UCH>()) {
            EXPECT_EQ(mob->player1.get(), body);
            EXPECT_GE(mob->waypoints.size(), 2u);
        }
    }
}

TEST_F(DaySceneTest, EveryMobIsASchoolMobInsideTheSchoolWithWaypointsOnBothFloors) {
    start(-1, -1);
    std::vector<GameObject*> mobs = engine.findGameObjectsWithTag("mob");
    ASSERT_GE(mobs.size(), 3u);
    int teachers = 0;
    for (GameObject* m : mobs) {
        ASSERT_TRUE(m->getComponent<TypeMob>()) << m->name();
        ASSERT_TRUE(m->getComponent<AI_UCH>()) << m->name();
        teachers += m->getComponent<TypeMob>()->uchilka;
    }
    EXPECT_EQ(teachers, 1);
    run(0.5);
    for (GameObject* m : mobs) EXPECT_TRUE(m->getComponent<AI_UCH>()->staySchool) << m->name();
    bool low = false, high = false;
    for (GameObject* w : engine.findGameObjectsWithTag("wayp")) {
        low = low || w->transform().position().y < 1;
        high = high || w->transform().position().y > 4;
    }
    EXPECT_TRUE(low && high);
    HPDruzhok* hp = HPDruzhok::instance.get();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->auich->getComponent<TypeMob>()->uchilka, true);
}

TEST_F(DaySceneTest, ACatchFreezesThePlayerAndShowsTheTestUntilItsEnd) {
    start(-1, -1);
    HPDruzhok* hp = HPDruzhok::instance.get();
    ASSERT_NE(hp, nullptr);
    hp->primery();
    run(0.1);
    Kontrolnaya* k = Kontrolnaya::instance.get();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->state(), Kontrolnaya::State::Running);
    EXPECT_TRUE(on("TestPanel"));
    EXPECT_EQ(k->canvgr->alpha, 1.0f);
    EXPECT_FALSE(engine.findWithTag("Player1")->getComponent<CharacterController>()->enabled());
    EXPECT_TRUE(hp->auich->getComponent<AI_UCH>()->stop);
    for (int i = 0; i < 3; ++i) {
        int right = k->slotValues()[0] == k->result ? 0 : 1;
        k->otvet(right);
    }
    run(1.1);
    EXPECT_FALSE(on("TestPanel"));
    EXPECT_TRUE(engine.findWithTag("Player1")->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(hp->auich->getComponent<AI_UCH>()->stop);
}

// The double doors on the mobs' patrols (classrooms 1A and 2A, the back stairwell on both floors): a mob
// sent to a point behind the closed doors walks up to them, opens both leaves and walks through, and opens
// them again on its way back after the player closed them. The player meets a closed leaf as a door.
TEST_F(DaySceneTest, AMobOpensClosedDoorsOnItsWayThroughAndBack) {
    struct Case {
        const char* doors;
        Vec3 centre, inward;  // the doorway's middle, and the way through it towards `behind`
        Vec3 from, behind, back;
    } cases[] = {
        {"1A", {-1.96f, 0, 7.5f}, {-1, 0, 0}, {0, 0, 10.5f}, {-9, 0, 7.5f}, {0, 0, 18}},
        {"2A", {-1.96f, 5.2f, 7.5f}, {-1, 0, 0}, {0, 5.2f, 10.5f}, {-9, 5.2f, 7.5f}, {0, 5.2f, 18}},
        {"Stairs1", {0.9f, 0, 35.8f}, {0, 0, 1}, {0, 0, 30}, {0, 2.6f, 42.8f}, {0, 0, 18}},
        {"Stairs2", {-0.9f, 5.2f, 35.8f}, {0, 0, 1}, {0, 5.2f, 30}, {0, 2.6f, 42.8f}, {0, 5.2f, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doors);
        prefs.deleteAll();
        start(-1, -1);
        // Only the teacher walks: nobody else opens the doors meanwhile.
        GameObject* teacher = engine.find("Teacher");
        ASSERT_NE(teacher, nullptr);
        for (GameObject* m : engine.findGameObjectsWithTag("mob"))
            if (m != teacher) m->setActive(false);
        auto waypointAt = [&](Vec3 p) -> GameObject* {
            for (GameObject* w : engine.findGameObjectsWithTag("wayp"))
                if ((w->transform().position() - p).length() < 0.1f) return w;
            return nullptr;
        };
        GameObject* behind = waypointAt(c.behind);
        GameObject* back = waypointAt(c.back);
        ASSERT_TRUE(behind && back);
        auto leaf = [&](const char* side) -> Door* {
            std::string door = std::string("Door") + c.doors + side;
            GameObject* o = engine.find(std::string("Doors") + c.doors + "/" + door + "Frame/" + door);
            return o ? o->getComponent<Door>() : nullptr;
        };
        Door* left = leaf("L");
        Door* right = leaf("R");
        ASSERT_TRUE(left && right);
        EXPECT_FALSE(left->openBool || right->openBool);
        auto through = [&](GameObject* o) { return dot(o->transform().position() - c.centre, c.inward); };

        // A closed leaf stops the player, and E on it opens it: a kinematic body is still a door to them.
        GameObject* body = engine.findWithTag("Player1");
        ASSERT_NE(body, nullptr);
        teacher->setActive(false);  // it starts on floor 2, near enough to catch the player at 2A
        body->transform().setPosition(right->transform().transformPoint({0.5f, 0.02f, 0}) - c.inward * 1.2f);
        body->transform().setRotation(Quat::euler({0, std::atan2(c.inward.x, c.inward.z) * 57.2958f, 0}));
        CameraLook::instance->m_VerticalRot = 0;
        run(0.2);
        engine.input().injectKey(Key::W, true);
        run(1.5);
        engine.input().injectKey(Key::W, false);
        EXPECT_LT(through(body), 0.0f);
        EXPECT_EQ(InteractionRay::instance->lastInteractive.get(), right);
        engine.input().injectKey(Key::E, true);
        run(0.1);
        engine.input().injectKey(Key::E, false);
        EXPECT_TRUE(right->openBool);
        right->Interact();
        body->transform().setPosition({0, 0.02f, -6});  // back in the hall, out of the mob's way
        run(0.6);
        teacher->setActive(true);

        auto* mob = teacher->getComponent<AI_UCH>();
        ASSERT_TRUE(teacher->getComponent<NavMeshAgent>()->warp(c.from));
        mob->waypoints = {behind};
        mob->indexWayp = 0;
        run(6);
        EXPECT_TRUE(left->openBool && right->openBool);
        EXPECT_GT(through(teacher), 2.0f);

        // The player's use still toggles each leaf; a mob away from the zones leaves them shut.
        left->Interact();
        right->Interact();
        run(1);
        EXPECT_FALSE(left->openBool || right->openBool);
        mob->waypoints = {back};
        run(6);
        EXPECT_TRUE(left->openBool && right->openBool);
        EXPECT_LT(through(teacher), -0.8f);
    }
}

}  // namespace
}  // namespace hn::test
