#pragma once
// Clips built in code, so tests and scenes can make sound without files. Scene data names them by a recipe
// string (see generateClip) which also becomes the clip's name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace hn {

enum class Waveform { Sine, Square, Saw };

/// Linear fade in and out.
struct Envelope {
    float attack = 0;   ///< seconds from silence to full level
    float release = 0;  ///< seconds from full level to silence at the end
};

/// Common settings of every generated clip.
struct GenOptions {
    int sampleRate = 44100;  ///< Hz
    float amplitude = 1;     ///< peak level 0..1
    Envelope envelope{};
    std::string name{};  ///< clip name; a recipe-like description when empty
};

/// A periodic tone of `frequency` Hz lasting `seconds`.
std::shared_ptr<const AudioClip> makeTone(float frequency, float seconds, Waveform wave = Waveform::Sine,
                                          const GenOptions& options = {});
/// Uniform white noise; the same seed always gives the same samples.
std::shared_ptr<const AudioClip> makeNoise(float seconds, std::uint32_t seed = 1,
                                           const GenOptions& options = {});
/// A sine whose frequency moves linearly from `fromHz` to `toHz` over `seconds`.
std::shared_ptr<const AudioClip> makeSweep(float fromHz, float toHz, float seconds,
                                           const GenOptions& options = {});
/// All zeros.
std::shared_ptr<const AudioClip> makeSilence(float seconds, const GenOptions& options = {});
/// A copy of `clip` with a linear attack and release applied.
std::shared_ptr<const AudioClip> applyEnvelope(const AudioClip& clip, Envelope envelope);

/// Builds a clip from a recipe string:
///   gen:tone:<hz>:<seconds>[:sine|square|saw]   gen:noise:<seconds>[:<seed>]
///   gen:sweep:<fromHz>:<toHz>:<seconds>         gen:silence:<seconds>
/// followed by any of the options :a=<attack s> :r=<release s> :amp=<0..1> :rate=<Hz>.
/// The clip is named by the recipe. Null (and `error` set) for a malformed recipe.
std::shared_ptr<const AudioClip> generateClip(std::string_view recipe, std::string* error = nullptr);

/// True when generateClip would build `recipe` (without building it); else false and `error` set.
bool checkClipRecipe(std::string_view recipe, std::string* error = nullptr);

/// True when `name` is a generator recipe ("gen:...") rather than a file name.
bool isGeneratorRecipe(std::string_view name);

}  // namespace hn
