#pragma once
// The mixer model: voices playing clips for one listener. Headless runs move it with advance(); the window's
// audio output pulls samples with mix(), which advances the same way, so game code sees one behaviour.
// Spatial voices are attenuated by distance (linear from 1 at the minimum distance to 0 at the maximum) and
// panned along the listener's right axis. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace hn {

/// Handle of a playing voice: a slot and its generation, so a stale id never reaches a newer voice.
using VoiceId = std::uint32_t;
/// No voice (what play returns when it cannot start one).
constexpr VoiceId kNoVoice = 0;

/// Per-voice parameters, changeable while it plays.
struct VoiceSettings {
    float volume = 1;         ///< 0..1
    float pitch = 1;          ///< playback rate (2 = twice as fast, an octave up), 0..16
    bool loop = false;        ///< restart at the end instead of ending
    float spatialBlend = 0;   ///< 0 = plain stereo, 1 = fully positioned
    Vec3 position{};          ///< world position, metres
    float minDistance = 1;    ///< metres; full level up to here
    float maxDistance = 500;  ///< metres; silent from here on
};

struct Listener {
    Vec3 position;                   ///< world position, metres
    Vec3 forward = Vec3::forward();  ///< unit vector the listener faces
    Vec3 up = Vec3::up();            ///< unit vector of the listener's up
    float volume = 1;                ///< global level 0..1
    bool paused = false;             ///< global pause: silence and frozen playheads
};

/// Level of one voice on each output channel (volumes, distance and pan folded in).
struct StereoGain {
    float left = 0;
    float right = 0;
};

/// Snapshot of one voice, for tests and debug views.
struct VoiceInfo {
    VoiceId id = kNoVoice;
    std::string clip;   ///< clip name
    double time = 0;    ///< seconds into the clip
    double length = 0;  ///< clip length, seconds
    VoiceSettings settings;
    bool paused = false;
    bool oneShot = false;
    StereoGain gain;
};

enum class MixerEventKind {
    Play,  ///< a voice started
    Stop,  ///< a voice was stopped (by call, or taken for a newer one-shot)
    End,   ///< a voice reached the end of its clip
};

struct MixerEvent {
    MixerEventKind kind = MixerEventKind::Play;
    VoiceId voice = kNoVoice;
    std::shared_ptr<const AudioClip> clip;
    double time = 0;  ///< mixer clock, seconds
    bool oneShot = false;
    const std::string& clipName() const;
};

class Mixer {
public:
    /// `maxVoices` voices play at once (at most 65535); the event log keeps the last `eventCapacity` events.
    explicit Mixer(int maxVoices = 64, int eventCapacity = 256);

    // --- voices ---
    /// Starts a voice `startSeconds` into `clip`. When every voice is busy, the oldest one-shot is taken;
    /// if there is none, nothing plays and kNoVoice is returned.
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {},
                 double startSeconds = 0);
    /// A voice that plays `clip` once at settings.volume * volumeScale and ends with it (never loops).
    VoiceId playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1,
                        const VoiceSettings& settings = {});
    void stop(VoiceId id);
    void stopAll();
    void pause(VoiceId id);
    void unpause(VoiceId id);
    /// The voice exists and is not paused (a global pause does not change this).
    bool isPlaying(VoiceId id) const;
    bool isPaused(VoiceId id) const;
    /// Playing or paused.
    bool exists(VoiceId id) const;
    /// Seconds into the clip; 0 for a voice that is gone.
    double time(VoiceId id) const;
    /// Moves the playhead (clamped to the clip; wrapped for a looping voice).
    void setTime(VoiceId id, double seconds);
    /// Replaces the voice's settings; false when the voice is gone.
    bool configure(VoiceId id, const VoiceSettings& settings);
    void setPosition(VoiceId id, Vec3 position);
    /// Null when the voice is gone.
    const VoiceSettings* settings(VoiceId id) const;
    /// The voice's current level on each channel; zero when it is gone.
    StereoGain gain(VoiceId id) const;

    Listener& listener() { return listener_; }
    const Listener& listener() const { return listener_; }

    // --- time and output ---
    /// Moves every unpaused playhead by `seconds` without producing sound (headless time).
    void advance(double seconds);
    /// Writes `frames` interleaved stereo frames at `sampleRate` Hz into `stereoOut` (overwriting it), then
    /// advances by frames / sampleRate. Allocates nothing.
    void mix(float* stereoOut, int frames, int sampleRate);
    /// Seconds advanced since construction (paused or not): the time stamp of the event log.
    double clock() const { return clock_; }

    // --- bookkeeping ---
    int voiceCount() const { return active_; }
    int maxVoices() const { return int(voices_.size()); }
    /// Every live voice in slot order (allocates; tests and debug views).
    std::vector<VoiceInfo> voices() const;
    /// The logged events, oldest first (allocates).
    std::vector<MixerEvent> events() const;
    /// Events logged since construction, including those the bounded log dropped.
    std::uint64_t eventTotal() const { return eventTotal_; }
    void clearEvents();
    /// Play calls refused because every voice was busy with a looping or long-lived sound.
    std::uint64_t droppedPlays() const { return dropped_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double cursor = 0;  // frames into the clip
        std::uint64_t serial = 0;
        std::uint16_t generation = 0;
        bool active = false;
        bool paused = false;
        bool oneShot = false;
        bool fresh = true;  // no gain ramp yet
        float lastLeft = 0, lastRight = 0;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& s, double startSeconds,
                  bool oneShot);
    void release(std::size_t slot, MixerEventKind why, double when);
    void log(MixerEventKind kind, std::size_t slot, double when);
    StereoGain gainOf(const Voice& v) const;
    void advanceVoices(double seconds);
    VoiceId idOf(std::size_t slot) const;

    std::vector<Voice> voices_;
    int active_ = 0;
    std::uint64_t serial_ = 0;
    Listener listener_;
    double clock_ = 0;
    std::vector<MixerEvent> ring_;
    std::size_t ringHead_ = 0;  // next write
    std::size_t ringCount_ = 0;
    std::uint64_t eventTotal_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace hn
