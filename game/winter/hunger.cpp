/*
 * Drains the bars in a routine begun by start and turns the first empty one into a death call on
 * HPDruzhok, while the feeding volumes add fill to the same bars through golodManager::instance.
 * The index 0 to 3 ties the parts together: bar(), death() and the flags array in the trigger must
 * keep the same order.
 */
#include "game/winter/hunger.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/player/hp_druzhok.h"

namespace hn {

Image* golodManager::bar(int index) const {
    switch (index) {
        case 0: return kurbobar.get();
        case 1: return genabar.get();
        case 2: return uchbar.get();
        case 3: return petrbar.get();
        default: return nullptr;
    }
}

void golodManager::start() { startRoutine(golodovka()); }

Routine golodManager::golodovka() {
    while (true) {
        co_await WaitForSeconds(kTick);
        // With x at 0.01 a bar loses 0.05 a second, so a fill of 1 lasts about 20 seconds without
        // food.
        for (int i = 0; i < 4; ++i)
            if (Image* b = bar(i)) b->setFillAmount(b->fillAmount() - x);
        // The player dies once: the first empty bar (in the fixed order) kills, later ticks only drain.
        if (dead) continue;
        for (int i = 0; i < 4; ++i) {
            Image* b = bar(i);
            // The comparison is with exactly 0, so it relies on the fill amount stopping there
            // instead of going negative.
            if (b && b->fillAmount() == 0) {
                dead = true;
                death(i);
                break;
            }
        }
    }
}

void golodManager::death(int index) {
    HPDruzhok* hp = HPDruzhok::instance.get();
    // golodovka has set dead before calling, so without a health hub the death is not tried again
    // on a later tick.
    if (!hp) return;
    switch (index) {
        case 0: hp->deathKurbo(); break;
        case 1: hp->deathZoze(); break;
        case 2: hp->deathUch(); break;
        case 3: hp->deathZuva(); break;
        default: break;
    }
}

void golodManager::reflect(Reflect<golodManager>& r) {
    r.field("kurbobar", &golodManager::kurbobar)
        .field("genabar", &golodManager::genabar)
        .field("uchbar", &golodManager::uchbar)
        .field("petrbar", &golodManager::petrbar)
        .field("x", &golodManager::x)
        .field("dead", &golodManager::dead)
        .method("death", &golodManager::death);
}

void kormTriggerW::onTriggerEnter(Collider& other) {
    GameObject& pie = other.gameObject();
    if (!pie.compareTag("pirog")) return;
    // A pie that bounces back through the volume, or lies in it, feeds once.
    std::erase_if(fed_, [](const Ref<GameObject>& r) { return !r; });
    for (const Ref<GameObject>& r : fed_)
        if (r.get() == &pie) return;
    // Recorded before the manager is looked up, so a pie entering while there is none still counts
    // as used.
    fed_.push_back(&pie);
    if (golodManager* g = golodManager::instance.get()) {
        // Same order as bar(): with zoze and zuva set, bars 1 and 3 each gain 0.05.
        const bool flags[4] = {kurbo, zoze, uchilka, zuva};
        for (int i = 0; i < 4; ++i)
            if (Image* b = flags[i] ? g->bar(i) : nullptr) b->setFillAmount(b->fillAmount() + kFeed);
    }
    if (AudioSource* a = aud.get()) a->play();
}

void kormTriggerW::reflect(Reflect<kormTriggerW>& r) {
    r.field("kurbo", &kormTriggerW::kurbo)
        .field("zoze", &kormTriggerW::zoze)
        .field("uchilka", &kormTriggerW::uchilka)
        .field("zuva", &kormTriggerW::zuva)
        .field("aud", &kormTriggerW::aud);
}

}  // namespace hn
