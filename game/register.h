#pragma once

namespace hn {

/// Registers every game component type (the one list) and the game's start-up hooks.
void registerGameTypes();

}  // namespace hn
