// The kitchen: each station's presses (counts, money, locks, limits), the shared click lock, the progress
// bars, the self-hiding warnings, and the kitchen seat's views and turn lock.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "game/food/false_object_time.h"
#include "game/food/pirozhok.h"
#include "game/food/room_controls2.h"
#include "game/food/timer_kitchen.h"
#include "game/night/look_timer.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

// Presses the kitchen's stations one by one on simulated time and checks what each press leaves
// behind in dish counts, stored money, labels, animations and bars. The kitchen is wired by hand
// from plain test objects, so a test sets station state directly, calls the station's method and
// then lets time run. Timing carries much of the meaning: presses share a click lock, bars move in
// 0.2 s ticks, and a check made slightly earlier or later would see another state. The bar and
// warning tests further down need no kitchen and build one component each. The seat tests have
// their own fixture, with eight view poses and a turn lock.
class KitchenTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        k = make("Kitchen")->addComponent<Pirozhok>();
        // Stocks start from zero, so a test can compare a count directly with the number of dishes
        // it made.
        k->counts = FoodStock{0, 0, 0, 0, 0};
        for (int i = 0; i < 5; ++i) k->txtCounts.push_back(label("Count"));
        k->money_txt = label("Money");
        k->textTesto = label("Testo");
        k->textCanZhar = label("CanZhar");
        k->txtcanButer = label("Slices");
        k->canTeatxt = label("Cups");
        // The last argument says whether the bar empties itself once full. Dumplings, slicing and
        // tea pass false, and their tests read the finished mark after the bar has filled.
        k->timerTesto = timer("Testo", 0.5f, true);
        k->timerZharka = timer("Zharka", 0.5f, true);
        k->timerVarka = timer("Varka", 0.25f, false);
        k->timerRezka = timer("Rezka", 0.5f, false);
        k->timerButer = timer("Buter", 0.5f, true);
        k->timerTea = timer("Tea", 0.5f, false);
        k->buttonTesto = make("ButtonTesto");
        k->buttonZharka = make("ButtonZharka");
        k->buttonPelmen = make("ButtonPelmen");
        k->buttonRezka = make("ButtonRezka");
        k->buttonButer = make("ButtonButer");
        k->buttonTea = make("ButtonTea");
        k->testoAnim = animator(make("Dough"), {"idle", "zames"});
        k->zharkaAnim = animator(make("Pan"), {"idle", "zharka"});
        k->pelmenAnim = animator(make("Pot"), {"idle", "varka", "vzyat"});
        k->rezkaAnim = animator(make("Board"), {"idle", "rezka"});
        k->buterAnim = animator(make("Sandwich"), {"idle", "buter"});
        k->teaAnim = animator(make("Kettle"), {"idle", "tea"});
        k->testoMesh = hidden("DoughMesh");
        k->txtPredTesto = warning("DoughLimit");
        k->txtPredZharka = warning("NothingToFry");
        k->txtPredRezka = warning("SlicesLeft");
        k->txtPodButer = warning("NoSlices");
        // These displays come in pairs that swap as a station changes state: text1 and text2 for
        // the pot, neNarez with textr1 against narez with textr2 for the sausage, textkip1 and
        // textkip2 for the kettle.
        for (auto* g : {&k->text1, &k->text2, &k->neNarez, &k->narez, &k->textr1, &k->textr2, &k->textkip1,
                        &k->textkip2})
            *g = make("Display");
        run(0.02);
    }

    // The bar starts empty and its canvas hidden, so a test that later finds the canvas shown
    // knows that the press did it.
    TimerKitchen* timer(const std::string& name, float speed, bool reset) {
        GameObject* o = make("Timer" + name);
        auto* t = o->addComponent<TimerKitchen>();
        t->imgFill = bar("Bar" + name, 0);
        t->speed = speed;
        t->barSbros = reset;
        t->canvasObj = hidden("BarCanvas" + name);
        return t;
    }
    GameObject* warning(const std::string& name) {
        GameObject* o = hidden(name);
        // Two seconds is the base for the waits in the dough test, which look just before and just
        // after that moment.
        o->addComponent<falseObjectTime>()->time = 2;
        return o;
    }
    /// Presses a station and lets the click lock run out.
    void press(void (Pirozhok::*fn)()) {
        (k->*fn)();
        // Slightly more than the 0.2 s lock, so two calls in a row are both accepted. Checks after
        // a press therefore see the kitchen 0.21 s later, when a bar has already had time to tick.
        run(0.21);
    }
    // The default of -1 tells "nothing was ever paid" apart from a stored zero.
    int money() { return prefs.getInt("money", -1); }

    Pirozhok* k = nullptr;
};

// Refused presses must not prolong the lock: after the first press at 0 s, others come at 0.1 s
// and 0.17 s, yet the lock still opens at 0.2 s.
TEST_F(KitchenTest, OneClickLockServesEveryStationForPointTwoSeconds) {
    k->createTesto();
    EXPECT_FALSE(k->canklick);
    EXPECT_EQ(k->testoCount, 1);
    run(0.1);
    k->zharkaPirog();  // another station, still within 0.2 s
    k->createTesto();
    EXPECT_EQ(k->counts.get(0), 0);
    EXPECT_EQ(k->testoCount, 1);
    run(0.07);
    k->teapotStart();
    EXPECT_FALSE(k->kip);
    run(0.03);
    EXPECT_TRUE(k->canklick);
    // This works because the single accepted batch of dough left five pies to fry.
    k->zharkaPirog();
    EXPECT_EQ(k->counts.get(0), 1);
}

TEST_F(KitchenTest, DoughAddsBatchesUpToFiveThenWarns) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        press(&Pirozhok::createTesto);
        EXPECT_EQ(k->testoCount, n);
        EXPECT_EQ(k->textTesto->text, std::to_string(n));
        EXPECT_EQ(k->canZhar, 5 * n);
        // The dough mesh appears with the fifth batch, and the refused sixth press below hides it
        // again.
        EXPECT_EQ(k->testoMesh->activeSelf(), n == 5);
    }
    EXPECT_EQ(k->textCanZhar->text, "") << "the pies label waits for the next frying refresh";
    EXPECT_EQ(state(k->testoAnim.get()), "zames");
    EXPECT_TRUE(k->timerTesto->canvasObj->activeSelf());
    press(&Pirozhok::createTesto);
    EXPECT_EQ(k->testoCount, 5);
    EXPECT_TRUE(k->txtPredTesto->activeSelf());
    EXPECT_FALSE(k->testoMesh->activeSelf());
    // The warning came up inside the last press, so it is now 0.21 + 1.7 = 1.91 s old, just short
    // of its 2 s. The next 0.15 s takes it to 2.06 s.
    run(1.7);
    EXPECT_TRUE(k->txtPredTesto->activeSelf());
    run(0.15);
    EXPECT_FALSE(k->txtPredTesto->activeSelf()) << "the warning hides itself after its time";
    EXPECT_EQ(money(), -1) << "dough pays nothing";
}

struct FryCase {
    int testo, canZhar;
    bool fried;
    // The expected batches are the pies left divided by five, rounded up: 6 pies with 2 batches
    // leave 5 pies and 1 batch, while 7 pies leave 6 and still need 2 batches.
    int wantCanZhar, wantTesto;
};

class Frying : public KitchenTest, public ::testing::WithParamInterface<FryCase> {};

// Frying needs both a batch and a pie. With either at zero the press shows the warning, pays
// nothing and changes neither number.
TEST_P(Frying, FriesOnePieAndTheBatchesFollowThePiesLeft) {
    const FryCase& c = GetParam();
    k->testoCount = c.testo;
    k->canZhar = c.canZhar;
    // Half full is a value the fry must leave alone unless it takes the last pie, which empties
    // the dough bar.
    k->timerTesto->setFill(0.5f);
    k->zharkaPirog();
    EXPECT_EQ(k->counts.get(0), c.fried ? 1 : 0);
    EXPECT_EQ(money(), c.fried ? 2 : -1);
    EXPECT_EQ(k->txtPredZharka->activeSelf(), !c.fried);
    EXPECT_EQ(k->canZhar, c.wantCanZhar);
    EXPECT_EQ(k->testoCount, c.wantTesto);
    if (!c.fried) return;
    EXPECT_EQ(k->txtCounts[0]->text, "1");
    EXPECT_EQ(k->textCanZhar->text, std::to_string(c.wantCanZhar));
    EXPECT_EQ(k->textTesto->text, std::to_string(c.wantTesto));
    EXPECT_EQ(state(k->zharkaAnim.get()), "zharka");
    EXPECT_FLOAT_EQ(k->timerTesto->fill(), c.wantCanZhar == 0 ? 0.0f : 0.5f);
}

// The cases sit around the multiples of five, where the batch count changes: 16 to 15 drops from 4
// batches to 3, while 25 to 24 stays at 5. In the last one, 29 pies would round up to 6 batches,
// so the count stays at 3.
INSTANTIATE_TEST_SUITE_P(Kitchen, Frying,
                         ::testing::Values(FryCase{0, 0, false, 0, 0}, FryCase{0, 5, false, 5, 0},
                                           FryCase{1, 0, false, 0, 1}, FryCase{1, 1, true, 0, 0},
                                           FryCase{1, 5, true, 4, 1}, FryCase{2, 6, true, 5, 1},
                                           FryCase{2, 7, true, 6, 2}, FryCase{5, 25, true, 24, 5},
                                           FryCase{4, 16, true, 15, 3},
                                           // beyond five batches the count is left alone
                                           FryCase{3, 30, true, 29, 3}));

TEST_F(KitchenTest, FiveBatchesGiveTwentyFivePiesThenTheDoughIsUsedUp) {
    for (int i = 0; i < 5; ++i) press(&Pirozhok::createTesto);
    // Opening the frying view writes the pies label, which the dough presses had left empty.
    k->startZharka();
    EXPECT_EQ(k->textCanZhar->text, "25");
    for (int i = 0; i < 25; ++i) press(&Pirozhok::zharkaPirog);
    EXPECT_EQ(k->counts.get(0), 25);
    EXPECT_EQ(money(), 50);
    EXPECT_EQ(k->testoCount, 0);
    EXPECT_EQ(k->canZhar, 0);
    EXPECT_EQ(k->timerTesto->fill(), 0.0f);
    // The twenty-sixth press finds no dough, so the count stays at 25 and the warning shows.
    press(&Pirozhok::zharkaPirog);
    EXPECT_EQ(k->counts.get(0), 25);
    EXPECT_TRUE(k->txtPredZharka->activeSelf());
}

// A new batch recomputes the pies instead of adding five: 10 pies less 3 fried is 7, and the third
// batch makes it 3 * 5 = 15, not 12.
TEST_F(KitchenTest, DoughAfterSomeFryingResetsThePiesToFivePerBatch) {
    press(&Pirozhok::createTesto);
    press(&Pirozhok::createTesto);
    for (int i = 0; i < 3; ++i) press(&Pirozhok::zharkaPirog);
    EXPECT_EQ(k->canZhar, 7);
    EXPECT_EQ(k->testoCount, 2);
    press(&Pirozhok::createTesto);
    EXPECT_EQ(k->testoCount, 3);
    EXPECT_EQ(k->canZhar, 15);
}

TEST_F(KitchenTest, OpeningTheFryingViewRefillsOnlyWhenNoPiesAreLeft) {
    k->testoCount = 2;
    k->canZhar = 0;
    k->startZharka();
    EXPECT_EQ(k->canZhar, 10);
    EXPECT_EQ(k->textCanZhar->text, "10");
    // Two batches could stand for ten pies, but a remainder above zero must survive reopening the
    // view, or pies already fried would come back.
    k->canZhar = 3;
    k->startZharka();
    EXPECT_EQ(k->canZhar, 3);
    k->backZhar();
    EXPECT_EQ(k->canZhar, 3);
}

// The varka flag decides what a press means: true puts the dumplings on and turns it false, false
// takes them out and turns it true again for the next round.
TEST_F(KitchenTest, DumplingsBoilThenComeOutTwelveAtATime) {
    k->varka = true;
    press(&Pirozhok::varkaPelmen);
    EXPECT_FALSE(k->varka);
    EXPECT_EQ(state(k->pelmenAnim.get()), "varka");
    EXPECT_TRUE(k->timerVarka->canvasObj->activeSelf());
    EXPECT_TRUE(k->timerVarka->isProgress);
    EXPECT_FALSE(k->buttonPelmen->activeSelf()) << "no button while the pot boils";
    EXPECT_TRUE(k->text1->activeSelf());
    EXPECT_EQ(money(), -1);
    // With the press's own 0.21 s this makes 1.01 s, past the 0.8 s that four ticks need.
    run(0.8);  // four ticks of 0.25
    EXPECT_TRUE(k->timerVarka->isFinish);
    EXPECT_TRUE(k->buttonPelmen->activeSelf());
    EXPECT_TRUE(k->text2->activeSelf());
    EXPECT_FALSE(k->text1->activeSelf());
    // Taking the dumplings out also has to reset the pot: the finished mark, the fill, the canvas
    // and the text all return to their state before boiling.
    press(&Pirozhok::varkaPelmen);
    EXPECT_EQ(k->counts.get(1), 12);
    EXPECT_EQ(money(), 12);
    EXPECT_EQ(state(k->pelmenAnim.get()), "vzyat");
    EXPECT_TRUE(k->varka);
    EXPECT_FALSE(k->timerVarka->isFinish);
    EXPECT_EQ(k->timerVarka->fill(), 0.0f);
    EXPECT_FALSE(k->timerVarka->canvasObj->activeSelf());
    EXPECT_TRUE(k->text1->activeSelf());
}

// The bar has never run here, yet a false varka is enough for the press to hand out twelve
// dumplings and the money.
TEST_F(KitchenTest, DumplingsNotSetToBoilComeOutAtOnce) {
    k->varka = false;  // as a scene may leave it
    k->varkaPelmen();
    EXPECT_EQ(k->counts.get(1), 12);
    EXPECT_EQ(money(), 12);
    EXPECT_TRUE(k->varka);
}

// Two values steer the sausage: rezkabool is false while slicing runs, and canButer holds the
// slices left. A new slicing needs the flag true and no slices remaining.
TEST_F(KitchenTest, SausageSlicesIntoTenSandwichesThenIsWholeAgain) {
    k->rezkabool = true;
    press(&Pirozhok::sobiranieButera);
    EXPECT_TRUE(k->txtPodButer->activeSelf()) << "no slices yet";
    EXPECT_EQ(k->counts.get(2), 0);
    press(&Pirozhok::rezkaKolbasy);
    EXPECT_EQ(state(k->rezkaAnim.get()), "rezka");
    EXPECT_FALSE(k->rezkabool);
    // A press during slicing is silent, unlike the press further down, which finds slices left and
    // shows the warning.
    press(&Pirozhok::rezkaKolbasy);  // still slicing: nothing
    EXPECT_FALSE(k->txtPredRezka->activeSelf());
    run(1.1);
    EXPECT_EQ(k->canButer, 10);
    EXPECT_EQ(k->txtcanButer->text, "10");
    EXPECT_TRUE(k->rezkabool);
    EXPECT_TRUE(k->narez->activeSelf());
    EXPECT_TRUE(k->textr2->activeSelf());
    EXPECT_FALSE(k->neNarez->activeSelf());
    press(&Pirozhok::rezkaKolbasy);
    EXPECT_TRUE(k->txtPredRezka->activeSelf()) << "slices are still left";
    EXPECT_EQ(k->canButer, 10);
    // Ten sandwiches at 3 each give the 30 expected below. The last slice also clears the slicing
    // bar and brings back the whole sausage and its text.
    for (int i = 1; i <= 10; ++i) {
        press(&Pirozhok::sobiranieButera);
        EXPECT_EQ(k->canButer, 10 - i);
    }
    EXPECT_EQ(k->counts.get(2), 10);
    EXPECT_EQ(money(), 30);
    EXPECT_EQ(k->txtcanButer->text, "0");
    EXPECT_EQ(state(k->buterAnim.get()), "buter");
    EXPECT_FALSE(k->timerRezka->isFinish);
    EXPECT_FALSE(k->timerRezka->canvasObj->activeSelf());
    EXPECT_TRUE(k->neNarez->activeSelf());
    EXPECT_TRUE(k->textr1->activeSelf());
    EXPECT_FALSE(k->narez->activeSelf());
}

TEST_F(KitchenTest, NoSausageToSliceWhenTheSceneSaysSo) {
    k->rezkabool = false;
    k->rezkaKolbasy();
    // Longer than the slicing in the test above was given, so a slicing started by mistake would
    // have produced its ten slices by now.
    run(2);
    EXPECT_EQ(k->canButer, 0);
}

// A full bar does not yet mean tea: the cups are counted later, and pouring depends on the cups.
// While kip is true a press never restarts the kettle; it pours or does nothing.
TEST_F(KitchenTest, KettleBoilsFiveCupsPouredOnePerLock) {
    press(&Pirozhok::teapotStart);
    EXPECT_TRUE(k->kip);
    EXPECT_EQ(k->canTea, 0);
    EXPECT_TRUE(k->textkip1->activeSelf());
    press(&Pirozhok::teapotStart);  // still boiling
    EXPECT_EQ(k->counts.get(3), 0);
    // The two presses and this wait add up to 1.02 s. The bar needs two ticks of 0.2 s, so it is
    // full while canTea is still 0.
    run(0.6);  // the bar is full, the cups are not counted yet
    ASSERT_TRUE(k->timerTea->isFinish);
    EXPECT_FALSE(k->textkip2->activeSelf()) << "no hot-tea mark before a cup can be poured";
    EXPECT_TRUE(k->textkip1->activeSelf());
    press(&Pirozhok::teapotStart);
    EXPECT_EQ(k->counts.get(3), 0) << "a pour needs a cup left";
    EXPECT_EQ(k->canTea, 0);
    run(4.2);
    EXPECT_EQ(k->canTea, 5);
    EXPECT_EQ(k->canTeatxt->text, "5");
    EXPECT_TRUE(k->textkip2->activeSelf());
    press(&Pirozhok::teapotStart);
    EXPECT_EQ(k->counts.get(3), 1);
    EXPECT_EQ(money(), 3);
    EXPECT_EQ(k->canTea, 4);
    EXPECT_EQ(state(k->teaAnim.get()), "tea");
    press(&Pirozhok::teapotStart);  // within 1.2 s of the last pour
    EXPECT_EQ(k->counts.get(3), 1);
    // A pour holds the kettle for 1.2 s. One press and one wait make 0.21 + 1.0 = 1.21 s, so each
    // press in this loop falls just after the hold ends.
    for (int cup = 2; cup <= 5; ++cup) {
        run(1.0);
        press(&Pirozhok::teapotStart);
        EXPECT_EQ(k->counts.get(3), cup);
    }
    EXPECT_EQ(k->canTea, 0);
    EXPECT_FALSE(k->kip);
    EXPECT_EQ(money(), 15);
    run(0.1);
    EXPECT_TRUE(k->timerTea->isFinish) << "the last cup leaves the bar's finished mark";
    EXPECT_FALSE(k->textkip2->activeSelf()) << "but the kettle no longer says it pours";
    EXPECT_TRUE(k->textkip1->activeSelf());
    // Starting a bar does not clear its finished mark, so the kettle has to do that itself when it
    // is put on again.
    press(&Pirozhok::teapotStart);
    EXPECT_TRUE(k->kip);
    EXPECT_FALSE(k->timerTea->isFinish) << "putting it on again clears the mark";
    EXPECT_EQ(k->counts.get(3), 5);
    run(0.02);
    EXPECT_TRUE(k->textkip1->activeSelf());
}

// Two sums are kept: the stored money grows from 40 to 42, while the kitchen's own sum and its
// label start from zero and show 2.
TEST_F(KitchenTest, DishesArePaidWhenPressedIntoTheStoredMoney) {
    prefs.setInt("money", 40);
    k->testoCount = 1;
    k->canZhar = 5;
    k->zharkaPirog();
    EXPECT_EQ(money(), 42);
    EXPECT_EQ(k->money, 2);
    EXPECT_EQ(k->money_txt->text, "2");
    run(0.05);
    EXPECT_FALSE(k->buttonZharka->activeSelf()) << "the bar only hides the button";
}

// Both sums are clamped separately, as they can reach the limit at different times: one starts 1
// below INT_MAX, the other 5 below, and adding 12 takes both past it.
TEST_F(KitchenTest, MoneySaturatesInsteadOfOverflowing) {
    prefs.setInt("money", INT_MAX - 1);
    k->money = INT_MAX - 5;
    k->addMoney(12);
    EXPECT_EQ(money(), INT_MAX);
    EXPECT_EQ(k->money, INT_MAX);
    // Reaching the limit is not final; a later deduction counts down from INT_MAX.
    k->addMoney(-3);
    EXPECT_EQ(money(), INT_MAX - 3);
}

// ------------------------------------------------------------------ progress bars and warnings

struct BarCase {
    // The share of the bar added by one tick. The ticks needed are 1 / speed rounded up, so 0.3
    // takes four and 0.7 takes two.
    float speed;
    int ticks;  // 0.2 s ticks until the bar is full
};

class Bar : public FoodTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bar, FillsByTicksToExactlyFull) {
    auto* t = make("Timer")->addComponent<TimerKitchen>();
    // A leftover fill shows that starting begins from empty: continuing from 0.7 at speed 0.5, the
    // bar would be full a tick too early.
    t->imgFill = bar("Bar", 0.7f);
    t->speed = GetParam().speed;
    t->barSbros = false;
    t->canvasObj = hidden("Canvas");
    // Set beforehand to prove that startTimer does not touch it; it is cleared by hand below so
    // that the loop can watch it turn true.
    t->isFinish = true;
    t->startTimer();
    EXPECT_TRUE(t->canvasObj->activeSelf());
    EXPECT_TRUE(t->isFinish) << "starting leaves the finished mark alone";
    t->isFinish = false;
    // Looked at halfway between ticks, well away from the 0.2 s boundaries.
    run(0.1);
    // The looks fall at 0.1 s, 0.3 s and so on. For speed 0.5 the bar is unfinished at both of
    // these and finished at 0.5 s.
    for (int j = 0; j < GetParam().ticks; ++j) {
        EXPECT_FALSE(t->isFinish) << "after tick " << j;
        // At the last look before the finish the fill may already be full, so isProgress is not
        // checked there.
        if (j + 1 < GetParam().ticks) {
            EXPECT_TRUE(t->isProgress) << "after tick " << j;
        }
        run(0.2);
    }
    EXPECT_TRUE(t->isFinish);
    // Steps that overshoot are cut to exactly 1: four times 0.3 would otherwise give 1.2. The bar
    // keeps this fill because barSbros is false.
    EXPECT_EQ(t->fill(), 1.0f);
    run(0.05);
    EXPECT_FALSE(t->isProgress);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, Bar,
                         ::testing::Values(BarCase{0.5f, 2}, BarCase{0.3f, 4}, BarCase{0.1f, 10},
                                           BarCase{1.0f, 1}, BarCase{0.7f, 2}));

TEST_F(FoodTest, BarThatResetsEmptiesOnceFullAndARestartDoesNotDoubleTheSpeed) {
    auto* t = make("Timer")->addComponent<TimerKitchen>();
    t->imgFill = bar("Bar", 0);
    t->speed = 0.25f;
    t->startTimer();
    run(0.1);
    t->startTimer();  // pressed again mid-way: one fill, from empty
    // One step counted from empty. A restart that added to the earlier fill would read 0.5 here.
    EXPECT_FLOAT_EQ(t->fill(), 0.25f);
    // The four ticks count from the restart: 0.65 s after it the bar is still unfinished, and 0.85
    // s after it is done. A first run still ticking alongside would have filled it sooner.
    run(0.65);
    EXPECT_FALSE(t->isFinish);
    run(0.2);
    EXPECT_TRUE(t->isFinish);
    EXPECT_EQ(t->fill(), 0.0f);
}

TEST_F(FoodTest, WarningHidesItsTimeAfterTheFirstShowing) {
    GameObject* w = make("Warning");
    auto* f = w->addComponent<falseObjectTime>();
    f->time = 1;
    f->falseTime();
    // The second call comes at 0.8 s and the check for hiding at 1.05 s. If the second wait
    // replaced the first, the warning would stay until 1.8 s.
    run(0.8);
    f->falseTime();  // a second wait does not hold the first one back
    EXPECT_TRUE(w->activeSelf());
    run(0.25);
    EXPECT_FALSE(w->activeSelf());
    // Shown again later, it gets its full time once more and the old wait is gone with the hiding.
    w->setActive(true);
    f->falseTime();
    // The wait begun at 0.8 s would end about 0.75 s after the new showing, so still being visible
    // at 0.9 s proves that hiding cancelled it.
    run(0.9);
    EXPECT_TRUE(w->activeSelf());
    run(0.15);
    EXPECT_FALSE(w->activeSelf());
}

// ------------------------------------------------------------------ the kitchen seat

class KitchenSeat : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        lock = make("LookTimer")->addComponent<lookTimer>();
        GameObject* o = make("KitchenSeat");
        seat = o->addComponent<RoomControls2>();
        seat->speed = 0.5f;
        for (int v = 0; v < 8; ++v) {
            GameObject* w = make("View" + std::to_string(v));
            // Position and angle both differ from view to view, so arriving at the wrong waypoint
            // cannot pass for the right one.
            w->transform().setPosition({static_cast<float>(v), 1, 0});
            w->transform().setEulerAngles({0, 45.0f * v, 0});
            seat->waypoints.push_back(&w->transform());
        }
        // This order gives the indices used in the expected lists: 0 and 1 are the turn buttons, 2
        // and 3 the kitchen and table groups, 4 to 9 the six stations. The entries point into the
        // seat's own fields, so they are valid only while the seat exists.
        groups = {&seat->leftButton,    &seat->rightButton,   &seat->buttonsKitchen, &seat->buttonsTable,
                  &seat->testoButtons,  &seat->zharkaButtons, &seat->pelmenButtons,  &seat->rezkaButtons,
                  &seat->butterButtons, &seat->chaiButtons};
        for (auto* g : groups) *g = make("Group");
        // Lets the seat start up and show the groups of its first view before a test looks.
        run(0.05);
    }
    /// Names of the shown groups, in field order.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < groups.size(); ++i)
            if ((*groups[i])->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    lookTimer* lock = nullptr;
    RoomControls2* seat = nullptr;
    std::vector<Ref<GameObject>*> groups;
};

TEST_F(KitchenSeat, StartsShowingTheButtonsOfItsView) { EXPECT_EQ(shown(), (std::vector<int>{0, 2})); }

struct ViewCase {
    void (*button)(RoomControls2&);  // a plain function: calls through member pointers trip UBSan on GCC 12
    int view;
    std::vector<int> groups;  // indices into the fixture's group order
};

class Views : public KitchenSeat, public ::testing::WithParamInterface<ViewCase> {};

// The view number and the button groups change at once with the press, while the seat itself
// travels there over the following time; camposNew is therefore checked only after the wait.
TEST_P(Views, EachButtonTurnsToItsViewAndShowsOnlyItsGroups) {
    GetParam().button(*seat);
    EXPECT_EQ(seat->camPos, GetParam().view);
    EXPECT_EQ(shown(), GetParam().groups);
    EXPECT_TRUE(lock->CameraMove);
    run(2.0);
    EXPECT_EQ(seat->camposNew, GetParam().view);
    Transform* target = seat->waypoints[GetParam().view].get();
    EXPECT_NEAR(distance(seat->transform().position(), target->position()), 0, 1e-4f);
    EXPECT_NEAR(angle(seat->transform().rotation(), target->rotation()), 0, 0.5f);
}

// Views 0 and 1 show one turn button and one group of station buttons. Station views 2 to 7 show a
// single group whose index is the view plus 2.
INSTANTIATE_TEST_SUITE_P(
    Kitchen, Views,
    ::testing::Values(ViewCase{[](RoomControls2& s) { s.OnRightButtonClick(); }, 0, {0, 2}},
                      ViewCase{[](RoomControls2& s) { s.OnLeftButtonClick(); }, 1, {1, 3}},
                      ViewCase{[](RoomControls2& s) { s.OnTestoButtonClick(); }, 2, {4}},
                      ViewCase{[](RoomControls2& s) { s.OnSkovorodaButtonClick(); }, 3, {5}},
                      ViewCase{[](RoomControls2& s) { s.OnPelmeniButtonClick(); }, 4, {6}},
                      ViewCase{[](RoomControls2& s) { s.OnRezkaButtonClick(); }, 5, {7}},
                      ViewCase{[](RoomControls2& s) { s.OnButterButtonClick(); }, 6, {8}},
                      ViewCase{[](RoomControls2& s) { s.OnChaiButtonClick(); }, 7, {9}}));

TEST_F(KitchenSeat, ASecondTurnWithinTheLockIsIgnored) {
    seat->OnTestoButtonClick();
    run(0.3);
    seat->OnChaiButtonClick();
    EXPECT_EQ(seat->camPos, 2);
    // The first turn is now 0.45 s old and the lock is open. The press refused at 0.3 s did not
    // start it anew.
    run(0.15);
    seat->OnChaiButtonClick();
    EXPECT_EQ(seat->camPos, 7);
}

TEST_F(KitchenSeat, GlidesAFixedStepPerPhysicsStep) {
    seat->transform().setPosition({0, 1, 0});
    seat->OnLeftButtonClick();  // view 1 is 1 m away
    // Just over one 0.02 s physics step, so exactly one step of the seat's speed, 0.5 m, is taken.
    // The next frame completes the second step and the remaining half metre; easing by half the
    // distance would stop at 0.75.
    engine.frame(0.021);
    EXPECT_NEAR(seat->transform().position().x, 0.5f, 1e-4f);
    engine.frame(0.02);
    EXPECT_NEAR(seat->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(KitchenSeat, AViewWithoutAPoseLeavesTheSeatWhereItIs) {
    // Leaves poses for views 0 to 2, so the tea view 7 has none. The press still selects view 7,
    // and the seat must not read past the list or move.
    seat->waypoints.resize(3);
    seat->transform().setPosition({0, 1, 0});
    seat->OnChaiButtonClick();
    run(0.5);
    EXPECT_EQ(seat->camPos, 7);
    EXPECT_EQ(seat->transform().position(), (Vec3{0, 1, 0}));
    seat->camPos = -4;  // a value from the scene outside the views shows no group
    seat->chekPos();
    EXPECT_TRUE(shown().empty());
}

TEST_F(KitchenSeat, WithoutATurnLockEveryPressTurns) {
    // With the lock gone, two presses with no time between them must both count, so the missing
    // object may neither block the turn nor be required for it.
    destroyImmediate(&lock->gameObject());
    seat->OnTestoButtonClick();
    seat->OnChaiButtonClick();
    EXPECT_EQ(seat->camPos, 7);
}

}  // namespace
}  // namespace hn::test
