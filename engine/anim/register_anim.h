#pragma once

namespace hn {

/// Registers Animator and Animation with reflection and the clip and controller asset loaders
/// ("anim/x.clip.json", "gen:..." clips, "anim/x.controller.json"). Safe to call more than once.
void registerAnimTypes();

}  // namespace hn
