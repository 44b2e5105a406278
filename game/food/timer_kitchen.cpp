#include "game/food/timer_kitchen.h"

#include "engine/ui/image.h"
#include "game/night/night_objects.h"

namespace hn {

float TimerKitchen::fill() const {
    const Image* img = imgFill.get();
    return img ? img->fillAmount() : 0.0f;
}

void TimerKitchen::setFill(float f) {
    if (Image* img = imgFill.get()) img->setFillAmount(f);
}

void TimerKitchen::startTimer() {
    setActive(canvasObj, true);
    setFill(0);
    // A restart replaces the running fill instead of filling twice as fast.
    stopRoutine(running_);
    running_ = startRoutine(cour());
}

Routine TimerKitchen::cour() {
    // The image clamps the fill, so adding steps always lands on exactly 1 in the end.
    while (true) {
        setFill(fill() + speed);
        co_await WaitForSeconds(kTick);
        if (!imgFill) co_return;  // the bar is gone: nothing left to fill
        if (fill() == 1.0f) break;
    }
    isFinish = true;
    if (barSbros) setFill(0);
}

void TimerKitchen::update() {
    if (!imgFill) return;
    float f = fill();
    isProgress = f > 0.0f && f < 1.0f;
}

void TimerKitchen::reflect(Reflect<TimerKitchen>& r) {
    r.field("imgFill", &TimerKitchen::imgFill)
        .field("speed", &TimerKitchen::speed)
        .field("isFinish", &TimerKitchen::isFinish)
        .field("isProgress", &TimerKitchen::isProgress)
        .field("barSbros", &TimerKitchen::barSbros)
        .field("canvasObj", &TimerKitchen::canvasObj)
        .method("startTimer", &TimerKitchen::startTimer);
}

}  // namespace hn
