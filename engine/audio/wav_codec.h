#pragma once
// RIFF/WAVE reading and writing. The reader trusts nothing in the header: every chunk must lie inside the
// file, and the format must describe whole frames of a sample type we decode.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hn {

/// Sample encodings a WAV file may hold.
enum class WavEncoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32, Float64 };

/// Decodes PCM (8/16/24/32-bit integer) and IEEE float (32/64-bit) WAV, plain or extensible, mono or
/// stereo. Null (and `error` set) for anything truncated, inconsistent or unsupported.
std::shared_ptr<const AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);

/// Encodes a clip as a canonical WAV file (samples are clamped to -1..1 for integer encodings).
std::vector<std::uint8_t> encodeWav(const AudioClip& clip, WavEncoding encoding = WavEncoding::Pcm16);

}  // namespace hn
