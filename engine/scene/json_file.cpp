#include "engine/scene/json_file.h"

#include <algorithm>

#include "engine/core/file_read.h"

namespace hn {

namespace {

// The library's own tree builder, refusing nesting past kMaxJsonDepth as it goes (one pass over the text).
class DepthCheckedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    using Base::Base;
    bool tooDeep = false;

    bool start_object(std::size_t n) { return enter() && Base::start_object(n); }
    bool start_array(std::size_t n) { return enter() && Base::start_array(n); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

private:
    bool enter() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth_ = 0;
};

}  // namespace

bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& err) {
    // The parser takes a NUL byte for the end of the input; what follows would be dropped unread.
    if (auto nul = text.find('\0'); nul != std::string::npos)
        return err = "bad JSON: a NUL byte at offset " + std::to_string(nul), false;
    // Parsing is iterative, but copying and walking a value is not: refuse what no data file needs.
    try {
        nlohmann::json parsed;
        DepthCheckedBuilder builder(parsed);
        bool ok = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                            /*ignore_comments=*/true);
        if (builder.tooDeep)
            return err = "bad JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", false;
        if (!ok) return err = "bad JSON", false;
        out = std::move(parsed);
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
