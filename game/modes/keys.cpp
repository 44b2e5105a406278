/*
 * Scatters key copies over tagged points and counts the ones picked up. Each spawner gathers its
 * points by tag and hands them to placeAtRandom, which draws one and copies the template there. A
 * picked-up key calls KeyManager through its static instance, and the manager updates the label
 * and switches on the finish object. The spawners and the manager share no state, so the target is
 * not derived from the number of keys placed.
 */
#include "game/modes/keys.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/modes/mode_objects.h"

namespace hn {

using modes::play;
using modes::showNumber;

// ----------------------------------------------------------------------------------------- KeyManager

void KeyManager::start() { showNumber(txtTarg, targKey); }

// The test is for equality, so with a target of 3 the third key switches the finish on and a
// fourth only raises the count.
void KeyManager::getKey() {
    ++currKey;
    showNumber(txtCurr, currKey);
    play(aud);
    if (currKey == targKey) setActive(finishObj, true);
}

void KeyManager::reflect(Reflect<KeyManager>& r) {
    r.field("currKey", &KeyManager::currKey)
        .field("targKey", &KeyManager::targKey)
        .field("txtCurr", &KeyManager::txtCurr)
        .field("txtTarg", &KeyManager::txtTarg)
        .field("aud", &KeyManager::aud)
        .field("finishObj", &KeyManager::finishObj)
        .method("getKey", &KeyManager::getKey);
}

// The key is destroyed even when no KeyManager exists; it is then simply not counted.
void KeyInteract::Interact() {
    if (KeyManager* m = KeyManager::instance.get()) m->getKey();
    destroy(&gameObject());
}

// ----------------------------------------------------------------------------------------- spawning

namespace keyspawn {

std::vector<Ref<GameObject>> gather(const char* tag) {
    std::vector<Ref<GameObject>> out;
    if (Engine* e = Engine::current())
        for (GameObject* o : e->findGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}

// Draws are independent, so a point can be drawn again and get several copies. The index goes to
// drawn before the point's handle is checked, so it can name a point that is gone while the result
// is null. Without a template or points drawn is left untouched.
GameObject* placeAtRandom(const Ref<GameObject>& original, const std::vector<Ref<GameObject>>& points, int* drawn) {
    const GameObject* t = original.get();
    if (!t || points.empty()) return nullptr;  // nothing to place, or nowhere to place it
    const int i = Random::range(0, static_cast<int>(points.size()));
    if (drawn) *drawn = i;
    const GameObject* p = points[static_cast<size_t>(i)].get();
    if (!p) return nullptr;
    return instantiate(*t, p->transform().position(), p->transform().rotation());
}

}  // namespace keyspawn

void KeySpawnNight::start() {
    spawnPointsSchool = keyspawn::gather("spawnPoint");
    spawnPointsStolovka = keyspawn::gather("keyspawn1");
    spawnPointsStreetToilet = keyspawn::gather("keyspawn2");
    spawnPointsDizevever = keyspawn::gather("keyspawn3");
    spawnPointStreet = keyspawn::gather("keyspawn4");
    // At most 24 copies in all; a list with no points adds none, and its share is not moved to
    // another list.
    const std::pair<const std::vector<Ref<GameObject>>*, int> plan[] = {
        {&spawnPointsSchool, 10}, {&spawnPointsStolovka, 4}, {&spawnPointsStreetToilet, 1},
        {&spawnPointsDizevever, 4}, {&spawnPointStreet, 5}};
    for (const auto& [points, n] : plan)
        for (int i = 0; i < n; ++i) keyspawn::placeAtRandom(key, *points);
}

void KeySpawnNight::reflect(Reflect<KeySpawnNight>& r) {
    r.field("key", &KeySpawnNight::key)
        .field("spawnPointsSchool", &KeySpawnNight::spawnPointsSchool)
        .field("spawnPointsStolovka", &KeySpawnNight::spawnPointsStolovka)
        .field("spawnPointsStreetToilet", &KeySpawnNight::spawnPointsStreetToilet)
        .field("spawnPointsDizevever", &KeySpawnNight::spawnPointsDizevever)
        .field("spawnPointStreet", &KeySpawnNight::spawnPointStreet);
}

Routine SpawnerKey::spawn() {
    co_await WaitForSeconds(0.2);
    spawnPoints = keyspawn::gather("spawnPoint");
    std::vector<GameObject*> used;
    for (int i = 0; i < 10; ++i) {
        // Reset on every pass: -1 after the call means that nothing was drawn, so no point is
        // marked for removal.
        int drawn = -1;
        keyspawn::placeAtRandom(key, spawnPoints, &drawn);
        if (drawn >= 0)
            if (GameObject* p = spawnPoints[static_cast<size_t>(drawn)].get()) used.push_back(p);
    }
    // The points go only after the loop: every draw used the list gathered before it.
    for (GameObject* p : used) destroy(p);
}

void SpawnerKey::reflect(Reflect<SpawnerKey>& r) {
    r.field("key", &SpawnerKey::key).field("spawnPoints", &SpawnerKey::spawnPoints);
}

void SpawnKeyStreet::start() {
    spawnPoints = keyspawn::gather("spawnKeys");
    spawnPointsPirog = keyspawn::gather("waypStreet");
    for (int i = 0; i < kKeys; ++i) keyspawn::placeAtRandom(key, spawnPoints);
    for (int i = 0; i < kPies; ++i) keyspawn::placeAtRandom(pirog, spawnPointsPirog);
}

void SpawnKeyStreet::reflect(Reflect<SpawnKeyStreet>& r) {
    r.field("key", &SpawnKeyStreet::key)
        .field("pirog", &SpawnKeyStreet::pirog)
        .field("spawnPoints", &SpawnKeyStreet::spawnPoints)
        .field("spawnPointsPirog", &SpawnKeyStreet::spawnPointsPirog);
}

}  // namespace hn
