#pragma once
// The arena's driver: enemies at the "point" objects up to a cap that grows by one every 7 s, and once a
// minute a fresh set of 2 bonus and 8 weapon pickups.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class SpawnerKurbos : public Component {
public:
    static inline Ref<SpawnerKurbos> instance;

    std::vector<Ref<GameObject>> ponts;       ///< every "point": enemy spawns and bonus anchors (found)
    std::vector<Ref<GameObject>> pointsWeap;  ///< every "weapSpawn": weapon anchors (found)
    std::vector<Ref<GameObject>> mobPrefab;   ///< enemy templates
    std::vector<Ref<GameObject>> bonysy;      ///< bonus templates (tagged "bonus")
    std::vector<Ref<GameObject>> pushki;      ///< weapon pickup templates (tagged "pushka")
    float spawnTimer = 1;  ///< seconds between spawn checks
    int maxCount = 0;      ///< the cap; up to maxCount + 1 enemies live at once
    int x = 0;             ///< living enemies made here

    void awake() override { instance = self<SpawnerKurbos>(); }
    void start() override;
    void startSpawner();
    void spawnBonus();

    static void reflect(Reflect<SpawnerKurbos>& r);

private:
    Routine spawners();
    Routine slozhnost();
    Routine bonusCour();
    /// One copy of a random template of `templates` at a random anchor of `anchors`, moved along x by an
    /// offset in -15..14 when `offset`; nothing when either list is empty (the draws are skipped too).
    bool spawnAt(const std::vector<Ref<GameObject>>& templates, const std::vector<Ref<GameObject>>& anchors,
                 bool offset);
};

}  // namespace hn
