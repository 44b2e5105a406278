#include "engine/scene/json_file.h"

#include <algorithm>

#include "engine/core/file_read.h"

namespace hn {

int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            ++i;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& err) {
    // The parser takes a NUL byte for the end of the input; what follows would be dropped unread.
    if (auto nul = text.find('\0'); nul != std::string::npos)
        return err = "bad JSON: a NUL byte at offset " + std::to_string(nul), false;
    // Parsing is iterative, but copying and walking a value is not: refuse what no data file needs.
    if (jsonNestingDepth(text) > kMaxJsonDepth)
        return err = "bad JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", false;
    try {
        out = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& ex) {
        err = std::string("bad JSON: ") + ex.what();
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& err) {
    std::string text;
    if (!readRegularFile(path, text, err)) return false;
    return parseJsonText(text, out, err);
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
