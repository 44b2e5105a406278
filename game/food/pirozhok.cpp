/*
 * Cooks at six stations: dough feeds frying, slicing feeds sandwiches, while dumplings and tea
 * work on their own. Each station's method first passes takeClick and then checks its own state
 * before it starts an animation or a bar. Finished food is added to counts, paid through addMoney
 * and shown by connectInventory. Slices and cups arrive through routines that run beside the bars,
 * not from them. update() reads the bars every frame and decides which buttons and state marks are
 * visible.
 */
#include "game/food/pirozhok.h"

#include <climits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/text.h"
#include "game/food/false_object_time.h"
#include "game/food/timer_kitchen.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

// The sum is made in a wider type and clamped, so 2147483640 plus 10 gives 2147483647 instead of
// overflowing.
int saturatingAdd(int a, int b) {
    long long v = static_cast<long long>(a) + b;
    return static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

void show(Text* label, int value) {
    if (label) label->text = std::to_string(value);
}
void show(const Ref<Text>& label, int value) { show(label.get(), value); }

void playState(const Ref<Animator>& anim, const char* state) {
    if (Animator* a = anim.get()) a->play(state);
}

void startBar(const Ref<TimerKitchen>& timer) {
    if (TimerKitchen* t = timer.get()) t->startTimer();
}

bool inProgress(const Ref<TimerKitchen>& timer) {
    const TimerKitchen* t = timer.get();
    return t && t->isProgress;
}

bool finishedBar(const Ref<TimerKitchen>& timer) {
    const TimerKitchen* t = timer.get();
    return t && t->isFinish;
}

/// Clears the bar's finished mark and hides its canvas (the station shows its starting look again).
void resetBar(const Ref<TimerKitchen>& timer, bool empty) {
    // Clearing the mark is what turns update() back to the starting look; the fill is emptied only
    // on request.
    TimerKitchen* t = timer.get();
    if (!t) return;
    t->isFinish = false;
    if (empty) t->setFill(0);
    setActive(t->canvasObj, false);
}

}  // namespace

// One lock serves all the stations, so a click on one blocks the others until timerKlick reopens
// it. It is taken before the other checks, hence a click that ends in a warning uses it too.
bool Pirozhok::takeClick() {
    if (!canklick) return false;
    canklick = false;
    startRoutine(timerKlick());
    return true;
}

Routine Pirozhok::timerKlick() {
    co_await WaitForSeconds(kClickLock);
    canklick = true;
}

// Repeated clicks do not prolong a warning: each starts its own wait and the earliest hides it.
// Without a falseObjectTime component no hiding is scheduled.
void Pirozhok::showWarning(const Ref<GameObject>& warning) {
    GameObject* w = warning.get();
    if (!w) return;
    w->setActive(true);
    if (auto* f = w->getComponent<falseObjectTime>()) f->falseTime();
}

void Pirozhok::createTesto() {
    if (!takeClick()) return;
    if (testoCount < kMaxTesto) {
        playState(testoAnim, "zames");
        startBar(timerTesto);
        testoCount += 1;
        show(textTesto, testoCount);
        // Recomputed from the batch count, not added to: with 3 pies left of one batch, a second
        // batch gives 10.
        canZhar = kPiesPerTesto * testoCount;  // its label waits for the next frying refresh
        if (testoCount == kMaxTesto) setActive(testoMesh, true);
    } else {
        showWarning(txtPredTesto);
        setActive(testoMesh, false);
    }
}

// Pies left from earlier frying are kept; only a zero is refilled from the batches, and it stays
// zero when there is no dough.
void Pirozhok::startZharka() {
    if (canZhar == 0) canZhar = kPiesPerTesto * testoCount;
    show(textCanZhar, canZhar);
}

// The pie is counted and paid at the click, not when the bar ends. canZhar must be lowered before
// refreshZharka, which derives the batch count from it.
void Pirozhok::zharkaPirog() {
    if (!takeClick()) return;
    if (testoCount <= 0 || canZhar <= 0) {
        showWarning(txtPredZharka);
        return;
    }
    playState(zharkaAnim, "zharka");
    startBar(timerZharka);
    counts.add(0, 1);
    addMoney(kPayPie);
    connectInventory();
    canZhar -= 1;
    refreshZharka();
}

void Pirozhok::refreshZharka() {
    // The batch count follows the pies left, in fives.
    if (canZhar == 0) {
        testoCount = 0;
        if (TimerKitchen* t = timerTesto.get()) t->setFill(0);
    } else if (canZhar >= 1 && canZhar <= kMaxTesto * kPiesPerTesto) {
        // Rounds up, so a started batch still counts: 7 pies give 11 / 5 = 2, 5 pies give 9 / 5 =
        // 1.
        testoCount = (canZhar + kPiesPerTesto - 1) / kPiesPerTesto;
    }
    show(textTesto, testoCount);
    show(textCanZhar, canZhar);
}

// Two clicks make a portion: the first, with varka true, starts the boil, the second takes
// kDumplings pieces and frees the pot. The bar is not checked here; the second click is held back
// by update(), which hides buttonPelmen while the bar runs.
void Pirozhok::varkaPelmen() {
    if (!takeClick()) return;
    if (varka) {
        playState(pelmenAnim, "varka");
        startBar(timerVarka);
        varka = false;
        return;
    }
    resetBar(timerVarka, true);
    playState(pelmenAnim, "vzyat");
    counts.add(1, kDumplings);
    addMoney(kPayDumplings);
    connectInventory();
    varka = true;
}

void Pirozhok::rezkaKolbasy() {
    if (!takeClick()) return;
    if (canButer != 0) {
        showWarning(txtPredRezka);
        return;
    }
    // During the cut canButer is still 0, so a second click gets this far and is dropped without a
    // warning.
    if (!rezkabool) return;
    playState(rezkaAnim, "rezka");
    startBar(timerRezka);
    rezkabool = false;
    startRoutine(rezkaCour());
}

Routine Pirozhok::rezkaCour() {
    co_await WaitForSeconds(kSliceTime);
    rezkabool = true;
    canButer = saturatingAdd(canButer, kSlices);
    canButConn();
}

// Each sandwich uses one slice. The last one brings canButer to 0, which is also what lets
// rezkaKolbasy cut again.
void Pirozhok::sobiranieButera() {
    if (!takeClick()) return;
    if (canButer < 1) {
        showWarning(txtPodButer);
        return;
    }
    playState(buterAnim, "buter");
    startBar(timerButer);
    counts.add(2, 1);
    addMoney(kPaySandwich);
    connectInventory();
    canButer -= 1;
    canButConn();
    if (canButer == 0) resetBar(timerRezka, false);  // the whole sausage shows again
}

// kip tells the two uses apart: off, a click starts the boil; on, it pours one cup. The finished
// mark of the previous boil has to be cleared at the start, as it outlives the last cup.
void Pirozhok::teapotStart() {
    if (!takeClick()) return;
    if (!kip) {
        startBar(timerTea);
        kip = true;
        if (TimerKitchen* t = timerTea.get()) t->isFinish = false;
        startRoutine(teaCour());
        return;
    }
    // A pour needs the boiled kettle, no pour in the last kPourLock, and a cup left in it.
    if (!finishedBar(timerTea) || teabut || canTea <= 0) return;
    teabut = true;
    startRoutine(teaButton());
    playState(teaAnim, "tea");
    counts.add(3, 1);
    addMoney(kPayTea);
    connectInventory();
    canTea -= 1;
    show(canTeatxt, canTea);
    // The last cup turns the kettle off; its finished mark stays until it is put on again.
    if (canTea == 0) kip = false;
}

// Runs on its own clock beside the bar, so teapotStart asks for both the finished mark and a cup.
// The cups are set to kCups, not added to what was there.
Routine Pirozhok::teaCour() {
    co_await WaitForSeconds(kBoilTime);
    canTea = kCups;
    show(canTeatxt, canTea);
}

Routine Pirozhok::teaButton() {
    co_await WaitForSeconds(kPourLock);
    teabut = false;
}

void Pirozhok::connectInventory() {
    for (int i = 0; i < counts.size(); ++i) show(at(txtCounts, i), counts.get(i));
}

// Two sums are kept: money for the label on this screen and the stored total, which is read and
// rewritten at each payment. They may differ, since money is not loaded from the store here.
void Pirozhok::addMoney(int x) {
    money = saturatingAdd(money, x);
    show(money_txt, money);
    PlayerPrefs::setInt(prefkeys::kMoney, saturatingAdd(PlayerPrefs::getInt(prefkeys::kMoney, 0), x));
}

void Pirozhok::canButConn() { show(txtcanButer, canButer); }

// Visibility is rewritten every frame from the bars, so code that switches one of these objects
// elsewhere is overruled on the next update. A missing bar counts as neither running nor finished,
// which leaves its button shown.
void Pirozhok::update() {
    setActive(buttonTesto, !inProgress(timerTesto));
    setActive(buttonZharka, !inProgress(timerZharka));
    setActive(buttonPelmen, !inProgress(timerVarka));
    setActive(buttonRezka, !inProgress(timerRezka));
    setActive(buttonButer, !inProgress(timerButer));
    setActive(buttonTea, !inProgress(timerTea));

    bool boiled = finishedBar(timerVarka);
    setActive(text2, boiled);
    setActive(text1, !boiled);
    bool sliced = finishedBar(timerRezka);
    setActive(narez, sliced);
    setActive(textr2, sliced);
    setActive(neNarez, !sliced);
    setActive(textr1, !sliced);
    // The hot-tea mark says a cup can be poured: the kettle has boiled and still holds one.
    bool tea = finishedBar(timerTea) && canTea > 0;
    setActive(textkip2, tea);
    setActive(textkip1, !tea);
}

void Pirozhok::reflect(Reflect<Pirozhok>& r) {
    r.field("counts", &Pirozhok::counts)
        .field("txtCounts", &Pirozhok::txtCounts)
        .field("canklick", &Pirozhok::canklick)
        .field("money", &Pirozhok::money)
        .field("money_txt", &Pirozhok::money_txt)
        .field("testoCount", &Pirozhok::testoCount)
        .field("textTesto", &Pirozhok::textTesto)
        .field("canZhar", &Pirozhok::canZhar)
        .field("textCanZhar", &Pirozhok::textCanZhar)
        .field("varka", &Pirozhok::varka)
        .field("rezkabool", &Pirozhok::rezkabool)
        .field("canButer", &Pirozhok::canButer)
        .field("txtcanButer", &Pirozhok::txtcanButer)
        .field("kip", &Pirozhok::kip)
        .field("canTea", &Pirozhok::canTea)
        .field("canTeatxt", &Pirozhok::canTeatxt)
        .field("teabut", &Pirozhok::teabut)
        .field("timerTesto", &Pirozhok::timerTesto)
        .field("timerZharka", &Pirozhok::timerZharka)
        .field("timerVarka", &Pirozhok::timerVarka)
        .field("timerRezka", &Pirozhok::timerRezka)
        .field("timerButer", &Pirozhok::timerButer)
        .field("timerTea", &Pirozhok::timerTea)
        .field("buttonTesto", &Pirozhok::buttonTesto)
        .field("buttonZharka", &Pirozhok::buttonZharka)
        .field("buttonPelmen", &Pirozhok::buttonPelmen)
        .field("buttonRezka", &Pirozhok::buttonRezka)
        .field("buttonButer", &Pirozhok::buttonButer)
        .field("buttonTea", &Pirozhok::buttonTea)
        .field("testoAnim", &Pirozhok::testoAnim)
        .field("zharkaAnim", &Pirozhok::zharkaAnim)
        .field("pelmenAnim", &Pirozhok::pelmenAnim)
        .field("rezkaAnim", &Pirozhok::rezkaAnim)
        .field("buterAnim", &Pirozhok::buterAnim)
        .field("teaAnim", &Pirozhok::teaAnim)
        .field("testoMesh", &Pirozhok::testoMesh)
        .field("txtPredTesto", &Pirozhok::txtPredTesto)
        .field("txtPredZharka", &Pirozhok::txtPredZharka)
        .field("txtPredRezka", &Pirozhok::txtPredRezka)
        .field("txtPodButer", &Pirozhok::txtPodButer)
        .field("text1", &Pirozhok::text1)
        .field("text2", &Pirozhok::text2)
        .field("neNarez", &Pirozhok::neNarez)
        .field("narez", &Pirozhok::narez)
        .field("textr1", &Pirozhok::textr1)
        .field("textr2", &Pirozhok::textr2)
        .field("textkip1", &Pirozhok::textkip1)
        .field("textkip2", &Pirozhok::textkip2)
        .method("createTesto", &Pirozhok::createTesto)
        .method("startZharka", &Pirozhok::startZharka)
        .method("backZhar", &Pirozhok::backZhar)
        .method("zharkaPirog", &Pirozhok::zharkaPirog)
        .method("varkaPelmen", &Pirozhok::varkaPelmen)
        .method("rezkaKolbasy", &Pirozhok::rezkaKolbasy)
        .method("sobiranieButera", &Pirozhok::sobiranieButera)
        .method("teapotStart", &Pirozhok::teapotStart)
        .method("connectInventory", &Pirozhok::connectInventory)
        .method("addMoney", &Pirozhok::addMoney)
        .method("canButConn", &Pirozhok::canButConn);
}

}  // namespace hn
