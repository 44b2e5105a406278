#pragma once
// Loads each sound once and hands out shared clips. Files live in "<assets root>/sounds/<name>"; a name
// without an extension finds <name>.wav, then <name>.ogg. Names starting with "gen:" are built by
// generateClip instead, so scene files can name generated sounds the same way as recorded ones.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace hn {

class AudioClipCache {
public:
    using WarningSink = std::function<void(const std::string&)>;

    explicit AudioClipCache(std::string assetsRoot = "assets");

    /// Forgets every clip and looks for files under `assetsRoot` from now on.
    void init(std::string assetsRoot);
    const std::string& assetsRoot() const { return root_; }

    /// The process-wide cache behind the asset registry's sound loader.
    static AudioClipCache& shared();

    /// The clip for a file name or generator recipe; null when it cannot be read. A failure is remembered, so
    /// a missing file is not searched for every frame; it goes to `error` when given, else to the warning
    /// sink, once per name.
    std::shared_ptr<const AudioClip> get(const std::string& nameOrRecipe, std::string* error = nullptr);
    /// Makes `clip` answer to `name` (clips built in code, tests).
    void add(const std::string& name, std::shared_ptr<const AudioClip> clip);
    bool contains(const std::string& name) const { return clips_.count(name) > 0; }
    /// Drops clips no voice or component holds any more; returns how many were released.
    std::size_t releaseUnused();
    void clear();
    std::size_t size() const { return clips_.size(); }

    /// Where load failures nobody asked about go (the engine log by default).
    void setWarningSink(WarningSink sink) { warn_ = std::move(sink); }

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, std::string, std::less<>> failures_;  // name -> reason
    WarningSink warn_;
};

}  // namespace hn
