#pragma once

#include "app/options.h"
#include "app/runner.h"

namespace hn::app {

/// The game in an SDL window: input from mouse, touch and keys, the GL renderer, OpenAL sound.
/// With --screenshot FILE it renders --seconds T (default 2) and writes an RGB PNG.
int runWindow(const Options& options, const UiBridge& ui);

}  // namespace hn::app
