#pragma once
// Reading the engine's JSON data files (scenes, templates, clips, controllers): comments are allowed.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hn {

/// Deepest nesting of arrays and objects a data file may have.
inline constexpr int kMaxJsonDepth = 512;

/// Parses the file at `path` (a regular file, size-capped); false with `err` set (why it cannot be read, or
/// "bad JSON: ...") on failure. A NUL byte or nesting deeper than kMaxJsonDepth is bad JSON.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err);
/// The same for text already in memory.
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& err);

/// The file name of an asset without its folder and without `suffix` (or ".json"): "anim/door.clip.json"
/// with ".clip.json" gives "door".
std::string assetStem(std::string_view assetName, std::string_view suffix);

}  // namespace hn
