/*
 * Runs two chains of routines, one for Zoze or Dizevever and one for Boo, that pass control
 * between a pause and a visit. start() has to settle the time factor first, then chekNight scales
 * the ranges with it, and then the chains may draw their times. A visit clears its kick flags,
 * shows the visitor, resets its feeding trigger and waits; the kicking methods set a flag during
 * that wait, and the visit reads it when the wait ends. A set flag starts the next pause, a clear
 * one leads to deathScream and ends the chain.
 */
#include "game/food/oborona_kurbo_zoze.h"

#include <iterator>

#include "engine/core/random.h"
#include "engine/services/player_prefs.h"
#include "game/food/eat_trigger.h"
#include "game/menu/pref_keys.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

struct NightRow {
    Vec2 zozeGeneration, zoze, booGeneration, boo, dancerGeneration, dancerWait;
};

// By night value 2 to 6 (nights 1 to 5), seconds before the difficulty factor. On the first night Boo and
// the dancing monster in practice never come.
constexpr NightRow kNights[] = {
    {{90, 140}, {20, 30}, {99999, 99999}, {20, 30}, {9999999, 9999999}, {9999999, 9999999}},
    {{40, 90}, {20, 30}, {99999, 99999}, {20, 30}, {70, 100}, {20, 30}},
    {{40, 90}, {20, 30}, {70, 100}, {20, 30}, {45, 60}, {20, 30}},
    {{35, 90}, {20, 30}, {50, 100}, {20, 30}, {35, 60}, {15, 25}},
    {{30, 85}, {15, 30}, {40, 100}, {15, 30}, {20, 50}, {15, 25}},
};
// Night value of the first table row, so value 4 reads row 2, the third line.
constexpr int kFirstNight = 2;

float draw(Vec2 range) { return Random::range(range.x, range.y); }

// Both calls are needed: emptying the bar leaves the last wish marked as satisfied, and a new wish
// leaves the bar's fill alone.
void startHungry(const Ref<eatTrigger>& t) {
    if (eatTrigger* e = t.get()) {
        e->startHungry();
        e->randomFeed();
    }
}

}  // namespace

void OboronaKurboZoze::start() {
    sl = PlayerPrefs::getInt(prefkeys::kSl, 1);
    switch (sl) {
        case 0:
            koef = 1.15f;
            setActive(doorDynamic, false);
            setActive(doorStatic, true);
            setActive(windowDynamic, false);
            setActive(handHint, false);
            break;
        case 1:
        case 2:
            koef = sl == 1 ? 1.0f : 0.85f;
            setActive(doorDynamic, true);
            setActive(doorStatic, false);
            setActive(windowDynamic, true);
            break;
        default:
            break;  // the factor and the objects keep their scene values
    }
    chekNight();
    startRoutine(randomGenerateZoze());
    startRoutine(randomGenerateBOO());
}

// A value outside 2 to 6, such as the default 1 of an unset night, leaves the ranges as they were.
// They are still multiplied by koef, so a second call would scale them again; table nights are
// rewritten first and can be repeated. With value 2 and difficulty 2, the Zoze pause of 90 to 140
// s becomes 76.5 to 119 s.
void OboronaKurboZoze::chekNight() {
    CCTV* tv = CCTV::instance.get();
    bool custom = tv && tv->customday;
    lvl = custom ? PlayerPrefs::getInt(prefkeys::kCustom, 2) : PlayerPrefs::getInt(prefkeys::kLvl, 1);

    // With no dancing timer registered both pointers stay null, and the writes and scaling below
    // skip them.
    DancerRanges dancer = dancerTimer ? dancerTimer() : DancerRanges{};
    // Wide: the stored night may be any int.
    long long row = static_cast<long long>(lvl) - kFirstNight;
    if (row >= 0 && row < static_cast<long long>(std::size(kNights))) {
        const NightRow& n = kNights[row];
        timeZozeGeneration = n.zozeGeneration;
        timeZoze = n.zoze;
        timebooGeneration = n.booGeneration;
        timeboo = n.boo;
        if (dancer.timerGeneration) *dancer.timerGeneration = n.dancerGeneration;
        if (dancer.timerWait) *dancer.timerWait = n.dancerWait;
    }
    // Whatever the night, the difficulty scales every pause and visit.
    for (Vec2* r : {&timeZozeGeneration, &timeZoze, &timebooGeneration, &timeboo, dancer.timerGeneration,
                    dancer.timerWait})
        if (r) *r = *r * koef;
}

Routine OboronaKurboZoze::randomGenerateZoze() {
    co_await WaitForSeconds(draw(timeZozeGeneration));
    startRoutine(generationZoze());
}

Routine OboronaKurboZoze::generationZoze() {
    // Left set, the flags of the last visit would count as feeding in this one and could pick the
    // wrong visitor to leave.
    kickG = kickP = genab = petrb = false;
    // A roll of 6 or more brings Zoze, a lower one Dizevever; genab and petrb remember which, for
    // leaving and for the kill.
    if (Random::range(0, 10) >= 6) {
        setActive(zoze, true);
        startHungry(eatrg);
        genab = true;
    } else {
        setActive(zuva, true);
        startHungry(eatrp);
        petrb = true;
    }
    // The visitor stands there for the whole visit, even once it has been fed.
    co_await WaitForSeconds(draw(timeZoze));
    if (kickG || kickP) {
        startRoutine(randomGenerateZoze());
        setActive(genab ? zoze : zuva, false);  // the one who came leaves
    } else {
        deathPlayerZoze();
    }
}

Routine OboronaKurboZoze::randomGenerateBOO() {
    co_await WaitForSeconds(draw(timebooGeneration));
    startRoutine(generationBoo());
}

Routine OboronaKurboZoze::generationBoo() {
    kickB = false;
    setActive(by, true);
    setActive(byOrig, false);
    startHungry(eatrb);
    co_await WaitForSeconds(draw(timeboo));
    // A fed Boo was already sent back by kickingBoo.
    if (kickB)
        startRoutine(randomGenerateBOO());
    else
        deathPlayerBoo();
}

// Does not shorten the visit: generationBoo waits out its drawn time and starts the next pause
// after it. A Boo fed 5 s into a 20 s visit is gone at 7 s, while the pause begins at 20 s.
void OboronaKurboZoze::kickingBoo() {
    kickB = true;
    setActive(byOrig, true);
    startRoutine(falseBooScream());
}

// The shortest pause from the table, 40 s times 0.85, is 34 s, so even a Boo fed at the very end
// is hidden before the next visit shows it.
Routine OboronaKurboZoze::falseBooScream() {
    co_await WaitForSeconds(kBooLeave);
    setActive(by, false);
}

void OboronaKurboZoze::kickingKurbo() {
    if (CCTV* tv = CCTV::instance.get()) tv->isHideGG = true;
}

// The flag naming the killer is set before death() runs. generationZoze sets one of genab and
// petrb for each visit; with neither set nothing happens.
void OboronaKurboZoze::deathPlayerZoze() {
    deathScream* d = deathScream::instance.get();
    if (!d) return;
    if (genab) {
        d->zoze = true;
        d->death();
    }
    if (petrb) {
        d->zuva = true;
        d->death();
    }
}

void OboronaKurboZoze::deathPlayerBoo() {
    if (deathScream* d = deathScream::instance.get()) {
        d->boo = true;
        d->death();
    }
}

void OboronaKurboZoze::reflect(Reflect<OboronaKurboZoze>& r) {
    r.field("zoze", &OboronaKurboZoze::zoze)
        .field("zuva", &OboronaKurboZoze::zuva)
        .field("by", &OboronaKurboZoze::by)
        .field("byOrig", &OboronaKurboZoze::byOrig)
        .field("eatrg", &OboronaKurboZoze::eatrg)
        .field("eatrp", &OboronaKurboZoze::eatrp)
        .field("eatrb", &OboronaKurboZoze::eatrb)
        .field("timeZozeGeneration", &OboronaKurboZoze::timeZozeGeneration)
        .field("timeZoze", &OboronaKurboZoze::timeZoze)
        .field("timebooGeneration", &OboronaKurboZoze::timebooGeneration)
        .field("timeboo", &OboronaKurboZoze::timeboo)
        .field("kickG", &OboronaKurboZoze::kickG)
        .field("kickP", &OboronaKurboZoze::kickP)
        .field("kickB", &OboronaKurboZoze::kickB)
        .field("genab", &OboronaKurboZoze::genab)
        .field("petrb", &OboronaKurboZoze::petrb)
        .field("lvl", &OboronaKurboZoze::lvl)
        .field("sl", &OboronaKurboZoze::sl)
        .field("koef", &OboronaKurboZoze::koef)
        .field("doorDynamic", &OboronaKurboZoze::doorDynamic)
        .field("doorStatic", &OboronaKurboZoze::doorStatic)
        .field("windowDynamic", &OboronaKurboZoze::windowDynamic)
        .field("handHint", &OboronaKurboZoze::handHint)
        .method("kickingBoo", &OboronaKurboZoze::kickingBoo)
        .method("kickingZoze", &OboronaKurboZoze::kickingZoze)
        .method("kickingZuva", &OboronaKurboZoze::kickingZuva)
        .method("kickingKurbo", &OboronaKurboZoze::kickingKurbo)
        .method("deathPlayerZoze", &OboronaKurboZoze::deathPlayerZoze)
        .method("deathPlayerBoo", &OboronaKurboZoze::deathPlayerBoo);
}

}  // namespace hn
