/*
 * Resolves sound names to clips and remembers both outcomes, so neither a found clip nor a failure
 * is looked up again until its entry is removed. A name is taken as a generator recipe or as a
 * file under the "sounds" folder of the root. Recipes and Ogg files yield their samples when first
 * played, while other files are decoded during the lookup.
 */
#include "engine/audio/audio_clip_cache.h"

#include <cstring>
#include <filesystem>

#include "engine/audio/clip_generator.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"

namespace hn {

namespace {
// Reads the file now (a missing or unreadable one is reported at load); an Ogg stream, whose decoding is
// the costly part of loading a scene, is decoded when first played.
std::shared_ptr<const AudioClip> loadDeferred(const std::string& path, const std::string& name, std::string* why) {
    std::string text;
    if (!readRegularFile(path, text, *why, AudioClip::kMaxFileBytes)) {
        *why = path + ": " + *why;
        return nullptr;
    }
    // Held by shared pointer because a std::function can be copied, and its copies then share one
    // buffer.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(text.begin(), text.end());
    // Data shorter than 4 bytes also takes this branch, so its error is reported at load.
    if (bytes->size() < 4 || std::memcmp(bytes->data(), "OggS", 4) != 0) {
        auto clip = AudioClip::decode(*bytes, name, why);
        if (!clip) *why = path + ": " + *why;
        return clip;
    }
    return AudioClip::deferred(name, [bytes, path, name](std::string* error) {
        auto clip = AudioClip::decode(*bytes, name, error);
        if (!clip && error) *error = path + ": " + *error;
        return clip;
    });
}
}  // namespace

AudioClipCache::AudioClipCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

AudioClipCache& AudioClipCache::shared() {
    static AudioClipCache cache;
    return cache;
}

void AudioClipCache::init(std::string assetsRoot) {
    // Entries found or missed under the old root say nothing about the new one, hence the clear.
    root_ = std::move(assetsRoot);
    clear();
}

std::shared_ptr<const AudioClip> AudioClipCache::get(const std::string& name, std::string* error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // A known failure returns its stored reason without touching the disk or logging again.
    if (auto it = failures_.find(name); it != failures_.end()) {
        if (error) *error = it->second;
        return nullptr;
    }

    std::string why;
    std::shared_ptr<const AudioClip> clip;
    if (name.empty()) {
        why = "empty clip name";
    } else if (isGeneratorRecipe(name)) {
        // Checked now (a bad recipe is reported at load), built when first played.
        if (checkClipRecipe(name, &why))
            clip = AudioClip::deferred(name, [recipe = name](std::string* error) { return generateClip(recipe, error); });
    } else if (!Assets::validName(name, why)) {
        why = "sound " + why;
    } else {
        namespace fs = std::filesystem;
        const fs::path base = fs::path(root_) / "sounds" / name;
        // With an error code, is_regular_file answers false on a filesystem error instead of
        // throwing.
        std::error_code ec;
        fs::path found;
        if (base.has_extension() && fs::is_regular_file(base, ec)) {
            found = base;
        } else {
            for (const char* ext : {".wav", ".ogg"}) {
                fs::path candidate = base;
                // Appends to the name rather than replacing its extension: "door.v2" is tried as
                // "door.v2.wav", then "door.v2.ogg". When both exist the WAV is used.
                candidate += ext;
                if (fs::is_regular_file(candidate, ec)) {
                    found = candidate;
                    break;
                }
            }
        }
        if (found.empty())
            why = "sound '" + clipText(name) + "' not found in " + (fs::path(root_) / "sounds").string();
        else
            clip = loadDeferred(found.string(), name, &why);
    }

    if (!clip) {
        // Remembered first, then reported in one place only: the caller's `error` if given, else
        // the warn_ hook, else the log.
        failures_[name] = why;
        if (error)
            *error = why;
        else if (warn_)
            warn_(why);
        else
            Log::warning("audio: " + why);
        return nullptr;
    }
    clips_[name] = clip;
    return clip;
}

void AudioClipCache::add(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    // Without this a leftover failure would stay on record for a name that now has a clip. Adding
    // null removes the name, so the next get looks it up afresh.
    failures_.erase(name);
    if (clip)
        clips_[name] = std::move(clip);
    else
        clips_.erase(name);
}

std::size_t AudioClipCache::releaseUnused() {
    // A count of 1 means the cache holds the last reference. A released name is simply loaded
    // again when next asked for.
    return std::erase_if(clips_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void AudioClipCache::clear() {
    // Clips still held elsewhere live on; only the cache lets go of them.
    clips_.clear();
    failures_.clear();
}

}  // namespace hn
