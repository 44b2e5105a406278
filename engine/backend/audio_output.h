#pragma once
// Plays a Mixer through OpenAL Soft: one streaming source fed a small ring of ~20 ms buffers, refilled from
// the main thread each frame (pump), so there are no audio threads of our own. When no device can be
// opened, or HN_AUDIO=off, the output stays silent, says so once, and keeps the mixer's time moving.

#include <functional>
#include <memory>
#include <string>

namespace hn {

class Mixer;

struct AudioOutputOptions {
    int sampleRate = 48000;  ///< Hz
    int bufferFrames = 960;  ///< frames per queued buffer (20 ms at 48 kHz)
    int bufferCount = 4;     ///< buffers in flight, 2..8
    /// Where the one warning line goes; stderr when empty.
    std::function<void(const std::string&)> warn;
};

class AudioOutput {
public:
    enum class Device {
        System,    ///< the default playback device
        Loopback,  ///< renders into memory on request (render()); for tests
    };

    using Options = AudioOutputOptions;

    explicit AudioOutput(Mixer& mixer, Options options = {}, Device device = Device::System);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// A device and context are open and the source is streaming.
    bool active() const;
    Device device() const { return device_; }
    /// Output rate in Hz (the rate the mixer renders at).
    int sampleRate() const;

    /// Once per frame, main thread: refills played buffers with Mixer::mix and restarts the source after an
    /// underrun. When silent, advances the mixer by `frameSeconds` instead.
    void pump(double frameSeconds);
    /// Loopback only: lets OpenAL render `frames` stereo frames into `stereoOut` from the queued buffers.
    /// Returns the frames rendered (0 when not a working loopback).
    int render(float* stereoOut, int frames);

private:
    struct Impl;
    /// Opens the device, context and source; the reason when a step fails (empty on success).
    std::string openDevice();
    void warnOnce(const std::string& line);
    void goSilent(const std::string& why);

    Mixer& mixer_;
    Options options_;
    Device device_;
    bool warned_ = false;
    std::unique_ptr<Impl> impl_;  // null while silent
};

}  // namespace hn
