/*
 * Puts the texture chosen in one shop category on a model, reading the index from PlayerPrefs on
 * every update, so a new choice must be stored before SkinUpdate runs.
 */
#include "game/menu/skins_chek.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"

namespace hn {

int SkinApplier::storedIndex() const { return PlayerPrefs::getInt(key_, 0); }

void SkinApplier::SkinUpdate() {
    int index = storedIndex();
    // With three skins only 0 to 2 pass; a negative index must stop here, before the cast to
    // size_t would make it huge.
    if (index < 0 || index >= static_cast<int>(skins.size())) return;
    const std::shared_ptr<Texture>& skin = skins[static_cast<size_t>(index)];
    if (!skin) return;
    GameObject* model = objKurbo.get();
    if (!model) return;
    for (Renderer* r : model->getComponentsInChildren<Renderer>(true))
        for (const auto& m : r->materials())  // the renderer's own copies: shared materials stay as they are
            if (m) m->setMainTexture(skin);
}

SkinsChek::SkinsChek() : SkinApplier(prefkeys::kSkin) {}
SkinsChekG::SkinsChekG() : SkinApplier(prefkeys::kSkinG) {}
SkinsChekT::SkinsChekT() : SkinApplier(prefkeys::kSkinT) {}
SkinsChekP::SkinsChekP() : SkinApplier(prefkeys::kSkinP) {}

}  // namespace hn
