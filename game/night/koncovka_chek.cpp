/*
 * Reads the stored "sl" once at start and activates the one object that matches, so changing the
 * preference afterwards does not switch the ending already shown.
 */
#include "game/night/koncovka_chek.h"

#include "engine/services/player_prefs.h"
#include "game/night/night_objects.h"

namespace hn {

void koncovkaChek::start() {
    sl = PlayerPrefs::getInt("sl", 0);
    if (sl == 0)
        setActive(bad, true);
    else if (sl == 1)
        setActive(good, true);
    else if (sl == 2)
        setActive(hard, true);
}

void koncovkaChek::reflect(Reflect<koncovkaChek>& r) {
    r.field("sl", &koncovkaChek::sl)
        .field("bad", &koncovkaChek::bad)
        .field("good", &koncovkaChek::good)
        .field("hard", &koncovkaChek::hard);
}

}  // namespace hn
