/*
 * Makes the audio component types known to reflection and has the asset registry load sounds
 * through the shared clip cache.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

namespace hn {

void registerAudioTypes() {
    Reflection::add<AudioSource>("AudioSource");
    Reflection::add<AudioListener>("AudioListener");
    Assets::setLoader<AudioClip>([](const std::string& name, std::string& err) -> std::shared_ptr<AudioClip> {
        AudioClipCache& cache = AudioClipCache::shared();
        // Checked on each load, so a registry root changed after registration reaches the cache
        // before its next lookup.
        if (cache.assetsRoot() != Assets::root()) cache.init(Assets::root());
        // Drops the 7-character prefix: "sounds/door.wav" is looked up as "door.wav", while "door"
        // passes unchanged.
        const std::string_view n = std::string_view(name).starts_with("sounds/")
                                       ? std::string_view(name).substr(7)
                                       : std::string_view(name);
        // Clips are never changed after decoding; the registry just has no const asset types.
        return std::const_pointer_cast<AudioClip>(cache.get(std::string(n), &err));
    });
}

}  // namespace hn
