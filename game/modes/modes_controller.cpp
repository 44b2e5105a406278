#include "game/modes/modes_controller.h"

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "engine/nav/nav_module.h"
#include "game/night/night_objects.h"

namespace hn {

void ModesController::start() {
    modIndex = PlayerPrefs::getInt(prefkeys::kMode, 0);
    GameObject* root = at(modes, modIndex);
    if (!root) return;
    root->setActive(true);
    // The navmesh was baked when the scene loaded, before this root's floors were on: bake it again.
    if (Engine* e = Engine::current())
        if (auto* nav = e->findModule<NavModule>()) nav->rebuild();
}

void ModesController::reflect(Reflect<ModesController>& r) {
    r.field("modes", &ModesController::modes).field("modIndex", &ModesController::modIndex);
}

}  // namespace hn
