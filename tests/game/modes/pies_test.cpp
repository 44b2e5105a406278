// Pie missions: carrying and throwing, delivery with keys, stunning a mob, the feeding and shooting bars,
// collecting and the hazard dropper.

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "game/modes/money_sbor.h"
#include "game/modes/pies.h"
#include "tests/game/modes/modes_rig.h"

namespace hn::test {
namespace {

// Drives the pie components by calling their trigger handlers directly with tagged colliders,
// while run() advances the engine for timers and end-of-frame destruction. Pies are built as
// templates and then instantiated, so searches see the instances and not the template. The derived
// fixtures add a delivery target with keys and a mob that can be stunned. The handlers find
// counters, hands and money by themselves, so a test creates those objects before it makes
// contact.
class PiesTest : public ModesTest {
protected:
    // The pie is assembled in the scene and then handed to the templates. From then on pies() and
    // liveCount() no longer see it, which is why a test can expect no pies at all before the first
    // throw.
    GameObject* pieTemplate() {
        GameObject* p = make("Pie");
        p->setTag("pirog");
        p->addComponent<Rigidbody>()->useGravity = false;
        p->addComponent<SphereCollider>();
        p->addComponent<PirogController>();
        engine.releaseToTemplates(p);
        return p;
    }
    // A pie is never given this hand, yet taking the pie back raises the hand's count, so the pie
    // looks the hand up itself. One hand per test keeps it clear which count must change.
    PirogDrop1* hand() {
        GameObject* o = make("Hand");
        auto* h = o->addComponent<PirogDrop1>();
        h->pirog = pieTemplate();
        h->spawnPoint = &make("ThrowPoint")->transform();
        h->SpeedAim = 100;
        h->dropButton = dropButton = hidden("DropButton");
        h->pirogMesh = inHand = hidden("InHand");
        return h;
    }
    std::vector<PirogController*> pies() { return engine.findObjectsOfType<PirogController>(); }
    // A destroyed object can still be found by tag until the frame ends. Skipping the pending ones
    // gives the true number at once, without an extra frame.
    int liveCount(const char* tag) {
        int n = 0;
        for (GameObject* o : engine.findGameObjectsWithTag(tag)) n += !o->destroyPending();
        return n;
    }
    GameObject* dropButton = nullptr;
    GameObject* inHand = nullptr;
};

// The checks bracket the end of the flight: a contact 0.05 s after the throw is refused, one at
// 0.15 s is accepted. Only fly decides this, since attack is still set when the pie is taken back.
TEST_F(PiesTest, AThrownPieIsTakenBackOnlyAfterItsFlight) {
    PirogDrop1* h = hand();
    h->collectPirog();
    EXPECT_EQ(h->count_Pirog, 1);
    EXPECT_TRUE(dropButton->activeSelf());
    EXPECT_TRUE(inHand->activeSelf());
    h->dropPirog();
    EXPECT_EQ(h->count_Pirog, 0);
    EXPECT_FALSE(dropButton->activeSelf());
    ASSERT_EQ(pies().size(), 1u);
    PirogController* pie = pies()[0];
    EXPECT_TRUE(pie->fly);
    EXPECT_TRUE(pie->attack);
    run(0.05);
    pie->onTriggerEnter(tagged("Player1"));
    EXPECT_EQ(h->count_Pirog, 0) << "still flying at 0.05 s";
    run(0.1);
    EXPECT_FALSE(pie->fly);
    EXPECT_TRUE(pie->attack) << "a thrown pie keeps attack for good";
    pie->onTriggerEnter(tagged("Player1"));
    EXPECT_EQ(h->count_Pirog, 1) << "taken back at 0.15 s";
    pie->onTriggerEnter(tagged("Player1"));
    // pies() does not filter out objects waiting for destruction, so a frame has to pass before
    // the list can be expected to be empty.
    run(0.02);
    EXPECT_EQ(h->count_Pirog, 1);
    EXPECT_TRUE(pies().empty());
}

// The hand holds one pie. With count_Pirog at 1, contact with a second pie must change neither the
// count nor the pie, and with the count at 0 a throw must create nothing.
TEST_F(PiesTest, AFullHandLeavesALyingPieAndAnEmptyHandThrowsNothing) {
    PirogDrop1* h = hand();
    h->dropPirog();
    EXPECT_TRUE(pies().empty());
    GameObject* lying = engine.instantiate(*h->pirog.get());
    h->collectPirog();
    lying->getComponent<PirogController>()->onTriggerEnter(tagged("Player1"));
    // A wrongly taken pie would vanish only at the end of a frame, so the frame must pass before
    // the count of 1 proves that the pie stayed.
    run(0.02);
    EXPECT_EQ(pies().size(), 1u);
    EXPECT_EQ(h->count_Pirog, 1);
}

// Three throws against a stock of two go 2, 1, 0 and stay at 0, so the third makes no pie and the
// count never turns negative.
TEST_F(PiesTest, StockThrowsUntilEmpty) {
    auto* d = make("Stock")->addComponent<PirogDrop>();
    d->count_Pirog = 2;
    d->pirog = pieTemplate();
    d->spawnPoint = &make("ThrowPoint")->transform();
    Text* shown = label("Stock");
    d->txtPirog = shown;
    // The first text appears once the component has had a frame. The later "0" is checked without
    // another frame, so dropPirog must refresh the text itself.
    run(0.02);
    EXPECT_EQ(shown->text, "2");
    d->dropPirog();
    d->dropPirog();
    d->dropPirog();
    EXPECT_EQ(shown->text, "0");
    EXPECT_EQ(pies().size(), 2u);
    EXPECT_FALSE(pies()[0]->attack) << "the stock's pies carry no flags";
}

// The mission has two halves, two pies for the target and one key for the key manager. Each half
// shows its own object, and the common finish object appears only when both are complete.
class DeliveryTest : public PiesTest {
protected:
    // Everything is wired before the short run at the end, so the components start with their
    // goals and references in place. Setting target or targKey after that frame would be too late
    // for anything read at the start.
    void SetUp() override {
        PiesTest::SetUp();
        money = make("Money")->addComponent<MoneySbor>();
        target = make("Target")->addComponent<TargetTrigger>();
        target->target = 2;
        target->finishPirog = piesDone = hidden("PiesDone");
        target->finish = finish = hidden("Finish");
        target->txtCurrUI = currUI = label("CurrUI");
        keys = make("Keys")->addComponent<KeyManager1>();
        keys->targKey = 1;
        keys->finishObj = keysDone = hidden("KeysDone");
        pie = pieTemplate();
        run(0.02);
    }
    // Each call uses a new instance, because the target counts a given pie only once.
    void deliver() {
        GameObject* p = engine.instantiate(*pie);
        target->onTriggerEnter(*p->getComponent<Collider>());
    }
    MoneySbor* money = nullptr;
    TargetTrigger* target = nullptr;
    KeyManager1* keys = nullptr;
    GameObject *piesDone = nullptr, *finish = nullptr, *keysDone = nullptr, *pie = nullptr;
    Text* currUI = nullptr;
};

// The last key completes the mission here, so the key side must check the pies as well. The third
// delivery goes past the goal of 2 and still counts: 3 pies at 2 each make 6, and the text shows
// 3.
TEST_F(DeliveryTest, PiesFirstThenKeys) {
    deliver();
    deliver();
    EXPECT_TRUE(piesDone->activeSelf());
    EXPECT_FALSE(finish->activeSelf());
    keys->getKey();
    EXPECT_TRUE(keysDone->activeSelf());
    EXPECT_TRUE(finish->activeSelf());
    deliver();
    EXPECT_EQ(money->money, 6) << "every pie pays 2, also past the target";
    EXPECT_EQ(prefs.getInt("money"), 6);
    EXPECT_EQ(currUI->text, "3");
}

// With the order reversed, the finish has to come from the pie side. One pie of two leaves it
// hidden although the key half is already done.
TEST_F(DeliveryTest, KeysFirstThenPies) {
    keys->getKey();
    EXPECT_FALSE(finish->activeSelf());
    deliver();
    EXPECT_FALSE(finish->activeSelf());
    deliver();
    EXPECT_TRUE(finish->activeSelf());
}

// Both contacts arrive in the same frame, before the pie is really gone. The target therefore has
// to recognise the pie object and not the collider, or the pie would count as 2 and pay 4.
TEST_F(DeliveryTest, APieCountsOnceWhateverTouchesItTwice) {
    GameObject* p = engine.instantiate(*pie);
    auto* second = p->addComponent<SphereCollider>();  // a pie with a solid and a trigger collider
    target->onTriggerEnter(*p->getComponent<Collider>());
    target->onTriggerEnter(*second);
    EXPECT_EQ(target->curr, 1);
    EXPECT_EQ(money->money, 2);
    run(0.02);
    EXPECT_EQ(liveCount("pirog"), 0);
}

// The trigger volume is a child of the mob, while the agent and the tag belong to the parent. A
// stun received by the child must switch off the parent's agent and clear the parent's tag, then
// restore both.
class StunTest : public PiesTest {
protected:
    void SetUp() override {
        PiesTest::SetUp();
        mob = make("Mob");
        mob->setTag("mob");
        agent = mob->addComponent<NavMeshAgent>();
        GameObject* volume = make("PieVolume", mob);
        stun = volume->addComponent<kormTrigger1>();
        stun->nav = agent;
        pie = pieTemplate();
    }
    // The instance does not come from a hand, so attack is set by hand to stand for thrown or not
    // thrown.
    Collider& thrown(bool attack = true) {
        GameObject* p = engine.instantiate(*pie);
        p->getComponent<PirogController>()->attack = attack;
        return *p->getComponent<Collider>();
    }
    GameObject* mob = nullptr;
    NavMeshAgent* agent = nullptr;
    kormTrigger1* stun = nullptr;
    GameObject* pie = nullptr;
};

// The first stun starts at 0 s and the second pie hits at 3 s. The mob is still stunned at 4.95 s
// and awake at 5.05 s, so the second pie neither restarts nor lengthens the wait.
TEST_F(StunTest, AThrownPieStunsForFiveSecondsAndASecondPieDoesNotExtendIt) {
    stun->onTriggerEnter(thrown(false));
    EXPECT_TRUE(agent->enabled()) << "a pie never thrown does not stun";
    stun->onTriggerEnter(thrown());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(mob->tag(), "Untagged");
    run(3);
    stun->onTriggerEnter(thrown());
    run(1.95);
    EXPECT_FALSE(agent->enabled());
    run(0.1);
    EXPECT_TRUE(agent->enabled()) << "awake 5 s after the first pie";
    EXPECT_EQ(mob->tag(), "mob");
    stun->onTriggerEnter(thrown());  // a new stun, at 5.05 s
    // This reaches 8.55 s, past the 8 s at which a timer started by the pie at 3 s would run out.
    // The new stun must last until about 10.05 s, so the last check is made at 10.15 s.
    run(3.5);
    EXPECT_FALSE(agent->enabled()) << "no earlier pie's timer cuts the new stun short";
    run(1.6);
    EXPECT_TRUE(agent->enabled());
}

// One pie takes the bar from 0.9 by 0.25 to 1.15, which must be held at exactly 1. Reaching the
// top shows the finish object and creates one figure from the template.
TEST_F(PiesTest, FeedingBarFillsToExactlyOneAndFinishes) {
    auto* feed = make("Feed")->addComponent<kormTrigger>();
    Image* bar = make("Bar")->addComponent<Image>();
    bar->setFillAmount(0.9f);
    feed->img = bar;
    feed->addDamage = 0.25f;
    feed->finishKT = hidden("Fed");
    GameObject* dead = make("FedFigure");
    dead->setTag("fed");
    engine.releaseToTemplates(dead);
    feed->deadPrefab = dead;
    feed->deadPoint = &make("DeadPoint")->transform();
    GameObject* pie = pieTemplate();
    feed->onTriggerEnter(*engine.instantiate(*pie)->getComponent<Collider>());
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(feed->finishKT.get()->activeSelf());
    EXPECT_EQ(liveCount("fed"), 1);
    feed->onTriggerEnter(tagged("Untagged"));
    EXPECT_EQ(liveCount("fed"), 1) << "only pies feed";
}

// The bar goes from 0.5 to 0.2 with the first bullet, and the second would take it to -0.1, which
// must be held at 0. The finish object appears only at that point.
TEST_F(PiesTest, ShootingBarEmptiesWithBulletsOnly) {
    auto* target = make("Truck")->addComponent<GovnoVozHP>();
    Image* bar = make("Bar")->addComponent<Image>();
    bar->setFillAmount(0.5f);
    target->img = bar;
    target->addDamage = 0.3f;
    target->finishKT = hidden("Done");
    target->onTriggerEnter(tagged("pirog"));
    EXPECT_EQ(bar->fillAmount(), 0.5f);
    target->onTriggerEnter(tagged("Bullet"));
    EXPECT_FALSE(target->finishKT.get()->activeSelf());
    target->onTriggerEnter(tagged("Bullet"));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(target->finishKT.get()->activeSelf());
}

// The pies are not given the counter, so each handler finds it. A pie has to remember that it was
// collected: with full at 2, a repeated contact with the first pie would otherwise finish the
// count without the second.
TEST_F(PiesTest, CollectingCountsEachPieOnceUpToTheTarget) {
    auto* counter = make("Counter")->addComponent<SchetPirogob>();
    counter->full = 2;
    counter->finishKT = hidden("Done");
    Text* count = label("Count");
    counter->txt_count = count;
    run(0.02);
    auto* a = make("PieA")->addComponent<pirogTrigger>();
    auto* b = make("PieB")->addComponent<pirogTrigger>();
    a->onTriggerEnter(tagged("Player"));
    EXPECT_EQ(counter->count, 0) << "the body (Player1) collects, not the zone child";
    a->onTriggerEnter(tagged("Player1"));
    a->onTriggerEnter(tagged("Player1"));
    EXPECT_EQ(counter->count, 1) << "a double contact counts once";
    EXPECT_FALSE(counter->finishKT.get()->activeSelf());
    b->onTriggerEnter(tagged("Player1"));
    EXPECT_EQ(count->text, "2");
    EXPECT_TRUE(counter->finishKT.get()->activeSelf());
}

TEST_F(PiesTest, HazardDropperMakesFifteen035SecondsApart) {
    auto* drop = make("Dropper")->addComponent<kakaxaSpawn>();
    GameObject* hazard = make("Hazard");
    hazard->setTag("kakaxa");
    engine.releaseToTemplates(hazard);
    drop->kaka = hazard;
    drop->point = &make("Point")->transform();
    // Frames of 0.05 s divide the interval, so every wait ends on a frame.
    const double dt = 0.05;
    // A time is added whenever more hazards are alive than have been recorded. This works because
    // the hazards stay alive for the whole run; one destroyed early would hide a later one.
    std::vector<double> made;  // when each hazard appeared
    // 160 frames of 0.05 s make 8 s. The fifteenth hazard is due at 0.05 + 15 * 0.35 = 5.3 s, so
    // the time left is long enough for a sixteenth to show up if the dropper did not stop.
    for (int frame = 0; frame < 160; ++frame) {
        run(dt, dt);
        while (static_cast<int>(made.size()) < liveCount("kakaxa")) made.push_back(now());
    }
    ASSERT_EQ(made.size(), 15u);
    EXPECT_NEAR(made[0], 0.35 + dt, 1e-6) << "0.35 s after the dropper's start in the first frame";
    for (size_t i = 1; i < made.size(); ++i) EXPECT_NEAR(made[i] - made[i - 1], 0.35, 1e-6) << i;
    EXPECT_EQ(drop->x, 15);
}

}  // namespace
}  // namespace hn::test
