#include "game/winter/gifts.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/night/night_objects.h"

namespace hn {

void SpawnerGift::start() { startRoutine(SpawnKeys()); }

Routine SpawnerGift::SpawnKeys() {
    co_await WaitForSeconds(kDelay);
    spawnPoints.clear();
    for (GameObject* p : Engine::current()->findGameObjectsWithTag("waypStreet")) spawnPoints.push_back(p);
    GameObject* original = key.get();
    // No points, nothing to place: a draw from an empty list would have no point to stand on.
    if (spawnPoints.empty()) co_return;
    std::vector<GameObject*> used;
    for (int i = 0; i < kGifts; ++i) {
        int n = Random::range(0, static_cast<int>(spawnPoints.size()));
        int shift = Random::range(-10, 10);
        GameObject* point = spawnPoints[static_cast<size_t>(n)].get();
        if (!point) continue;
        if (original) {
            Vec3 at = point->transform().position();
            at.x += static_cast<float>(shift);
            instantiate(*original, at, point->transform().rotation());
        }
        used.push_back(point);
    }
    // The points go at the end of the frame; every draw above saw the whole list.
    for (GameObject* p : used) destroy(p);
}

void SpawnerGift::reflect(Reflect<SpawnerGift>& r) {
    r.field("spawnPoints", &SpawnerGift::spawnPoints).field("key", &SpawnerGift::key);
}

void giftTrigger::onTriggerEnter(Collider& other) {
    if (taken_ || !other.gameObject().compareTag("Player1")) return;
    // A second contact before the gift is gone (another collider of the player) counts nothing.
    taken_ = true;
    if (schetGift* s = schetGift::instance.get()) s->addGift();
    destroy(&gameObject());
}

void schetGift::start() {
    if (Text* t = txtTarg.get()) t->text = std::to_string(targ);
}

void schetGift::addGift() {
    ++count;
    if (Text* t = txtCount.get()) t->text = std::to_string(count);
    if (count == targ) setActive(finishGame, true);
    if (AudioSource* a = aud.get()) a->play();
}

void schetGift::reflect(Reflect<schetGift>& r) {
    r.field("count", &schetGift::count)
        .field("targ", &schetGift::targ)
        .field("txtCount", &schetGift::txtCount)
        .field("txtTarg", &schetGift::txtTarg)
        .field("aud", &schetGift::aud)
        .field("finishGame", &schetGift::finishGame)
        .method("addGift", &schetGift::addGift);
}

}  // namespace hn
