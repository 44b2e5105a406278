#pragma once

namespace hn {

/// Registers AudioSource and AudioListener with reflection, and the sound loader with the asset registry
/// (names "door", "sounds/door.wav" or a generator recipe "gen:tone:440:0.5").
void registerAudioTypes();

}  // namespace hn
