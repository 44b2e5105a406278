#pragma once
// Registers the UI component types with reflection and the sprite asset loader.

namespace hn {

void registerUiTypes();

}  // namespace hn
