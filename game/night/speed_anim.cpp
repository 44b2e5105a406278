/*
 * Reads the night value once at start, from "custom" or "lvl" by the kind of night, and sets the
 * animator's speed to 1.7 from value 5 on.
 */
#include "game/night/speed_anim.h"

#include "engine/services/player_prefs.h"
#include "game/night/cctv.h"

namespace hn {

void speedAnim::start() {
    day = CCTV::customNight() ? PlayerPrefs::getInt("custom", 1) : PlayerPrefs::getInt("lvl", 1);
    if (day >= 5) {
        if (Animator* a = anim2.get()) a->speed = 1.7f;
    }
}

void speedAnim::reflect(Reflect<speedAnim>& r) {
    r.field("anim2", &speedAnim::anim2).field("day", &speedAnim::day);
}

}  // namespace hn
