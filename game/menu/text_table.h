#pragma once
// A language's text table: key -> UTF-8 text, in file order. Loaded as an asset by name
// ("lang/en.json": one flat JSON object of strings). Keys are unique in practice; a lookup takes the first
// entry with the key.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hn {

class TextTable {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    std::vector<Entry> entries;  ///< in table order

    const std::vector<Entry>& Entries() const { return entries; }
    /// The value of the first entry with exactly this key, or null.
    const std::string* find(std::string_view key) const;
    /// Rebuilds the lookup after `entries` changed.
    void reindex();

    /// Reads a flat JSON object of string values, keeping the file's order. Null with `err` on bad data.
    static std::shared_ptr<TextTable> parse(const std::string& jsonText, std::string& err);
    /// The asset loader (name relative to the assets root).
    static std::shared_ptr<TextTable> load(const std::string& name, std::string& err);
    /// Registers the loader with the asset registry.
    static void registerLoader();

private:
    std::unordered_map<std::string, size_t> index_;  // key -> first entry
};

}  // namespace hn
