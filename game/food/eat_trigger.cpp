/*
 * Feeds a visitor with food that enters its trigger. `randomFeed` draws the wanted kind, how much
 * each piece fills and how many pieces are wanted; `feed` compares the arriving food with that
 * wish and raises the hunger bar. A full bar leads through `full` to `finished`, which tells the
 * cameras or the visitors' controller once and then stays shut until the next `randomFeed`.
 */
#include "game/food/eat_trigger.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/food/index_pirog.h"
#include "game/food/oborona_kurbo_zoze.h"
#include "game/night/cctv.h"

namespace hn {

namespace {

void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

void eat(const Ref<Animator>& anim) {
    if (Animator* a = anim.get()) a->play("eat");
}

}  // namespace

float eatTrigger::fill() const {
    const Image* bar = barHungry.get();
    return bar ? bar->fillAmount() : 0.0f;
}

void eatTrigger::addFill(float amount) {
    if (Image* bar = barHungry.get()) bar->setFillAmount(bar->fillAmount() + amount);  // kept within 0..1
}

void eatTrigger::startHungry() {
    if (Image* bar = barHungry.get()) bar->setFillAmount(0);
}

void eatTrigger::randomFeed() {
    rand = Random::range(0, static_cast<int>(imgSprite.size()));
    randHungryDeff = Random::range(kMinAmount, kMaxAmount);
    // The integer range leaves out its upper bound, so 1 is added to make `kMaxCount` itself
    // possible.
    randHungryCount = Random::range(kMinCount, kMaxCount + 1);
    // The bounds check also covers an empty sprite list, where no index is valid and the picture
    // stays as it was.
    if (Image* img = imgFeed.get(); img && rand >= 0 && rand < static_cast<int>(imgSprite.size()))
        img->sprite = imgSprite[static_cast<size_t>(rand)];
    // A new wish lets `finished` act again.
    finish = false;
}

// Tells whether this piece is new here and records it, so food that bounces out and back in counts
// once.
bool eatTrigger::firstVisit(indexPirog& kind) {
    GameObject* food = &kind.gameObject();
    // Removed food is dropped first, which keeps the list down to pieces that still exist.
    std::erase_if(counted_, [](const Ref<GameObject>& f) { return !f; });
    for (const Ref<GameObject>& f : counted_)
        if (f.get() == food) return false;
    counted_.push_back(Ref<GameObject>(food));
    return true;
}

void eatTrigger::feed(GameObject& food) {
    indexPirog* kind = indexPirog::ofFood(food);
    // `firstVisit` stands last because it records the food: a piece that arrives while there is no
    // bar is not used up.
    if (!kind || !barHungry || !firstVisit(*kind)) return;
    if (kind->index == rand) {
        addFill(randHungryDeff);
        randHungryCount -= 1;
        // The exact comparison works because the bar stops at 1: 0.9 plus 0.3 gives 1, not 1.2.
        // Filling up returns early, so neither the eating sound nor a new wish follows.
        if (fill() == 1.0f) {
            full();
            return;
        }
        play(audEat);
        eat(by ? eatFinishanimboo : eatanim);
        // With a count of 2, the second right piece brings a new wish. The bar keeps its level;
        // only `startHungry` empties it.
        if (randHungryCount == 0) randomFeed();
        return;
    }
    // Wrong food adds only a share of the amount and leaves the count alone, yet it can still be
    // the piece that fills the bar.
    addFill(kWrongFoodShare * randHungryDeff);
    play(audError);
    if (fill() == 1.0f) full();
}

void eatTrigger::full() {
    finished();
    eat(by ? eatFinishanimboo : eatFinishanim);
    play(audKick);
}

void eatTrigger::finished() {
    // Food arriving at a full bar calls this again; without the guard the camera bonus would be
    // added each time.
    if (finish) return;
    if (kurbo) {
        if (CCTV* tv = CCTV::instance.get()) {
            tv->isHideGG = true;
            if (Image* bar = tv->golod_bar.get()) bar->setFillAmount(bar->fillAmount() + kEnemyFedBonus);
        }
    }
    OboronaKurboZoze* visitors = OboronaKurboZoze::instance.get();
    // The kinds are tested separately, so a visitor with several flags set triggers several
    // effects.
    if (zoze && visitors) visitors->kickG = true;
    if (zuva && visitors) visitors->kickP = true;
    if (by && visitors) visitors->kickingBoo();
    // Set even when no controller was found, so the effects are not tried again for this wish.
    finish = true;
}

void eatTrigger::onTriggerEnter(Collider& other) { feed(other.gameObject()); }

void eatTrigger::reflect(Reflect<eatTrigger>& r) {
    r.field("rand", &eatTrigger::rand)
        .field("randHungryDeff", &eatTrigger::randHungryDeff)
        .field("randHungryCount", &eatTrigger::randHungryCount)
        .field("imgSprite", &eatTrigger::imgSprite)
        .field("imgFeed", &eatTrigger::imgFeed)
        .field("barHungry", &eatTrigger::barHungry)
        .field("eatanim", &eatTrigger::eatanim)
        .field("eatFinishanim", &eatTrigger::eatFinishanim)
        .field("eatFinishanimboo", &eatTrigger::eatFinishanimboo)
        .field("audEat", &eatTrigger::audEat)
        .field("audError", &eatTrigger::audError)
        .field("audKick", &eatTrigger::audKick)
        .field("kurbo", &eatTrigger::kurbo)
        .field("zoze", &eatTrigger::zoze)
        .field("zuva", &eatTrigger::zuva)
        .field("by", &eatTrigger::by)
        .field("finish", &eatTrigger::finish)
        .method("startHungry", &eatTrigger::startHungry)
        .method("randomFeed", &eatTrigger::randomFeed)
        .method("finished", &eatTrigger::finished);
}

}  // namespace hn
