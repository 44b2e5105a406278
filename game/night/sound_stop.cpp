/*
 * Deactivates the whole sound object rather than stopping a single source; an unset object is
 * skipped.
 */
#include "game/night/sound_stop.h"

#include "game/night/night_objects.h"

namespace hn {

void sound_Stop::SoundStop() { setActive(souns, false); }

void sound_Stop::reflect(Reflect<sound_Stop>& r) {
    r.field("souns", &sound_Stop::souns).method("SoundStop", &sound_Stop::SoundStop);
}

}  // namespace hn
