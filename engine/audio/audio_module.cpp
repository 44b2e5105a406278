/*
 * Runs one audio step per call of advance. The order matters: the listener and the voices take up
 * their objects' places first, then time passes, so sound mixed in this step uses current
 * positions. With a driver set, moving the mixer's clock is left to the driver.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

namespace hn {

void AudioModule::add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioModule::remove(AudioSource* s) { std::erase(sources_, s); }

void AudioModule::add(AudioListener* l) {
    // Erasing first keeps one entry per listener and moves a re-enabled one to the back.
    std::erase(listeners_, l);
    listeners_.push_back(l);  // the latest enabled listener is heard through
}

void AudioModule::remove(AudioListener* l) { std::erase(listeners_, l); }

void AudioModule::syncListener() {
    Listener& ears = mixer_.listener();
    ears.volume = AudioListener::volume;
    ears.paused = AudioListener::pause;
    if (AudioListener* l = listener()) {
        const Transform& t = l->transform();
        ears.position = t.position();
        ears.forward = t.forward();
        ears.up = t.up();
    }
}

void AudioModule::advance(float /*dt*/, float unscaledDt) {
    syncListener();
    for (AudioSource* s : sources_) s->sync();
    if (driver_)
        driver_(unscaledDt);
    else
        mixer_.advance(unscaledDt);
}

}  // namespace hn
