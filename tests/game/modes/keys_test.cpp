// Key hunts: the three spawners and their point lists, the count and its finish, the pick-up.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/modes/keys.h"
#include "tests/game/modes/modes_rig.h"

namespace hn::test {
namespace {

// Plays key hunts in small scenes built in code: a spawner copies a key template onto tagged
// points, a picked-up key reports to the KeyManager, and the manager switches the finish object on
// at its target. Points and template must be in place before the first frame runs, because the
// spawners gather and place early on. Results are read from the live objects, so the template must
// not count as a key.
class KeysTest : public ModesTest {
protected:
    /// A key template: a KeyInteract on an object that lives only as a template.
    GameObject* keyTemplate() {
        GameObject* k = make("Key");
        k->setTag("Interactive");
        k->addComponent<KeyInteract>();
        // Takes the object out of the live scene, so that keyCount() sees spawned copies alone; a
        // test below expects 0 while the template already exists.
        engine.releaseToTemplates(k);
        return k;
    }
    GameObject* point(const char* tag, float x) {
        GameObject* p = make("Point");
        p->setTag(tag);
        p->transform().setPosition({x, 1.5f, 0});
        return p;
    }
    /// Keys in the scene, by their x position.
    std::map<float, int> keysByX() {
        // Exact float keys are sound here because the points stand at whole numbers and a key
        // takes its x from its point unchanged.
        std::map<float, int> out;
        for (KeyInteract* k : engine.findObjectsOfType<KeyInteract>()) ++out[k->transform().position().x];
        return out;
    }
    int keyCount() { return static_cast<int>(engine.findObjectsOfType<KeyInteract>().size()); }
};

TEST_F(KeysTest, SpawnerKeyDrawsTenFromItsPointsAndRemovesTheDrawnOnesAfterTheLoop) {
    GameObject* a = point("spawnPoint", 0);
    GameObject* b = point("spawnPoint", 10);
    GameObject* c = point("spawnPoint", 20);
    // A Ref reads null once its object is destroyed, whereas the raw pointers would dangle.
    Ref<GameObject> ra(a), rb(b), rc(c);
    auto* s = make("Spawner")->addComponent<SpawnerKey>();
    s->key = keyTemplate();
    // Each number is an index into the list of three points: six zeros put six keys on a, four
    // ones put four on b. The list has to stay whole during the loop; if a were removed on its
    // first draw, index 1 would mean c.
    Random::queueInts({0, 1, 0, 0, 1, 1, 0, 1, 0, 0});  // point c is never drawn
    run(0.15);
    EXPECT_EQ(keyCount(), 0) << "the keys come 0.2 s after start";
    run(0.1);
    EXPECT_EQ(keyCount(), 10);
    EXPECT_EQ((keysByX()), (std::map<float, int>{{0.f, 6}, {10.f, 4}})) << "a point drawn again holds more keys";
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_EQ(rb.get(), nullptr);
    EXPECT_NE(rc.get(), nullptr) << "a point never drawn stays";
}

TEST_F(KeysTest, NightSpawnerPlacesItsCountPerTag) {
    const char* tags[] = {"spawnPoint", "keyspawn1", "keyspawn2", "keyspawn3", "keyspawn4"};
    // One point per tag, ten units apart, so the x of a key tells which tag placed it: 10 + 4 + 1
    // + 4 + 5 = 24 keys. Several keys share a point, as a drawn point stays available.
    for (int i = 0; i < 5; ++i) point(tags[i], static_cast<float>(i * 10));
    auto* s = make("Spawner")->addComponent<KeySpawnNight>();
    s->key = keyTemplate();
    run(0.05);
    EXPECT_EQ((keysByX()), (std::map<float, int>{{0.f, 10}, {10.f, 4}, {20.f, 1}, {30.f, 4}, {40.f, 5}}));
    EXPECT_EQ(s->spawnPointStreet.size(), 1u);
}

TEST_F(KeysTest, EmptyPointListsPlaceNothing) {
    // The only point carries the tag SpawnKeyStreet looks for, so the ten keys counted below are
    // all its own. An empty list must be skipped, since there is no index to draw from it.
    point("spawnKeys", 5);
    auto* s = make("Spawner")->addComponent<SpawnKeyStreet>();
    s->key = keyTemplate();
    GameObject* pie = make("Pie");
    pie->setTag("pirog");
    engine.releaseToTemplates(pie);
    s->pirog = pie;
    auto* night = make("Night")->addComponent<KeySpawnNight>();  // four of its five tags have no point
    night->key = s->key;
    run(0.05);
    EXPECT_EQ(keyCount(), 10) << "the street's keys; the night spawner has no point of its tags";
    EXPECT_TRUE(engine.findGameObjectsWithTag("pirog").empty()) << "no \"waypStreet\" point, no pie";
}

TEST_F(KeysTest, CountFinishesOnTheTargetAndCountsOnWithoutEffect) {
    auto* m = make("Keys")->addComponent<KeyManager>();
    m->targKey = 3;
    Text* curr = label("Curr");
    Text* targ = label("Targ");
    m->txtCurr = curr;
    m->txtTarg = targ;
    GameObject* finish = hidden("Finish");
    m->finishObj = finish;
    run(0.02);
    EXPECT_EQ(targ->text, "3");
    m->getKey();
    m->getKey();
    EXPECT_FALSE(finish->activeSelf());
    m->getKey();
    EXPECT_TRUE(finish->activeSelf());
    // Hidden by hand so that a second activation would show: the count goes to 4 while the target
    // is 3.
    finish->setActive(false);
    m->getKey();
    EXPECT_EQ(curr->text, "4");
    EXPECT_FALSE(finish->activeSelf()) << "the test is for equality";
}

TEST_F(KeysTest, TwoKeysOnOnePointAreTwoPickUps) {
    auto* m = make("Keys")->addComponent<KeyManager>();
    m->targKey = 2;
    GameObject* finish = hidden("Finish");
    m->finishObj = finish;
    point("spawnPoint", 0);
    auto* s = make("Spawner")->addComponent<KeySpawnNight>();
    s->key = keyTemplate();
    run(0.05);
    // The pointers are collected before either pick-up. All ten keys lie at the same spot, so
    // counting has to go by object and not by place.
    auto keys = engine.findObjectsOfType<KeyInteract>();
    ASSERT_EQ(keys.size(), 10u);
    keys[0]->Interact();
    keys[1]->Interact();
    run(0.02);
    EXPECT_EQ(m->currKey, 2);
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_EQ(keyCount(), 8) << "each pick-up destroys its own key";
}

// No KeyManager exists here, so Interact() has to cope with a missing counter and still remove the
// key: 10 - 1 = 9.
TEST_F(KeysTest, PickUpWithoutACounterStillTakesTheKey) {
    point("spawnPoint", 0);
    auto* s = make("Spawner")->addComponent<KeySpawnNight>();
    s->key = keyTemplate();
    run(0.05);
    engine.findObjectsOfType<KeyInteract>()[0]->Interact();
    run(0.02);
    EXPECT_EQ(keyCount(), 9);
}

}  // namespace
}  // namespace hn::test
