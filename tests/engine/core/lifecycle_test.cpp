#include <gtest/gtest.h>

#include "engine/scene/reflect.h"
#include "test_util.h"

using namespace hn;
using namespace hn::test;

namespace {

struct Lifecycle : ::testing::Test {
    Engine engine;
    void SetUp() override { calls().clear(); }
    Probe* probe(GameObject* o, std::string id) {
        return o->addComponent<Probe>(std::move(id));
    }
};

TEST_F(Lifecycle, RuntimeObjectRunsHooksInOrderAcrossFrames) {
    GameObject* o = engine.createObject("a");
    probe(o, "a");
    EXPECT_EQ(joined(), "a.awake a.enable");
    engine.frame(0.1);
    EXPECT_EQ(joined(), "a.awake a.enable a.start a.update a.late");
    calls().clear();
    engine.destroy(o);
    EXPECT_EQ(joined(), "");  // deferred
    engine.frame(0.1);
    EXPECT_EQ(joined(), "a.update a.late a.disable a.destroy");
}

// A live object handed to the templates leaves the scene through its hooks (modules hold nothing of it) and
// steps no more.
TEST_F(Lifecycle, ALiveObjectReleasedToTheTemplatesLeavesTheScene) {
    GameObject* t = engine.createObject("t");
    probe(t, "t");
    probe(engine.createObject("child", &t->transform()), "c");
    engine.frame(0.1);
    calls().clear();
    engine.releaseToTemplates(t);
    EXPECT_EQ(joined(), "t.disable t.destroy c.disable c.destroy");
    calls().clear();
    engine.frame(0.1);
    EXPECT_EQ(joined(), "");
}

// A component made during a frame starts at the beginning of the next one.
class Spawner : public Component {
public:
    bool spawned = false;
    void update() override {
        if (spawned) return;
        spawned = true;
        createObject("child")->addComponent<Probe>("c");
    }
};

TEST_F(Lifecycle, InstantiateDuringFrameStartsNextFrame) {
    engine.createObject("s")->addComponent<Spawner>();
    engine.frame(0.1);
    EXPECT_EQ(joined(), "c.awake c.enable");
    calls().clear();
    engine.frame(0.1);
    EXPECT_EQ(joined(), "c.start c.update c.late");
}

TEST_F(Lifecycle, ParentActivationPropagates) {
    GameObject* parent = engine.createObject("parent");
    GameObject* child = engine.createObject("child", &parent->transform());
    child->setActive(false);
    probe(child, "c");
    EXPECT_EQ(joined(), "");  // inactive: not created yet
    child->setActive(true);
    EXPECT_EQ(joined(), "c.awake c.enable");
    calls().clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(joined(), "c.disable");
    calls().clear();
    parent->setActive(true);
    EXPECT_EQ(joined(), "c.enable");  // created only once
}

TEST_F(Lifecycle, DisabledComponentIsNotSteppedAndStartsOnlyWhenEnabled) {
    GameObject* o = engine.createObject("o");
    Probe* p = probe(o, "p");
    p->setEnabled(false);
    calls().clear();
    engine.frame(0.1);
    EXPECT_EQ(joined(), "");
    p->setEnabled(true);
    engine.frame(0.1);
    EXPECT_EQ(joined(), "p.enable p.start p.update p.late");
}

// A start that switches a component of the same batch off and on again must not queue it twice: it starts
// once, in its batch, and destroying it before the next frame leaves nothing behind to start.
class Toggler : public Component {
public:
    Ref<Probe> target;
    void start() override {
        target->setEnabled(false);
        target->setEnabled(true);
    }
    void update() override {
        if (target) destroy(&target->gameObject());
    }
};

TEST_F(Lifecycle, AComponentSwitchedOffAndOnByAnEarlierStartStartsOnceInItsBatch) {
    GameObject* o = engine.createObject("o");
    auto* t = o->addComponent<Toggler>();
    t->target = probe(engine.createObject("v"), "v");
    calls().clear();
    engine.frame(0.1);  // the toggler's update destroys the victim at the frame's end
    EXPECT_EQ(joined(), "v.disable v.enable v.start v.update v.late v.disable v.destroy");
    calls().clear();
    engine.frame(0.1);  // a second queue entry would name the freed component here
    EXPECT_EQ(joined(), "");
}

class SelfDestroyer : public Component {
public:
    void update() override {
        calls().push_back("d.update");
        destroy(&gameObject());
    }
    void onDestroy() override { calls().push_back("d.destroy"); }
};

TEST_F(Lifecycle, DestroyInsideUpdateHappensAtFrameEndAndRefsGoNull) {
    GameObject* o = engine.createObject("o");
    auto* d = o->addComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref = d;
    Ref<GameObject> oref = o;
    engine.frame(0.1);
    EXPECT_EQ(joined(), "d.update d.destroy");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(oref);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    GameObject* o = engine.createObject("o");
    Ref<GameObject> r = o;
    engine.destroy(o, 0.5f);
    engine.frame(0.2);
    engine.frame(0.2);
    EXPECT_TRUE(r);
    engine.time().timeScale = 0;
    engine.frame(0.2);
    EXPECT_TRUE(r);
    engine.time().timeScale = 1;
    engine.frame(0.1);
    EXPECT_FALSE(r);
}

// Execution order: lower first, then creation order.
class Early : public Component {
public:
    void update() override { calls().push_back("early"); }
    static void reflect(Reflect<Early>& r) { r.order(-100); }
};
class Late : public Component {
public:
    void update() override { calls().push_back("late"); }
};

TEST_F(Lifecycle, ExecutionOrderBeatsCreationOrder) {
    Reflection::add<Early>("Early");
    engine.createObject("l")->addComponent<Late>();
    engine.createObject("e")->addComponent<Early>();
    engine.frame(0.1);
    EXPECT_EQ(joined(), "early late");
}

struct Manager : Component {
    static inline Ref<Manager> instance;
    void awake() override { instance = self<Manager>(); }
};

TEST_F(Lifecycle, InstanceHandleLastCreatedWinsAndNullsAfterDestroy) {
    GameObject* a = engine.createObject("a");
    a->addComponent<Manager>();
    GameObject* b = engine.createObject("b");
    Manager* mb = b->addComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), mb);
    engine.destroy(b);
    engine.frame(0.1);
    EXPECT_FALSE(Manager::instance);
}

TEST_F(Lifecycle, FindByTagAndTypeSkipInactive) {
    GameObject* a = engine.createObject("a");
    a->setTag("Player1");
    GameObject* b = engine.createObject("b");
    b->setTag("Player1");
    b->addComponent<Late>();
    b->setActive(false);
    EXPECT_EQ(engine.findWithTag("Player1"), a);
    EXPECT_EQ(engine.findGameObjectsWithTag("Player1").size(), 1u);
    EXPECT_EQ(engine.findObjectOfType<Late>(), nullptr);
    EXPECT_NE(engine.findObjectOfType<Late>(true), nullptr);
}

TEST_F(Lifecycle, TimeScaleZeroHoldsPhysicsStepsButNotFrames) {
    struct Fixed : Component {
        int fixed = 0, frames = 0;
        void fixedUpdate() override { ++fixed; }
        void update() override { ++frames; }
    };
    auto* f = engine.createObject("f")->addComponent<Fixed>();
    engine.frame(0.1);  // start happens in this frame's step 4, after physics
    engine.frame(0.1);
    EXPECT_EQ(f->fixed, 5);
    engine.time().timeScale = 0;
    engine.frame(0.1);
    EXPECT_EQ(f->fixed, 5);
    EXPECT_EQ(f->frames, 3);
    engine.frame(10.0);  // capped at 1/3 s
    EXPECT_NEAR(engine.time().unscaledTime, 0.3 + 1.0 / 3.0, 1e-6);
}

}  // namespace

namespace {

// Loops a short wait; counts its steps and whether it was destroyed.
class Looper : public Component {
public:
    static inline int destroyed = 0;
    int steps = 0;
    Routine Loop() {
        while (true) {
            ++steps;
            co_await WaitForSeconds(0.05);
        }
    }
    void start() override { startRoutine(Loop()); }
    void onDestroy() override { ++destroyed; }
};

// Destroys another component's object the moment it starts.
class Killer : public Component {
public:
    GameObject* victim = nullptr;
    void start() override { Engine::current()->destroyImmediate(victim); }
};

}  // namespace

TEST_F(Lifecycle, TearingDownManyObjectsWithRoutinesKeepsTheRestInOrder) {
    Looper::destroyed = 0;
    std::vector<GameObject*> all;
    for (int i = 0; i < 3000; ++i) {
        GameObject* o = engine.createObject("o" + std::to_string(i));
        o->addComponent<Looper>();
        if (i % 3 == 0) engine.createObject("child", &o->transform())->addComponent<Looper>();
        all.push_back(o);
    }
    engine.runFor(0.2, 0.1);
    EXPECT_EQ(engine.routineCount(), 4000u);
    // Every other root goes in one frame; the survivors keep their routines and their order.
    for (size_t i = 0; i < all.size(); i += 2) engine.destroy(all[i]);
    engine.frame(0.1);
    EXPECT_EQ(Looper::destroyed, 1500 + 500);
    EXPECT_EQ(engine.routineCount(), 2000u);
    ASSERT_EQ(engine.roots().size(), 1500u);
    for (size_t i = 0; i < engine.roots().size(); ++i)
        ASSERT_EQ(engine.roots()[i]->name(), "o" + std::to_string(2 * i + 1));
    EXPECT_EQ(engine.find("o2999"), all[2999]);
    EXPECT_EQ(engine.find("o2998"), nullptr);
    int before = all[1]->getComponent<Looper>()->steps;
    engine.runFor(0.2, 0.1);
    EXPECT_GT(all[1]->getComponent<Looper>()->steps, before);

    // Objects destroyed before they ever started: in the queue, and in the batch being started.
    GameObject* queued = engine.createObject("queued");
    auto* q = queued->addComponent<Probe>("q");
    engine.destroyImmediate(queued);
    auto* killer = engine.createObject("killer")->addComponent<Killer>();
    GameObject* victim = engine.createObject("victim");
    Ref<Probe> v = victim->addComponent<Probe>("v");
    killer->victim = victim;
    calls().clear();
    engine.frame(0.1);
    (void)q;
    EXPECT_EQ(joined().find(".start"), std::string::npos) << joined();
    EXPECT_FALSE(v);
}

TEST_F(Lifecycle, RemovingManyChildrenOfOneParentKeepsTheRestInOrder) {
    Looper::destroyed = 0;
    GameObject* parent = engine.createObject("parent");
    GameObject* elsewhere = engine.createObject("elsewhere");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 3000; ++i) {
        kids.push_back(engine.createObject("k" + std::to_string(i), &parent->transform()));
        kids.back()->addComponent<Looper>();
    }
    engine.frame(0.1);
    // Two of every three leave in one frame: one destroyed, one moved to another parent.
    for (size_t i = 0; i < kids.size(); i += 3) engine.destroy(kids[i]);
    for (size_t i = 1; i < kids.size(); i += 3) kids[i]->transform().setParent(&elsewhere->transform());
    engine.frame(0.1);
    EXPECT_EQ(Looper::destroyed, 1000);
    Transform& p = parent->transform();
    ASSERT_EQ(p.childCount(), 1000);
    for (int i = 0; i < p.childCount(); ++i) {
        ASSERT_EQ(p.getChild(i)->gameObject().name(), "k" + std::to_string(3 * i + 2));
        ASSERT_EQ(p.getChild(i)->siblingIndex(), i);
    }
    ASSERT_EQ(elsewhere->transform().childCount(), 1000);
    EXPECT_EQ(elsewhere->transform().getChild(999)->gameObject().name(), "k2998");
    EXPECT_EQ(p.find("k5"), &kids[5]->transform());
    EXPECT_EQ(p.find("k3"), nullptr);

    // Moving one within the list after holes were left, then removing the rest with the parent.
    kids[5]->transform().setParent(nullptr);
    kids[8]->transform().setSiblingIndex(0);
    EXPECT_EQ(p.getChild(0), &kids[8]->transform());
    EXPECT_EQ(p.getChild(1), &kids[2]->transform());
    EXPECT_EQ(kids[11]->transform().siblingIndex(), 2);
    engine.destroy(parent);
    engine.frame(0.1);
    EXPECT_EQ(Looper::destroyed, 1000 + 999);
    EXPECT_EQ(engine.roots().size(), 2u);  // "elsewhere" and k5
}
