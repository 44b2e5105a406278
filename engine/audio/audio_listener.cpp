/*
 * Registers an enabled listener with the current engine's audio module and removes it on disable,
 * skipping removal when engine or module is absent.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_module.h"
#include "engine/scene/reflect.h"

namespace hn {

void AudioListener::reflect(Reflect<AudioListener>&) {}

void AudioListener::onEnable() {
    if (Engine* e = Engine::current()) e->module<AudioModule>().add(this);
}

void AudioListener::onDisable() {
    if (Engine* e = Engine::current())
        if (AudioModule* m = e->findModule<AudioModule>()) m->remove(this);
}

}  // namespace hn
