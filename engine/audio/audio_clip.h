#pragma once
// Decoded sound: interleaved float samples shared between every voice that plays them. Clips are immutable
// once built, so they are handed around as std::shared_ptr<const AudioClip>.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hn {

class AudioClip {
public:
    /// `samples` is interleaved (frames * channels values, -1..1); `channels` is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// Decodes WAV or OGG bytes, recognised by their signature. Null (and `error` set) when unreadable.
    static std::shared_ptr<const AudioClip> decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error = nullptr);
    /// Reads and decodes a file; the clip is named `name` (the path when empty).
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name = {},
                                                 std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  ///< frames per second
    int channels() const { return channels_; }
    /// Interleaved samples, frames() * channels() values.
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return frames_; }
    /// Duration in seconds.
    double length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
    std::size_t frames_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace hn
