#pragma once
// GL error flags, read out as text: tests assert on it after a frame, debug builds log it.

#include <string>

namespace hn {

/// Reads and clears every pending GL error. Empty when there were none, else names such as
/// "GL_INVALID_ENUM GL_OUT_OF_MEMORY". Needs a current context.
std::string takeGlErrors();

}  // namespace hn
