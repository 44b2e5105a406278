#pragma once
// A sound emitter on a game object. Plays its clip when enabled (playOnAwake), stops when disabled or
// destroyed, and follows its object's world position; one-shots share the source's settings and stop, pause
// and resume with it. Fields take effect at the audio step of the frame (step 8).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace hn {

class AudioModule;
template <class T>
class Reflect;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  ///< 0..1
    float pitch = 1;   ///< playback rate, 0..16
    bool loop = false;
    bool playOnAwake = true;  ///< play each time the source is enabled
    float spatialBlend = 0;   ///< 0 = plain stereo, 1 = positioned in the world
    float minDistance = 1;    ///< metres; full level up to here
    float maxDistance = 500;  ///< metres; silent from here on
    bool mute = false;        ///< keeps playing at zero level

    /// Starts the clip from the beginning (or from a time set while stopped). Does nothing while the source
    /// is disabled or has no clip.
    void play();
    /// Plays `clip` once over whatever is playing, at volume * volumeScale.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    /// The clip or a one-shot is playing (a paused source is not playing).
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<AudioSource>& r);

    // --- engine bookkeeping (the audio module) ---
    /// Pushes the fields and the world position into the playing voices; forgets finished one-shots.
    void sync();
    VoiceSettings voiceSettings() const;

private:
    AudioModule* module_ = nullptr;  // set while enabled
    VoiceId voice_ = kNoVoice;
    std::vector<VoiceId> oneShots_;
    double startTime_ = 0;  // seconds, for the next play() when set while stopped
};

}  // namespace hn
