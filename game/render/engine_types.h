#pragma once
// Which component types are the engine's own (transform, renderers, colliders, ...) and which are game
// scripts. The engine's are every type registered before the game's; registerGameTypes() captures them.

#include <typeindex>

namespace hn::engine_types {

/// Records every type registered so far as an engine type.
void capture();
bool isEngineType(std::type_index t);

}  // namespace hn::engine_types
