/*
 * Builds numbered preference keys by appending a decimal index to a prefix.
 */
#include "game/menu/pref_keys.h"

namespace hn::prefkeys {

std::string indexed(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

}  // namespace hn::prefkeys
