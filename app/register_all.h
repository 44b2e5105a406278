#pragma once
// Every component type the app knows: the engine's modules and the game's own list.

#include "app/runner.h"

namespace hn::app {

void registerAllTypes();
/// Press and button lookup through the UI event system.
UiBridge makeUiBridge();

}  // namespace hn::app
