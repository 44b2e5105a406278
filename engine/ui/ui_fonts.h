#pragma once
// Fonts the UI draws with, loaded once per process by asset name and kept for its lifetime (their atlas
// pages are textures that frames point at).

#include <string_view>

#include "engine/render/font.h"

namespace hn {

/// The shipped default face.
inline constexpr const char* kDefaultFontName = "fonts/DejaVuSans.ttf";
/// Its bold companion.
inline constexpr const char* kDefaultBoldFontName = "fonts/DejaVuSans-Bold.ttf";

/// The font at `name` (relative to the assets root; empty: the default face), or null (reported once) when
/// it cannot be loaded. `bold` picks the bold companion of the default face; other faces are drawn as they
/// are. Looking up a loaded font does not allocate.
Font* uiFont(std::string_view name, bool bold = false);

}  // namespace hn
