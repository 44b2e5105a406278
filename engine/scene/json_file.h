#pragma once
// Reading the engine's JSON data files (scenes, templates, clips, controllers): comments are allowed.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hn {

/// Parses the file at `path`; false with `err` set ("cannot open file" or "bad JSON: ...") on failure.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err);

/// The file name of an asset without its folder and without `suffix` (or ".json"): "anim/door.clip.json"
/// with ".clip.json" gives "door".
std::string assetStem(std::string_view assetName, std::string_view suffix);

}  // namespace hn
