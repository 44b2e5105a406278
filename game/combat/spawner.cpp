/*
 * Fills the arena with enemies, bonuses and weapons. Three endless routines share the lists and
 * counters: spawners adds enemies while x is within maxCount, slozhnost raises that cap, and
 * bonusCour replaces the pickups. The anchor lists are read from the scene's tags at the start, so
 * points added later are not used.
 */
#include "game/combat/spawner.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "game/combat/combat_util.h"

namespace hn {

namespace {
constexpr double kCapSeconds = 7;
constexpr double kRefreshSeconds = 60;
constexpr int kBonuses = 2;
constexpr int kWeapons = 8;

// Returns handles because the lists outlive this call; users test get() before touching an object.
std::vector<Ref<GameObject>> tagged(const char* tag) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : Engine::current()->findGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}

void destroyTagged(const char* tag) {
    for (GameObject* o : Engine::current()->findGameObjectsWithTag(tag)) destroy(o);
}
}  // namespace

void SpawnerKurbos::start() {
    pointsWeap = tagged("weapSpawn");
    startSpawner();
    // Comes last because bonusCour spawns before its first wait and needs both anchor lists
    // filled.
    startRoutine(bonusCour());
}

// Each call starts another pair of loops beside those already running, so a second call adds to
// both the spawn rate and the growth of the cap.
void SpawnerKurbos::startSpawner() {
    ponts = tagged("point");
    startRoutine(spawners());
    startRoutine(slozhnost());
}

bool SpawnerKurbos::spawnAt(const std::vector<Ref<GameObject>>& templates,
                            const std::vector<Ref<GameObject>>& anchors, bool offset) {
    int t = combat::pickIndex(templates.size());
    if (t < 0) return false;
    int a = combat::pickIndex(anchors.size());
    if (a < 0) return false;
    // A whole number from -15 to 14: the upper bound is excluded, as pickIndex also relies on. The
    // shift is along world x only.
    float dx = offset ? static_cast<float>(Random::range(-15, 15)) : 0.0f;
    GameObject* original = templates[static_cast<size_t>(t)].get();
    GameObject* anchor = anchors[static_cast<size_t>(a)].get();
    if (!original || !anchor) return false;
    Transform& at = anchor->transform();
    return instantiate(*original, at.position() + Vec3{dx, 0, 0}, at.rotation()) != nullptr;
}

Routine SpawnerKurbos::spawners() {
    while (true) {
        // Without a spawn point or a template nothing is made and the count stays as it is.
        if (x <= maxCount && !ponts.empty() && !mobPrefab.empty()) {
            int p = combat::pickIndex(ponts.size());
            int t = combat::pickIndex(mobPrefab.size());
            GameObject* original = mobPrefab[static_cast<size_t>(t)].get();
            GameObject* anchor = ponts[static_cast<size_t>(p)].get();
            if (original && anchor) {
                // Counted only once both handles resolve, so an empty slot costs a turn but not a
                // place. The test above lets x equal the cap: with maxCount 5 and x 5 one more
                // enemy comes, making 6. Enemy deaths lower x, not this loop.
                x = addSaturating(x, 1);
                instantiate(*original, anchor->transform().position(), anchor->transform().rotation());
            }
        }
        co_await WaitForSeconds(spawnTimer);
    }
}

Routine SpawnerKurbos::slozhnost() {
    while (true) {
        // The first rise comes after 7 s; a minute of play adds 8.
        co_await WaitForSeconds(kCapSeconds);
        maxCount = addSaturating(maxCount, 1);
    }
}

Routine SpawnerKurbos::bonusCour() {
    while (true) {
        spawnBonus();
        co_await WaitForSeconds(kRefreshSeconds);
    }
}

void SpawnerKurbos::spawnBonus() {
    // Old pickups go before new ones are made, or the sweep by tag could take the fresh ones too.
    // Each place is drawn separately, so two pickups may share an anchor, and a failed draw is not
    // repeated.
    destroyTagged("bonus");
    for (int i = 0; i < kBonuses; ++i) spawnAt(bonysy, ponts, true);
    destroyTagged("pushka");
    for (int i = 0; i < kWeapons; ++i) spawnAt(pushki, pointsWeap, true);
}

void SpawnerKurbos::reflect(Reflect<SpawnerKurbos>& r) {
    r.field("ponts", &SpawnerKurbos::ponts)
        .field("pointsWeap", &SpawnerKurbos::pointsWeap)
        .field("mobPrefab", &SpawnerKurbos::mobPrefab)
        .field("bonysy", &SpawnerKurbos::bonysy)
        .field("pushki", &SpawnerKurbos::pushki)
        .field("spawnTimer", &SpawnerKurbos::spawnTimer)
        .field("maxCount", &SpawnerKurbos::maxCount)
        .field("x", &SpawnerKurbos::x)
        .method("startSpawner", &SpawnerKurbos::startSpawner)
        .method("spawnBonus", &SpawnerKurbos::spawnBonus);
}

}  // namespace hn
