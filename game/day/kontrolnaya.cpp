/*
 * Runs a timed test of three sums as a small state machine. startMiniGame resets everything and
 * enters Running, and genPrim then puts up each sum, with its answers dealt by fillSlots. otvet
 * either moves on to the next sum or fails the test, while the countdown routine drains the bar
 * alongside. finished and scream are the two ways out: each leaves Running first, so whichever
 * comes second does nothing.
 */
#include "game/day/kontrolnaya.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"
#include "game/player/hp_druzhok.h"

namespace hn {

namespace {

void show(const Ref<Text>& label, const std::string& s) {
    if (Text* t = label.get()) t->text = s;
}

}  // namespace

void Kontrolnaya::start() { sl = PlayerPrefs::getInt(prefkeys::kSl, 1); }

// The image's own fill wins when there is one, as it does in countdown; fill_ stands in without
// it.
float Kontrolnaya::fill() const {
    if (Image* bar = timerImage.get()) return bar->fillAmount();
    return fill_;
}

// Alpha alone would leave an invisible panel that still takes touches, so the two input flags
// change with it.
void Kontrolnaya::setPanel(bool shown) {
    if (CanvasGroup* g = canvgr.get()) {
        g->alpha = shown ? 1.0f : 0.0f;
        g->interactable = shown;
        g->blocksRaycasts = shown;
    }
}

void Kontrolnaya::startMiniGame() {
    // The catch may come before this component's start: the first sum must already follow the difficulty.
    sl = PlayerPrefs::getInt(prefkeys::kSl, 1);
    fill_ = 1;
    if (Image* bar = timerImage.get()) bar->setFillAmount(1);
    setActive(galka, false);
    setPanel(true);
    // genPrim adds one before showing the number, so the first sum is numbered 1.
    number = 0;
    state_ = State::Running;
    // A countdown left from an earlier test would find the state Running again and drain the bar
    // together with the new one.
    if (countdown_) stopRoutine(countdown_);
    countdown_ = 0;
    genPrim();
    if (state_ == State::Running) countdown_ = startRoutine(countdown());
}

// The fourth call means three right answers, so it ends the test instead of making a sum. At
// difficulty 0 the sums only add and subtract; otherwise each sum has an even chance of containing
// a product.
void Kontrolnaya::genPrim() {
    number += 1;
    show(number_text, std::to_string(number));
    if (number == 4) {
        finished();
        return;
    }
    if (sl == 0 || Random::range(0, 2) == 1)
        GeneratePrimer1();
    else
        GeneratePrimer();
}

// The product is taken before the sum or difference. With a 50, b 3 and c 7 the result is 29 for
// "-" and 71 for "+". It can be negative: 5 - 4 * 9 gives -31.
void Kontrolnaya::GeneratePrimer() {
    int a = Random::range(1, 99), b = Random::range(1, 5), c = Random::range(1, 10), s = Random::range(0, 2);
    show(count1, std::to_string(a));
    show(count2, std::to_string(b));
    show(count3, std::to_string(c));
    show(znak1, s == 1 ? "-" : "+");
    show(znak2, "*");
    result = s == 1 ? a - b * c : a + b * c;
    fillSlots();
}

// The two signs are always opposite. With 50, 3 and 7, s = 1 gives 50 - 3 + 7 = 54 and s = 0 gives
// 50 + 3 - 7 = 46. Difficulty 0 redraws the first number from 1 to 9.
void Kontrolnaya::GeneratePrimer1() {
    int a = Random::range(1, 99), b = Random::range(1, 5), c = Random::range(1, 10);
    if (sl == 0) a = Random::range(1, 10);
    int s = Random::range(0, 2);
    show(count1, std::to_string(a));
    show(count2, std::to_string(b));
    show(count3, std::to_string(c));
    show(znak1, s == 1 ? "-" : "+");
    show(znak2, s == 1 ? "+" : "-");
    result = s == 1 ? a - b + c : a + b - c;
    fillSlots();
}

// The right answer goes to slot 0 or 1. Other slots draw from 20 below to 19 above it, so a result
// of 29 gives 9 to 48. Such a draw may equal the result, and otvet accepts it because it compares
// values, not positions.
void Kontrolnaya::fillSlots() {
    int k = Random::range(0, 2);
    slots_.assign(result_text.size(), 0);
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = static_cast<int>(i) == k ? result : Random::range(result - 20, result + 20);
        show(result_text[i], std::to_string(slots_[i]));
    }
}

void Kontrolnaya::otvet(int index) {
    if (state_ != State::Running) return;
    if (index < 0 || index >= static_cast<int>(slots_.size())) return;
    if (slots_[static_cast<size_t>(index)] != result) {
        scream();
        return;
    }
    genPrim();
    setActive(galka, true);
    startRoutine(galkaHide());
}

void Kontrolnaya::finished() {
    if (state_ != State::Running) return;
    state_ = State::Passed;
    if (countdown_) stopRoutine(countdown_);
    countdown_ = 0;
    setPanel(false);
    if (AudioSource* a = aud.get()) a->play();
    startRoutine(finishLater());
}

void Kontrolnaya::scream() {
    if (state_ != State::Running) return;
    state_ = State::Failed;
    if (countdown_) stopRoutine(countdown_);
    countdown_ = 0;
    if (HPDruzhok* hp = HPDruzhok::instance.get()) hp->deathUch();
}

// Each half second takes 0.01 off a full bar of 1, so a test lasts about 50 s.
Routine Kontrolnaya::countdown() {
    while (state_ == State::Running) {
        co_await WaitForSeconds(0.5);
        // The clamp makes fill_ land exactly on 0, which the equality test below relies on when
        // there is no image.
        fill_ = std::max(0.0f, fill_ - 0.01f);
        float now = fill_;
        if (Image* bar = timerImage.get()) {
            bar->setFillAmount(bar->fillAmount() - 0.01f);
            now = bar->fillAmount();
        }
        if (now == 0) {
            countdown_ = 0;  // this routine ends by itself once the test is over
            scream();
        }
    }
}

Routine Kontrolnaya::galkaHide() {
    co_await WaitForSeconds(1.0);
    setActive(galka, false);
}

// The hub is looked up after the wait, so one that appears during that second is still told of the
// pass.
Routine Kontrolnaya::finishLater() {
    co_await WaitForSeconds(1.0);
    if (HPDruzhok* hp = HPDruzhok::instance.get()) hp->primFinish();
}

void Kontrolnaya::reflect(Reflect<Kontrolnaya>& r) {
    r.field("count1", &Kontrolnaya::count1)
        .field("znak1", &Kontrolnaya::znak1)
        .field("count2", &Kontrolnaya::count2)
        .field("znak2", &Kontrolnaya::znak2)
        .field("count3", &Kontrolnaya::count3)
        .field("timerImage", &Kontrolnaya::timerImage)
        .field("result", &Kontrolnaya::result)
        .field("result_text", &Kontrolnaya::result_text)
        .field("number_text", &Kontrolnaya::number_text)
        .field("number", &Kontrolnaya::number)
        .field("galka", &Kontrolnaya::galka)
        .field("canvgr", &Kontrolnaya::canvgr)
        .field("aud", &Kontrolnaya::aud)
        .field("sl", &Kontrolnaya::sl)
        .method("startMiniGame", &Kontrolnaya::startMiniGame)
        .method("otvet", &Kontrolnaya::otvet)
        .method("finished", &Kontrolnaya::finished)
        .method("genPrim", &Kontrolnaya::genPrim)
        .method("GeneratePrimer", &Kontrolnaya::GeneratePrimer)
        .method("GeneratePrimer1", &Kontrolnaya::GeneratePrimer1)
        .method("scream", &Kontrolnaya::scream);
}

}  // namespace hn
