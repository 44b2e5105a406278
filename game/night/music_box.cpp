#include "game/night/music_box.h"

#include "engine/core/random.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr float kHintBelow = 0.2f;
}

// ------------------------------------------------------------------ music box

void TimerShkatulka::start() { startRoutine(step()); }

bool TimerShkatulka::panelShown() const {
    // Without a panel nothing can hide the button.
    CanvasGroup* g = canv.get();
    return !g || g->alpha != 0;
}

void TimerShkatulka::onPointerDown(PointerEventData&) {
    if (!panelShown()) return;
    if (AudioSource* s = aud.get()) s->play();
    ispointUp = true;
}

void TimerShkatulka::onPointerUp(PointerEventData&) {
    if (!panelShown()) return;
    if (AudioSource* s = aud.get()) s->play();
    ispointUp = false;
}

Routine TimerShkatulka::step() {
    while (true) {
        co_await WaitForSeconds(kStepSeconds);
        Image* bar = timerImage.get();
        if (!ispointUp) {
            AudioSource* s = aud.get();
            if (audStop) {
                if (s) s->play();
                audStop = false;
            }
            if (bar) {
                bar->setFillAmount(bar->fillAmount() - speed_Stamina);
                // An empty box asks for the kill at every step; the death sequence takes only the first.
                if (bar->fillAmount() == 0)
                    if (CCTV* tv = CCTV::instance.get()) tv->deathGG();
            }
            if (s && !clips.empty()) s->clip = clips.front();
        }
        co_await NextFrame{};
        bar = timerImage.get();
        if (ispointUp && bar && bar->fillAmount() != 0) {
            audStop = true;
            bar->setFillAmount(bar->fillAmount() + reload_speed_Stamina);
            if (AudioSource* s = aud.get()) s->pause();
        }
        if (bar) setActive(pods, bar->fillAmount() < kHintBelow);
    }
}

void TimerShkatulka::reflect(Reflect<TimerShkatulka>& r) {
    r.field("timerImage", &TimerShkatulka::timerImage)
        .field("speed_Stamina", &TimerShkatulka::speed_Stamina)
        .field("reload_speed_Stamina", &TimerShkatulka::reload_speed_Stamina)
        .field("ispointUp", &TimerShkatulka::ispointUp)
        .field("audStop", &TimerShkatulka::audStop)
        .field("aud", &TimerShkatulka::aud)
        .field("clips", &TimerShkatulka::clips)
        .field("canv", &TimerShkatulka::canv)
        .field("pods", &TimerShkatulka::pods);
}

// ------------------------------------------------------------------ dancing monster

void skibidiDopTimer::start() { startRoutine(dances()); }

Routine skibidiDopTimer::dances() {
    // The visitors' scheduler writes this night's ranges at its own start. Every start of a scene runs in
    // the same frame, so one frame later they are in place whichever of the two started first.
    co_await NextFrame{};
    while (true) {
        co_await WaitForSeconds(Random::range(timerGeneration.x, timerGeneration.y));
        skibidibool = true;
        setActive(predText, true);
        if (Animator* a = anim.get()) a->play("dance");
        kick = false;
        setActive(skibidi, true);
        co_await WaitForSeconds(Random::range(timerWait.x, timerWait.y));
        if (kick) continue;
        if (deathScream* d = deathScream::instance.get()) {
            d->toil = true;
            d->death();
        }
        co_return;
    }
}

void skibidiDopTimer::update() {
    CCTV* tv = CCTV::instance.get();
    bool show = skibidibool && tv && tv->lastCamera == kCamera;
    if (GameObject* b = skibidiButton.get(); b && b->activeSelf() != show) b->setActive(show);
}

void skibidiDopTimer::kickSkibidi() {
    if (!skibidibool) return;  // nothing dances: the button is hidden then, and a stray call must not
                               // hide the next dance's monster a second later
    kick = true;
    skibidibool = false;
    if (Animator* a = anim.get()) a->play("smyv");
    setActive(predText, false);
    startRoutine(hideAfterFlush());
}

Routine skibidiDopTimer::hideAfterFlush() {
    co_await WaitForSeconds(kFlushSeconds);
    setActive(skibidi, false);
}

void skibidiDopTimer::reflect(Reflect<skibidiDopTimer>& r) {
    r.field("timerGeneration", &skibidiDopTimer::timerGeneration)
        .field("timerWait", &skibidiDopTimer::timerWait)
        .field("skibidibool", &skibidiDopTimer::skibidibool)
        .field("kick", &skibidiDopTimer::kick)
        .field("skibidi", &skibidiDopTimer::skibidi)
        .field("anim", &skibidiDopTimer::anim)
        .field("predText", &skibidiDopTimer::predText)
        .field("skibidiButton", &skibidiDopTimer::skibidiButton)
        .method("kickSkibidi", &skibidiDopTimer::kickSkibidi);
}

}  // namespace hn
