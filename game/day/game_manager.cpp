#include "game/day/game_manager.h"

#include "engine/physics/collider.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"

namespace hn {

void GameManager::start() {
    int customDay = PlayerPrefs::getInt(prefkeys::kCustomDay, 0);
    custom = customDay == 1;
    if (!custom) lvlIndex = PlayerPrefs::getInt(prefkeys::kLvl, 0);
    int stage = stageFor(customDay, lvlIndex);
    // A scene with fewer stage roots than the stage asks for starts nothing.
    if (stage < static_cast<int>(lvlQst.size())) setActive(lvlQst[static_cast<size_t>(stage)], true);
}

bool GameManager::customRun() {
    if (GameManager* m = instance.get()) return m->custom;
    return PlayerPrefs::getInt(prefkeys::kCustomDay, 0) == 1;
}

void GameManager::reflect(Reflect<GameManager>& r) {
    r.field("ggHide", &GameManager::ggHide)
        .field("lvlIndex", &GameManager::lvlIndex)
        .field("lvlQst", &GameManager::lvlQst)
        .field("custom", &GameManager::custom);
}

void saveTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player") && !GameManager::customRun()) SaveGame();
}

void saveTrigger::SaveGame() {
    if (GameManager::customRun()) return;
    // Replaying the day after its last checkpoint (a restart, a scripted start) must not take the
    // campaign back from the nights: the stored progress only rises.
    if (PlayerPrefs::hasKey(prefkeys::kLvl) && PlayerPrefs::getInt(prefkeys::kLvl, 0) > indexSave) return;
    PlayerPrefs::setInt(prefkeys::kLvl, indexSave);
}

void saveTrigger::reflect(Reflect<saveTrigger>& r) {
    r.field("indexSave", &saveTrigger::indexSave).method("SaveGame", &saveTrigger::SaveGame);
}

}  // namespace hn
