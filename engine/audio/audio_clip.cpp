/*
 * Builds clips either with their samples at hand or as empty placeholders that fill themselves on
 * first access, and picks a decoder by the leading bytes. The accessors of a placeholder lead to
 * make, which runs the maker once, copies the result into the clip and then marks it as made.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/file_read.h"

#include "engine/audio/ogg_codec.h"
#include "engine/audio/wav_codec.h"
#include "engine/core/log.h"

namespace hn {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
    // A stray half frame would make every voice read past the end; drop it.
    samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
    // With 7 stereo samples the resize leaves 6, so this gives 3 frames.
    frames_ = samples_.size() / std::size_t(channels_);
}

std::shared_ptr<const AudioClip> AudioClip::deferred(std::string name, Maker make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 44100, 1, std::vector<float>{});
    clip->maker_ = std::move(make);
    // The clip starts out marked as made, so the flag must be lowered before anyone else gets hold
    // of it.
    clip->made_.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::make() const {
    // Threads that arrive during the making wait here, so none sees a half-filled clip.
    std::call_once(once_, [this] {
        std::string why;
        std::shared_ptr<const AudioClip> c = maker_ ? maker_(&why) : nullptr;
        if (c) {
            sampleRate_ = c->sampleRate();
            channels_ = c->channels();
            frames_ = c->frames();
            samples_ = c->samples();
        } else {
            Log::warning("audio: " + name_ + ": " + (why.empty() ? std::string("cannot be made") : why));
        }
        // Frees whatever the maker captured, such as the bytes of a file.
        maker_ = nullptr;
        // Stored last, and after a failure too, so a failed maker is not tried again. The release
        // pairs with the acquire in ready(): a thread that sees true also sees the fields written
        // above.
        made_.store(true, std::memory_order_release);
    });
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error) {
    auto starts = [&](const char* magic) {
        // The size test comes first so that memcmp does not read past a short input.
        return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
    };
    if (starts("RIFF")) return decodeWav(bytes, std::move(name), error);
    if (starts("OggS")) return decodeOgg(bytes, std::move(name), error);
    if (error) *error = "not a WAV or OGG file";
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name,
                                                 std::string* error) {
    std::string text, why;
    if (!readRegularFile(path, text, why, kMaxFileBytes)) {
        if (error) *error = path + ": " + why;
        return nullptr;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    auto clip = decode(bytes, name.empty() ? path : std::move(name), &why);
    if (!clip && error) *error = path + ": " + why;
    return clip;
}

}  // namespace hn
