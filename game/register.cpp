// The one list of every game component type.

#include "game/register.h"

#include "engine/scene/reflect.h"

namespace hn {

void registerGameTypes() {
}

}  // namespace hn
