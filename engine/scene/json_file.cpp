#include "engine/scene/json_file.h"

#include <fstream>

namespace hn {

bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err) {
    std::ifstream in(path);
    if (!in) {
        err = "cannot open file";
        return false;
    }
    try {
        out = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& ex) {
        err = std::string("bad JSON: ") + ex.what();
        return false;
    }
    return true;
}

std::string assetStem(std::string_view assetName, std::string_view suffix) {
    std::string stem(assetName.substr(assetName.find_last_of('/') + 1));
    for (std::string_view ext : {suffix, std::string_view(".json")})
        if (!ext.empty() && stem.ends_with(ext)) {
            stem.resize(stem.size() - ext.size());
            break;
        }
    return stem;
}

}  // namespace hn
