#pragma once
// The audio service of an engine: owns the mixer, keeps the enabled sources and listeners, and at frame step
// 8 moves the listener and the voices to their objects, then lets time pass for the mixer. Audio runs on
// unscaled time, so a time scale of 0 does not freeze it (AudioListener::pause does).

#include <functional>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace hn {

class AudioSource;
class AudioListener;

class AudioModule : public EngineModule {
public:
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }

    /// Hands the mixer's clock to an output (the window's AudioOutput::pump): called every frame with the
    /// frame's unscaled seconds instead of Mixer::advance. An empty function gives the clock back.
    void setDriver(std::function<void(double seconds)> driver) { driver_ = std::move(driver); }

    /// The listener heard through, or null.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void advance(float dt, float unscaledDt) override;
    /// Moves the mixer's listener to the active listener and applies the global volume and pause.
    void syncListener();

    // --- registration (AudioSource / AudioListener enable and disable) ---
    void add(AudioSource* s);
    void remove(AudioSource* s);
    void add(AudioListener* l);
    void remove(AudioListener* l);

private:
    Mixer mixer_;
    std::function<void(double)> driver_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace hn
