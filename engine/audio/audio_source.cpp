/*
 * Drives the mixer's voices for one component through ids, not pointers, because a voice can end
 * without telling its source. Enabling connects the module; sync then pushes the fields into live
 * voices at each audio step and drops ids that no longer resolve. The clip's own voice and the
 * one-shots are tracked apart, since a new play replaces the first but leaves the others sounding.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_module.h"
#include "engine/core/game_object.h"
#include "engine/scene/reflect.h"

namespace hn {

void AudioSource::reflect(Reflect<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause);
}

VoiceSettings AudioSource::voiceSettings() const {
    VoiceSettings s;
    s.volume = mute ? 0.0f : volume;
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    s.position = transform().position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    return s;
}

void AudioSource::onEnable() {
    if (Engine* e = Engine::current()) {
        module_ = &e->module<AudioModule>();
        module_->add(this);
    }
    // Comes after module_ is set, since play() returns at once without it.
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Has to run while module_ is still set, or the voices would keep sounding with no source to
    // stop them.
    stop();
    if (module_) module_->remove(this);
    module_ = nullptr;
}

void AudioSource::play() {
    if (!module_ || !clip) return;
    Mixer& m = module_->mixer();
    // Ends the previous run, so calling play() twice restarts the clip instead of layering it.
    m.stop(voice_);
    voice_ = m.play(clip, voiceSettings(), startTime_);
    startTime_ = 0;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!module_ || !oneShot) return;
    Mixer& m = module_->mixer();
    // Drops finished ids here too, so many calls between two syncs do not pile up dead entries.
    std::erase_if(oneShots_, [&m](VoiceId v) { return !m.exists(v); });
    const VoiceId v = m.playOneShot(std::move(oneShot), volumeScale, voiceSettings());
    if (v != kNoVoice) oneShots_.push_back(v);
}

void AudioSource::stop() {
    // Cleared even while disabled, so a time set earlier does not survive a stop.
    startTime_ = 0;
    if (!module_) return;
    Mixer& m = module_->mixer();
    m.stop(voice_);
    voice_ = kNoVoice;
    for (VoiceId v : oneShots_) m.stop(v);
    oneShots_.clear();
}

void AudioSource::pause() {
    if (!module_) return;
    Mixer& m = module_->mixer();
    m.pause(voice_);
    for (VoiceId v : oneShots_) m.pause(v);
}

void AudioSource::unPause() {
    if (!module_) return;
    Mixer& m = module_->mixer();
    m.unpause(voice_);
    for (VoiceId v : oneShots_) m.unpause(v);
}

bool AudioSource::isPlaying() const {
    if (!module_) return false;
    const Mixer& m = module_->mixer();
    return m.isPlaying(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [&m](VoiceId v) { return m.isPlaying(v); });
}

float AudioSource::time() const {
    if (module_ && module_->mixer().exists(voice_)) return float(module_->mixer().time(voice_));
    return float(startTime_);
}

void AudioSource::setTime(float seconds) {
    // A live voice, paused or not, is moved directly; otherwise the time waits for the next
    // play(). Negative values wait as 0.
    if (module_ && module_->mixer().exists(voice_)) {
        module_->mixer().setTime(voice_, seconds);
        return;
    }
    startTime_ = std::max(0.0f, seconds);
}

void AudioSource::sync() {
    if (!module_) return;
    Mixer& m = module_->mixer();
    const VoiceSettings s = voiceSettings();
    // False means the voice has gone, so its id is forgotten. The settings hold no clip: a newly
    // assigned one is first heard at the next play().
    if (!m.configure(voice_, s)) voice_ = kNoVoice;
    // One-shots keep their own level (volume * scale, fixed when started); they follow the source's place.
    std::erase_if(oneShots_, [&m](VoiceId v) { return !m.exists(v); });
    for (VoiceId v : oneShots_) m.setPosition(v, s.position);
}

}  // namespace hn
