#pragma once
// Ogg Vorbis decoding (stb_vorbis inside; none of its types leave ogg_codec.cpp).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace hn {

/// Decodes a whole Ogg Vorbis stream (mono or stereo) to float. Null (and `error` set) on failure.
std::shared_ptr<const AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);

}  // namespace hn
