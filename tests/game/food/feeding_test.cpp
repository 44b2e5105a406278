// Feeding: food sequences into a feeding trigger, who a full bar reports to, the mouth, and the drift of
// food thrown through a camera. The trigger and mouth tests at the end go through real physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/food/destroy_after.h"
#include "game/food/feed_move_to_mob.h"
#include "game/food/food_trigger.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/food/show_with_any.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

class FeedingTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        GameObject* o = make("Visitors");
        sched = o->addComponent<OboronaKurboZoze>();
        sched->setEnabled(false);  // no visit cycles; only its flags are read
        // This object starts hidden and is shown when the trigger with the by flag reports a full
        // bar, so its active flag serves as evidence of that report.
        booHome = hidden("BooHome");
        sched->byOrig = booHome;
        trigger = feedingTrigger(make("Feed"));
    }
    OboronaKurboZoze* sched = nullptr;
    GameObject* booHome = nullptr;
    eatTrigger* trigger = nullptr;
};

struct FeedCase {
    const char* what;
    // fill is the bar before the feeding and deff the share that one right food adds. count is the
    // number of right foods left in the wish.
    float fill, deff;
    int count;
    bool alreadyFull;  // satisfied before the sequence
    std::vector<int> foods;
    float wantFill;
    int wantCount;
    bool newWish;   // a new wish was rolled (kind 3, amount 0.4, count 2 are queued)
    bool reported;  // kickG set
    int eats, errors, kicks;
    const char* eatAnim;     // state of eatanim afterwards
    const char* finishAnim;  // state of eatFinishanim afterwards
};

class FoodSequence : public FeedingTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(FoodSequence, FillsCountsAndReports) {
    const FeedCase& c = GetParam();
    trigger->zoze = true;
    trigger->rand = 1;
    trigger->randHungryDeff = c.deff;
    trigger->randHungryCount = c.count;
    trigger->finish = c.alreadyFull;
    trigger->barHungry->setFillAmount(c.fill);
    // A new wish takes its kind, 3, then its count, 2, from the whole numbers and its amount from
    // the fractions. The draws are queued for all the cases but are used just by those that roll.
    Random::queueInts({3, 2});
    Random::queueFloats({0.4f});
    // A new food object is made for each entry, because a trigger counts the same object once.
    for (int kind : c.foods) trigger->feed(*food(kind));

    // A right food adds the wish's amount, a wrong one 0.15 whatever the wish. The bar is capped:
    // 0.8 with two wrong foods would be 1.1 and with a right one of 0.5 would be 1.3, and both
    // must give 1.
    EXPECT_NEAR(trigger->barHungry->fillAmount(), c.wantFill, 1e-5f);
    if (c.wantFill == 1.0f) {
        EXPECT_EQ(trigger->barHungry->fillAmount(), 1.0f) << "full means exactly 1";
    }
    // A right food lowers the count even when it fills the bar, but reaching 0 rolls a wish just
    // while the bar is not full. "wish used up" goes from 1 to 0 and gets a new 2, while "two
    // halves" goes from 2 to 0 and stays there.
    EXPECT_EQ(trigger->randHungryCount, c.wantCount);
    EXPECT_EQ(trigger->rand, c.newWish ? 3 : 1);
    if (c.newWish) {
        EXPECT_FLOAT_EQ(trigger->randHungryDeff, 0.4f);
        EXPECT_EQ(trigger->imgFeed->sprite, trigger->imgSprite[3]);
    }
    EXPECT_EQ(sched->kickG, c.reported);
    // "full again" starts with finish already set, so its foods play the kick twice and still
    // leave kickG down.
    EXPECT_EQ(trigger->finish, c.reported || c.alreadyFull);
    EXPECT_EQ(plays(kEat), c.eats);
    // A wrong food that fills the bar makes both sounds: in "wrong foods alone fill" there are two
    // errors and one kick.
    EXPECT_EQ(plays(kError), c.errors);
    EXPECT_EQ(plays(kKick), c.kicks);
    EXPECT_EQ(state(trigger->eatanim.get()), c.eatAnim);
    EXPECT_EQ(state(trigger->eatFinishanim.get()), c.finishAnim);
    // The by flag is off in these cases, so Boo's animator must not move.
    EXPECT_EQ(state(trigger->eatFinishanimboo.get()), "idle");
}

INSTANTIATE_TEST_SUITE_P(
    Feeding, FoodSequence,
    ::testing::Values(
        FeedCase{"right food", 0, 0.3f, 2, false, {1}, 0.3f, 1, false, false, 1, 0, 0, "eat", "idle"},
        // The last right food of a wish rolls the next one; the bar keeps its fill.
        FeedCase{"wish used up", 0, 0.2f, 1, false, {1}, 0.2f, 2, true, false, 1, 0, 0, "eat", "idle"},
        // Two of 0.5 fill an empty bar exactly; the filling one has no plain "eat" and rolls no wish,
        // though the count still drops.
        FeedCase{"two halves", 0, 0.5f, 2, false, {1, 1}, 1.0f, 0, false, true, 1, 0, 1, "eat", "eat"},
        FeedCase{
            "filled by the first", 0.8f, 0.5f, 1, false, {1}, 1.0f, 0, false, true, 0, 0, 1, "idle", "eat"},
        // A count that was never rolled runs below 0 without a new wish: only reaching 0 rolls one.
        FeedCase{
            "count never rolled", 0, 0.2f, 0, false, {1}, 0.2f, -1, false, false, 1, 0, 0, "eat", "idle"},
        FeedCase{"wrong food", 0, 0.5f, 2, false, {2}, 0.15f, 2, false, false, 0, 1, 0, "idle", "idle"},
        FeedCase{"wrong foods alone fill",
                 0.8f,
                 0.5f,
                 2,
                 false,
                 {0, 4},
                 1.0f,
                 2,
                 false,
                 true,
                 0,
                 2,
                 1,
                 "idle",
                 "eat"},
        // A satisfied trigger fed again plays its full-bar answer but reports nothing.
        FeedCase{"full again", 1.0f, 0.3f, 1, true, {1, 2}, 1.0f, 0, false, false, 0, 1, 2, "idle", "eat"}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so "two halves" becomes
        // "two_halves". The descriptions must therefore stay unique and free of other punctuation.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(FeedingTest, OnlyTaggedFoodWithAKindCounts) {
    trigger->zoze = true;
    trigger->rand = 0;
    trigger->randHungryDeff = 0.5f;
    trigger->randHungryCount = 2;
    GameObject* untagged = make("Cup");
    // The cup has the very kind that is wished for, so the missing tag is the one reason left for
    // ignoring it.
    untagged->addComponent<indexPirog>()->index = 0;
    GameObject* noKind = make("Stone");
    noKind->setTag("pirog");
    trigger->feed(*untagged);
    // A tagged object without a kind is not a wrong food either: it adds nothing to the bar and
    // plays no error.
    trigger->feed(*noKind);
    EXPECT_EQ(trigger->barHungry->fillAmount(), 0.0f);
    EXPECT_EQ(plays(kEat) + plays(kError), 0);
    // The kind may sit on a parent of the tagged collider object.
    GameObject* pie = make("Pie");
    pie->addComponent<indexPirog>()->index = 0;
    // The tag is read from the object that touches the trigger, while the kind is looked for
    // upwards through its parents.
    GameObject* crust = make("Crust", pie);
    crust->setTag("pirog");
    trigger->feed(*crust);
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.5f);
}

TEST_F(FeedingTest, EachFoodObjectCountsOncePerTrigger) {
    trigger->zoze = true;
    trigger->rand = 1;
    trigger->randHungryDeff = 0.2f;
    trigger->randHungryCount = 5;
    GameObject* pie = food(1);
    trigger->feed(*pie);
    trigger->feed(*pie);  // back in through the volume
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.2f);
    EXPECT_EQ(trigger->randHungryCount, 4);
    EXPECT_EQ(plays(kEat), 1);
    // Another trigger counts it for itself, and another food counts here.
    eatTrigger* other = feedingTrigger(make("OtherFeed"));
    other->rand = 1;
    other->randHungryDeff = 0.2f;
    other->randHungryCount = 5;
    // The same pie is fed to a second trigger and counts there in full, so the memory of eaten
    // food belongs to the trigger and not to the food.
    other->feed(*pie);
    EXPECT_FLOAT_EQ(other->barHungry->fillAmount(), 0.2f);
    trigger->feed(*food(1));
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.4f);
}

TEST_F(FeedingTest, BoosTriggerPlaysItsOwnAnimationForBoth) {
    trigger->by = true;
    trigger->rand = 1;
    trigger->randHungryDeff = 0.5f;
    trigger->randHungryCount = 2;
    trigger->feed(*food(1));
    EXPECT_EQ(state(trigger->eatFinishanimboo.get()), "eat");
    EXPECT_EQ(state(trigger->eatanim.get()), "idle");
    // The first food left this animator on "eat", so it is set back by hand. Without that the
    // check after the second food, which fills the bar, could not tell a new play from the old
    // one.
    trigger->eatFinishanimboo->play("idle");
    trigger->feed(*food(1));
    EXPECT_EQ(state(trigger->eatFinishanimboo.get()), "eat");
    EXPECT_EQ(state(trigger->eatFinishanim.get()), "idle");
    EXPECT_TRUE(sched->kickB);
    EXPECT_TRUE(booHome->activeSelf());
}

struct ReportCase {
    bool kurbo, zoze, zuva, by;
};

class Reports : public FeedingTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Reports, AFullBarTellsItsOwnerOncePerWish) {
    CCTV* tv = idleFeeds();
    const ReportCase& c = GetParam();
    trigger->kurbo = c.kurbo;
    trigger->zoze = c.zoze;
    trigger->zuva = c.zuva;
    trigger->by = c.by;
    // The report is made directly, without food or a full bar, so these cases test who is told and
    // nothing about filling.
    trigger->finished();
    EXPECT_EQ(tv->isHideGG, c.kurbo);
    // The hunger bar stands at 0.5 and a kurbo report adds 0.2 to it; the other owners leave it
    // alone.
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), c.kurbo ? 0.7f : 0.5f);
    EXPECT_EQ(sched->kickG, c.zoze);
    EXPECT_EQ(sched->kickP, c.zuva);
    EXPECT_EQ(sched->kickB, c.by);
    EXPECT_EQ(booHome->activeSelf(), c.by);
    EXPECT_TRUE(trigger->finish);

    tv->isHideGG = false;
    // The flags are cleared by hand because nothing here resets them, and a repeated report could
    // not be seen otherwise. The hunger bar must also stay at 0.7 and not climb to 0.9.
    sched->kickG = sched->kickP = sched->kickB = false;
    trigger->finished();  // the same wish: nothing again
    EXPECT_FALSE(tv->isHideGG || sched->kickG || sched->kickP || sched->kickB);
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), c.kurbo ? 0.7f : 0.5f);

    // randomFeed() clears finish, the latch that held back the second report.
    trigger->randomFeed();  // a new wish may be reported again
    trigger->finished();
    EXPECT_EQ(tv->isHideGG, c.kurbo);
    EXPECT_EQ(sched->kickG, c.zoze);
}

INSTANTIATE_TEST_SUITE_P(Feeding, Reports,
                         ::testing::Values(ReportCase{true, false, false, false},
                                           ReportCase{false, true, false, false},
                                           ReportCase{false, false, true, false},
                                           ReportCase{false, false, false, true}));

TEST_F(FeedingTest, ReportsWithNobodyToTellAreSkipped) {
    // The scheduler is destroyed and no camera feeds were made, so none of the four owners has
    // anyone to receive the report. finish is still set, as it would be after a delivered one.
    destroyImmediate(&sched->gameObject());
    trigger->kurbo = trigger->zoze = trigger->zuva = trigger->by = true;
    trigger->finished();
    EXPECT_TRUE(trigger->finish);
}

TEST_F(FeedingTest, TheDoorsTriggerEatsWhateverTheEnemyIsDoing) {
    // Whether the enemy stands in the doorway is the scene's: the trigger is shown only then.
    CCTV* tv = idleFeeds();
    trigger->kurbo = true;
    trigger->rand = 0;
    trigger->randHungryDeff = 0.5f;
    trigger->randHungryCount = 2;
    // Two foods of 0.5 fill the bar exactly, so the whole path from feed() to the kurbo report
    // runs here, where the cases above called finished() themselves.
    trigger->feed(*food(0));
    trigger->feed(*food(0));
    EXPECT_EQ(trigger->barHungry->fillAmount(), 1.0f);
    EXPECT_TRUE(tv->isHideGG);
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), 0.7f);
}

TEST_F(FeedingTest, NewWishKeepsTheBarAndShowsItsPicture) {
    trigger->barHungry->setFillAmount(0.6f);
    trigger->finish = true;
    // The kind is drawn before the count, so 4 and 2 cannot be swapped without failing the checks
    // below.
    Random::queueInts({4, 2});
    Random::queueFloats({0.1f});
    trigger->randomFeed();
    EXPECT_EQ(trigger->rand, 4);
    EXPECT_FLOAT_EQ(trigger->randHungryDeff, 0.1f);
    EXPECT_EQ(trigger->randHungryCount, 2);
    EXPECT_EQ(trigger->imgFeed->sprite, trigger->imgSprite[4]);
    EXPECT_FALSE(trigger->finish);
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.6f);
    // startHungry() empties the bar, while randomFeed() before it left the bar at 0.6.
    trigger->startHungry();
    EXPECT_EQ(trigger->barHungry->fillAmount(), 0.0f);

    // Without pictures the wish is kind 0 and the picture is left alone.
    auto shown = trigger->imgFeed->sprite;
    trigger->imgSprite.clear();
    trigger->randomFeed();
    EXPECT_EQ(trigger->rand, 0);
    EXPECT_EQ(trigger->imgFeed->sprite, shown);
}

TEST_F(FeedingTest, RandomWishesStayInTheirRanges) {
    // The rolls are not queued here. At the top of the ranges, two foods of 0.5 fill an empty bar
    // with a single wish; at the bottom one food adds 0.1, so several wishes are needed.
    for (int i = 0; i < 200; ++i) {
        trigger->randomFeed();
        ASSERT_GE(trigger->rand, 0);
        ASSERT_LT(trigger->rand, 5);
        ASSERT_GE(trigger->randHungryDeff, 0.1f);
        ASSERT_LE(trigger->randHungryDeff, 0.5f);
        ASSERT_GE(trigger->randHungryCount, 1);
        ASSERT_LE(trigger->randHungryCount, 2);
    }
}

// ------------------------------------------------------------------ the mouth and the drift

TEST_F(FeedingTest, MouthEatsFoodAndDestroysItButNotOtherThings) {
    CCTV* tv = idleFeeds();
    // The eating sound sits on the feeds and not on the mouth, so the play counted below shows
    // that the mouth reaches it through the CCTV.
    tv->eatSound = sound(&tv->gameObject(), kEat);
    auto* mouth = make("Mouth")->addComponent<foodTrigger>();
    GameObject* pie = food(0);
    GameObject* stone = make("Stone");
    stone->setTag("pirog");  // tagged but of no kind
    mouth->eat(*stone);
    mouth->eat(*make("Cup"));
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), 0.5f);
    mouth->eat(*pie);
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), 0.65f);
    EXPECT_EQ(plays(kEat), 1);
    // The eaten pie still exists at this point and is removed during the next frame, which is why
    // a Ref can be taken after eat().
    Ref<GameObject> gone = pie, kept = stone;
    run(0.02);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
}

class Drift : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        tv = idleFeeds();
        target = make("EnemyOnCamera");
        target->setTag("kurboCam");
        target->transform().setPosition({1, 0, 0});
    }
    CCTV* tv = nullptr;
    GameObject* target = nullptr;
};

TEST_F(Drift, MovesAFixedStepPerFrameOnlyOnTheEnemysCameraAndLivesTwoSeconds) {
    // The food drifts while the two values are equal, that is, while the camera being watched is
    // the one with the enemy. Setting lastCamera to 1 below breaks the match.
    tv->lastCamera = 2;
    tv->varrowPosition = 2;
    GameObject* pie = food(1);
    auto* drift = pie->addComponent<feedMoveToMob>();
    EXPECT_EQ(drift->player.get(), target);
    EXPECT_FLOAT_EQ(drift->speed, 0.05f);
    Ref<GameObject> alive = pie;
    engine.frame(0.01);
    // Both frames move the food by 0.05, giving 0.1 in all, though one lasts twenty times as long
    // as the other.
    engine.frame(0.2);  // a long frame moves it no further: the step is per frame
    EXPECT_NEAR(pie->transform().position().x, 0.1f, 1e-5f);
    // Thirty more steps would cover 1.5 units, well past the target at 1, so the last step has to
    // be cut short.
    for (int i = 0; i < 30; ++i) engine.frame(0.01);
    EXPECT_EQ(pie->transform().position(), (Vec3{1, 0, 0})) << "lands exactly on the target";

    tv->lastCamera = 1;  // another camera: the food keeps its own way
    // The target is moved away so that a drift still running would show; at its old place the food
    // would have stood still in any case.
    target->transform().setPosition({5, 0, 0});
    engine.frame(0.01);
    EXPECT_EQ(pie->transform().position(), (Vec3{1, 0, 0}));
    // About 0.52 seconds have passed up to here. This run brings it to 1.92 and the next to 2.12,
    // on either side of the two seconds.
    run(1.4);
    EXPECT_TRUE(alive);
    run(0.2);
    EXPECT_FALSE(alive);
}

TEST_F(Drift, SpeedIsSetWhenCreatedWhateverTheTemplateSaid) {
    GameObject* pie = food(1);
    auto* drift = pie->addComponent<feedMoveToMob>();
    drift->speed = 3;
    GameObject* copy = instantiate(*pie);
    EXPECT_FLOAT_EQ(copy->getComponent<feedMoveToMob>()->speed, 0.05f);
}

TEST_F(FoodTest, RoomFoodIsRemovedAfterItsTime) {
    GameObject* pie = food(0);
    // The time is taken when the component is created, so changing it afterwards does not move the
    // original's own end. The copy is created with 5 already in place.
    pie->addComponent<DestroyAfter>()->seconds = 5;  // a template's value, copied before creation
    GameObject* copy = instantiate(*pie);
    Ref<GameObject> original = pie, thrownCopy = copy;
    run(2.9);
    EXPECT_TRUE(original && thrownCopy);
    run(0.2);
    EXPECT_FALSE(original);  // the default 3 s
    // The total is now about 5.1 seconds, just past the copy's 5.
    run(2.0);
    EXPECT_FALSE(thrownCopy);
}

TEST_F(FoodTest, DoorWishShowsWhileEitherFigureDoes) {
    GameObject* a = hidden("DoorFigure0");
    GameObject* b = hidden("DoorFigure1");
    GameObject* wish = make("Wish");
    // The component sits on a separate object and not on the wish it hides, so it keeps updating
    // while the wish is off.
    auto* s = make("DoorFeed")->addComponent<ShowWithAny>();
    s->sources = {a, b};
    s->target = wish;
    run(0.02);
    EXPECT_FALSE(wish->activeSelf());
    b->setActive(true);
    run(0.02);
    EXPECT_TRUE(wish->activeSelf());
    // The figures change over between two frames, so the component sees one of them in each update
    // and the wish stays on.
    b->setActive(false);
    a->setActive(true);
    run(0.02);
    EXPECT_TRUE(wish->activeSelf());
    a->setActive(false);
    run(0.02);
    EXPECT_FALSE(wish->activeSelf());
}

// ------------------------------------------------------------------ through physics

class FeedingPhysics : public FeedingTest {
protected:
    /// A falling food sphere above the volume.
    GameObject* dropped(int kind, const char* tag, Vec3 at) {
        GameObject* o = make("Dropped");
        o->setTag(tag);
        o->addComponent<indexPirog>()->index = kind;
        // The sphere's radius is used in the figures of the bounce test below, so changing it
        // means working those out again.
        o->addComponent<SphereCollider>()->radius = 0.1f;
        o->addComponent<Rigidbody>();
        o->transform().setPosition(at);
        return o;
    }
    void volume(GameObject* o, Vec3 at) {
        o->transform().setPosition(at);
        auto* box = o->addComponent<BoxCollider>();
        // A trigger reports contact without stopping the body, so food falls on through it. The
        // box of size 1 reaches half a unit to each side of its position.
        box->isTrigger = true;
        box->size = {1, 1, 1};
    }
};

TEST_F(FeedingPhysics, FoodFallingThroughTheVolumeFeedsOnceAndIsNotDestroyed) {
    volume(&trigger->gameObject(), {0, 0, 0});
    trigger->zoze = true;
    trigger->rand = 2;
    trigger->randHungryDeff = 0.3f;
    trigger->randHungryCount = 2;
    GameObject* pie = dropped(2, "pirog", {0, 1, 0});
    // This one falls through the same volume, since 0.3 is within its half width of 0.5, and it is
    // too far from the pie to touch it. It has the wished kind too, so counting it would bring the
    // bar to 0.6.
    dropped(2, "Untagged", {0.3f, 1, 0});
    run(1.5);  // falls through the volume and on
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.3f);
    EXPECT_EQ(plays(kEat), 1);
    EXPECT_LT(pie->transform().position().y, -1.0f);
}

TEST_F(FeedingPhysics, FoodBouncingOutAndBackInCountsOnce) {
    // A shallow volume on the floor: the food lands in it, bounces out over its top and falls back in.
    GameObject* floor = make("Floor");
    // The floor is 1 high and centred at -0.5, so its top is at 0. The volume of height 0.1
    // centred at 0.05 then covers just the layer from 0 to 0.1.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {4, 1, 4};
    GameObject* o = &trigger->gameObject();
    o->transform().setPosition({0, 0.05f, 0});
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 0.1f, 1};
    trigger->zoze = true;
    trigger->rand = 2;
    trigger->randHungryDeff = 0.3f;
    trigger->randHungryCount = 2;
    GameObject* pie = dropped(2, "pirog", {0, 5, 0});
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 180; ++i) {
        run(1.0 / 60);
        float y = pie->transform().position().y;
        if (y < 0.15f) landed = true;
        // Heights are recorded after the landing alone, because the drop from 5 would otherwise be
        // the highest point and prove nothing about the bounce.
        if (landed) highest = std::max(highest, y);
    }
    // The food is clear of the volume once its centre is above 0.1 + 0.1 = 0.2, and 0.22 leaves a
    // little margin. If it never bounced that high, there would be no second entry and the checks
    // below would be empty.
    ASSERT_GT(highest, 0.22f) << "the food (radius 0.1) left the volume on its bounce";
    EXPECT_FLOAT_EQ(trigger->barHungry->fillAmount(), 0.3f);
    EXPECT_EQ(plays(kEat), 1);
}

TEST_F(FeedingPhysics, FoodReachingTheMouthIsEaten) {
    CCTV* tv = idleFeeds();
    GameObject* mouth = make("Mouth");
    mouth->addComponent<foodTrigger>();
    volume(mouth, {0, 0, 0});
    Ref<GameObject> pie = dropped(0, "pirog", {0, 1, 0});
    // The cup falls through the mouth's volume beside the pie, so its survival shows that the
    // missing tag protects it and not a miss.
    Ref<GameObject> cup = dropped(0, "Untagged", {0.3f, 1, 0});
    run(0.6);
    EXPECT_FALSE(pie);
    EXPECT_TRUE(cup);
    // The pie was eaten once: 0.5 + 0.15 = 0.65.
    EXPECT_FLOAT_EQ(tv->golod_bar->fillAmount(), 0.65f);
}

}  // namespace
}  // namespace hn::test
