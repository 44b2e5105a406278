#pragma once
// The day level's manager: which quest stage is live (from the stored progress, or the first one on a
// custom day), and whether the player hides in a wardrobe. saveTrigger is a checkpoint zone.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;

    bool ggHide = false;                  ///< the player is hidden in a wardrobe
    int lvlIndex = 0;                     ///< "lvl" read at start (campaign runs only)
    std::vector<Ref<GameObject>> lvlQst;  ///< stage roots: 0 from the beginning, 1 from the checkpoint
    bool custom = false;                  ///< a custom day: checkpoints do not save

    void awake() override { instance = self<GameManager>(); }
    void start() override;

    /// The stage a run starts at: 1 (the checkpoint's) only on a campaign run with "lvl" 1, else 0.
    static int stageFor(int customDay, int lvl) { return customDay != 1 && lvl == 1 ? 1 : 0; }
    /// True when this run is a custom day: the manager's flag, or the stored "customDay" without a manager.
    static bool customRun();

    static void reflect(Reflect<GameManager>& r);
};

/// A checkpoint: the "Player" zone walking in stores "lvl" = `indexSave` (never on a custom day, and never
/// below what is stored: a replayed day keeps the nights it already reached).
class saveTrigger : public Component {
public:
    int indexSave = 0;

    void onTriggerEnter(Collider& other) override;
    void SaveGame();

    static void reflect(Reflect<saveTrigger>& r);
};

}  // namespace hn
