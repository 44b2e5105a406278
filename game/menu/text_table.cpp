#include "game/menu/text_table.h"


#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/scene/assets.h"

namespace hn {

const std::string* TextTable::find(std::string_view key) const {
    if (index_.size() != entries.size()) {
        // Entries edited without reindex (tests, tools): fall back to the plain scan.
        for (const Entry& e : entries)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries[it->second].value;
}

void TextTable::reindex() {
    index_.clear();
    for (size_t i = 0; i < entries.size(); ++i) index_.emplace(entries[i].key, i);  // first one wins
    if (index_.size() != entries.size()) {
        // Duplicate keys: keep the scan, which also takes the first match.
        index_.clear();
    }
}

std::shared_ptr<TextTable> TextTable::parse(const std::string& jsonText, std::string& err) {
    nlohmann::ordered_json j;
    // The parser would stop at a NUL byte and drop the rest unread.
    if (auto nul = jsonText.find('\0'); nul != std::string::npos) {
        err = "bad JSON: a NUL byte at offset " + std::to_string(nul);
        return nullptr;
    }
    try {
        j = nlohmann::ordered_json::parse(jsonText);
    } catch (const std::exception& e) {
        err = std::string("bad JSON: ") + e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        err = "expected an object of key -> text";
        return nullptr;
    }
    auto table = std::make_shared<TextTable>();
    table->entries.reserve(j.size());
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) {
            err = "key '" + clipText(k) + "': expected a text";
            return nullptr;
        }
        table->entries.push_back({k, v.get<std::string>()});
    }
    table->reindex();
    return table;
}

std::shared_ptr<TextTable> TextTable::load(const std::string& name, std::string& err) {
    std::string text;
    if (!Assets::readFile(name, text, err)) return nullptr;
    auto table = parse(text, err);
    if (!table) err = Assets::path(name) + ": " + err;
    return table;
}

void TextTable::registerLoader() { Assets::setLoader<TextTable>(&TextTable::load); }

}  // namespace hn
