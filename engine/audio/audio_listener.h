#pragma once
// The ears of the scene, usually on the main camera. The most recently enabled listener is the one heard
// through. The global volume and pause apply to every sound, with or without a listener.

#include "engine/core/component.h"

namespace hn {

template <class T>
class Reflect;

class AudioListener : public Component {
public:
    /// Level of all sound, 0..1.
    static inline float volume = 1;
    /// Silences all sound and freezes every playhead while true.
    static inline bool pause = false;

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<AudioListener>& r);
};

}  // namespace hn
