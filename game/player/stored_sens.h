#pragma once
// Look sensitivities kept in the preference store. A stored value that is not a finite number (a damaged
// or hand-edited store) would spin or freeze the view, so it reads as absent.

#include <cmath>
#include <string>

#include "engine/services/player_prefs.h"

namespace hn {

/// The stored float under `key`, or `def` when it is absent or not finite.
inline float storedSens(const std::string& key, float def) {
    if (!PlayerPrefs::hasKey(key)) return def;
    float v = PlayerPrefs::getFloat(key, def);
    return std::isfinite(v) ? v : def;
}

}  // namespace hn
