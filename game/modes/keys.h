#pragma once
// Key hunts: keys scattered over tagged spawn points, picked up with the interaction ray and counted
// towards the scene's target, which switches a finish object on. Three spawners, one per kind of map.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/player/interaction.h"

namespace hn {

class AudioSource;
class Text;

class KeyManager : public Component {
public:
    static inline Ref<KeyManager> instance;

    int currKey = 0;  ///< keys picked up so far
    int targKey = 0;  ///< keys needed
    Ref<Text> txtCurr, txtTarg;
    Ref<AudioSource> aud;        ///< played at every pick-up
    Ref<GameObject> finishObj;   ///< switched on when the count reaches the target

    void awake() override { instance = self<KeyManager>(); }
    void start() override;
    /// Counts one key; the finish comes on when the count equals the target (once).
    void getKey();

    static void reflect(Reflect<KeyManager>& r);
};

/// The key pick-up: counts the key and destroys it.
class KeyInteract : public Interactive {
public:
    void Interact() override;
    static void reflect(Reflect<KeyInteract>& r) { reflectBase(r); }
};

namespace keyspawn {
/// Every active object carrying `tag`, as handles.
std::vector<Ref<GameObject>> gather(const char* tag);
/// A copy of `original` at a uniformly drawn point of `points` (its position and rotation); null when
/// there is no template or no point.
GameObject* placeAtRandom(const Ref<GameObject>& original, const std::vector<Ref<GameObject>>& points,
                          int* drawn = nullptr);
}  // namespace keyspawn

/// The night key hunt's spawner: 10, 4, 1, 4 and 5 keys from its five point lists, at start.
class KeySpawnNight : public Component {
public:
    Ref<GameObject> key;
    std::vector<Ref<GameObject>> spawnPointsSchool;        ///< "spawnPoint"
    std::vector<Ref<GameObject>> spawnPointsStolovka;      ///< "keyspawn1"
    std::vector<Ref<GameObject>> spawnPointsStreetToilet;  ///< "keyspawn2"
    std::vector<Ref<GameObject>> spawnPointsDizevever;     ///< "keyspawn3"
    std::vector<Ref<GameObject>> spawnPointStreet;         ///< "keyspawn4"

    void start() override;
    static void reflect(Reflect<KeySpawnNight>& r);
};

/// One list of points: 10 keys 0.2 s after start, each drawn point removed after the loop.
class SpawnerKey : public Component {
public:
    Ref<GameObject> key;
    std::vector<Ref<GameObject>> spawnPoints;  ///< "spawnPoint"

    void start() override { startRoutine(spawn()); }
    static void reflect(Reflect<SpawnerKey>& r);

private:
    Routine spawn();
};

/// The street map: 10 keys from "spawnKeys" and 200 pies from "waypStreet", at start.
class SpawnKeyStreet : public Component {
public:
    static constexpr int kKeys = 10;
    static constexpr int kPies = 200;

    Ref<GameObject> key;
    Ref<GameObject> pirog;
    std::vector<Ref<GameObject>> spawnPoints;       ///< "spawnKeys"
    std::vector<Ref<GameObject>> spawnPointsPirog;  ///< "waypStreet"

    void start() override;
    static void reflect(Reflect<SpawnKeyStreet>& r);
};

}  // namespace hn
