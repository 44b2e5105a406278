#pragma once
// Decoded sound: interleaved float samples shared between every voice that plays them. Clips are immutable
// once built, so they are handed around as std::shared_ptr<const AudioClip>.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace hn {

class AudioClip {
public:
    /// Longest clip a file may decode to: 10 minutes at 48 kHz (in frames). Decoders refuse anything longer
    /// rather than trust a length a file states.
    static constexpr std::size_t kMaxFrames = std::size_t(48000) * 600;
    /// Largest sound file read (bytes).
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    /// `samples` is interleaved (frames * channels values, -1..1); `channels` is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// Decodes WAV or OGG bytes, recognised by their signature. Null (and `error` set) when unreadable.
    static std::shared_ptr<const AudioClip> decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error = nullptr);
    /// Makes the samples on first use (decoding a file, generating a recipe): a scene names many sounds and
    /// plays few. Should `make` fail then, the clip is empty and silent and the reason is logged once.
    using Maker = std::function<std::shared_ptr<const AudioClip>(std::string* error)>;
    static std::shared_ptr<const AudioClip> deferred(std::string name, Maker make);
    /// Reads and decodes a file; the clip is named `name` (the path when empty).
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name = {},
                                                 std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int sampleRate() const { return ready(), sampleRate_; }  ///< frames per second
    int channels() const { return ready(), channels_; }
    /// Interleaved samples, frames() * channels() values.
    const std::vector<float>& samples() const { return ready(), samples_; }
    std::size_t frames() const { return ready(), frames_; }
    /// Duration in seconds.
    double length() const { return ready(), sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    /// False for a deferred clip nothing has used yet.
    bool made() const { return made_.load(std::memory_order_acquire); }

private:
    void ready() const {
        if (!made_.load(std::memory_order_acquire)) make();
    }
    void make() const;
    mutable std::atomic<bool> made_{true};
    mutable std::once_flag once_;
    mutable Maker maker_;
    std::string name_;
    mutable int sampleRate_;
    mutable int channels_;
    mutable std::vector<float> samples_;
    mutable std::size_t frames_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace hn
