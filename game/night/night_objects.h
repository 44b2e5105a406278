#pragma once
// Switching scene objects through handles: an object that is gone (or was never set) is skipped.

#include <vector>

#include "engine/core/game_object.h"

namespace hn {

/// Activates or deactivates `o` when it exists.
inline void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

/// The same for every object of a list.
inline void setActiveAll(const std::vector<Ref<GameObject>>& list, bool active) {
    for (const Ref<GameObject>& o : list) setActive(o, active);
}

/// The element at `i`, or null when `i` is outside the list.
template <class T>
T* at(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace hn
