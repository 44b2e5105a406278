/*
 * Reads the stored number of deaths once, when the scene starts, and switches one of the two
 * ending objects on and the other off to match it.
 */
#include "game/night/end_cheker.h"

#include "engine/services/player_prefs.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr int kMostDeathsForHappyEnd = 12;
}

void ENDcheker::start() {
    deathCount = PlayerPrefs::getInt("deathCount");
    bool happy = deathCount <= kMostDeathsForHappyEnd;
    setActive(happyEnd, happy);
    setActive(BADEnd, !happy);
}

void ENDcheker::reflect(Reflect<ENDcheker>& r) {
    r.field("deathCount", &ENDcheker::deathCount)
        .field("happyEnd", &ENDcheker::happyEnd)
        .field("BADEnd", &ENDcheker::BADEnd);
}

}  // namespace hn
