#pragma once
// Silences the night: switches its sound object off at a win or a death.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class sound_Stop : public Component {
public:
    static inline Ref<sound_Stop> instance;

    Ref<GameObject> souns;  ///< the night's sound object

    void awake() override { instance = self<sound_Stop>(); }
    void SoundStop();

    static void reflect(Reflect<sound_Stop>& r);
};

}  // namespace hn
