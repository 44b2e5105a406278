/*
 * Runs the sprint as a two-state switch shared with the first-person controller. The pointer
 * handlers change isrunning and the controller's isrun together, and the physics step moves the
 * bar's fill tick by tick and ends the run when it is empty.
 */
#include "game/player/stamina.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/player/first_person_controller.h"

namespace hn {

namespace {
constexpr float kTick = 0.075f;  // physics seconds per stamina tick
}

void Stamina::start() { controller = Engine::current()->findObjectOfType<FirstPersonController>(); }

void Stamina::OnPointerDown() {
    FirstPersonController* c = controller.get();
    Image* bar = timerImage.get();
    if (!c || !bar) return;
    // These conditions are tested only at the press: a refused press is not retried, so the button
    // must be pressed again once more than 5 % is left.
    if (c->movingl && c->Grounded && bar->fillAmount() > 0.05f) {
        isrunning = true;
        c->isrun = true;
    }
}

void Stamina::OnPointerUP() {
    isrunning = false;
    if (FirstPersonController* c = controller.get()) c->isrun = false;
}

void Stamina::fixedUpdate() {
    timer += Time::fixedDeltaTime();
    if (timer < kTick) return;
    // The overshoot is dropped, not carried over: with 0.02 s steps the tick falls on the fourth
    // step, every 0.08 s.
    timer = 0;
    Image* bar = timerImage.get();
    if (!bar) return;
    if (isrunning) {
        // A boostStamina of 2 halves the drain; it must not be zero.
        bar->setFillAmount(bar->fillAmount() - speed_Stamina / boostStamina);
        if (bar->fillAmount() == 0) {
            isrunning = false;
            if (FirstPersonController* c = controller.get()) c->isrun = false;
            if (AudioSource* a = aud.get()) a->play();
        }
    } else if (bar->fillAmount() != 1) {
        bar->setFillAmount(bar->fillAmount() + reload_speed_Stamina);
    }
}

void Stamina::reflect(Reflect<Stamina>& r) {
    r.field("boostStamina", &Stamina::boostStamina)
        .field("speed_Stamina", &Stamina::speed_Stamina)
        .field("reload_speed_Stamina", &Stamina::reload_speed_Stamina)
        .field("aud", &Stamina::aud)
        .field("isrunning", &Stamina::isrunning)
        .field("timerImage", &Stamina::timerImage)
        .field("controller", &Stamina::controller)
        .field("timer", &Stamina::timer)
        .method("OnPointerDown", &Stamina::OnPointerDown)
        .method("OnPointerUP", &Stamina::OnPointerUP);
}

}  // namespace hn
