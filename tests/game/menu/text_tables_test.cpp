// The shipped text tables: the same keys in both languages, no empty text, and every key a shipped scene
// uses is in them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/scene/assets.h"
#include "game/menu/text_table.h"

namespace hn::test {
namespace {

// Loads the language tables through TextTable::load and checks them against each other and against
// the JSON under assets/scenes. shipped() sets the asset root before loading, so a name such as
// lang/en.json resolves inside the source tree. The scene test walks that tree itself and looks
// the keys up in the English table alone; Russian is covered because the first test demands equal
// key sets.
const std::string kAssets = HN_SOURCE_DIR "/assets";

// A failed load is recorded here as a non-fatal failure and a null pointer is returned, so a
// caller must ASSERT on the result before dereferencing it.
std::shared_ptr<TextTable> shipped(const std::string& name) {
    Assets::setRoot(kAssets);
    std::string err;
    auto t = TextTable::load(name, err);
    EXPECT_TRUE(t) << name << ": " << err;
    return t;
}

std::set<std::string> keysOf(const TextTable& t) {
    std::set<std::string> keys;
    // The set would merge a repeated key without a trace, so the insert result is what exposes it.
    for (auto& e : t.Entries()) EXPECT_TRUE(keys.insert(e.key).second) << "duplicate key " << e.key;
    return keys;
}

/// Keys of the localised labels in a scene or template file (components and template overrides).
void collectKeys(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_array()) {
        for (auto& x : node) collectKeys(x, out);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("type") && node["type"].is_string() && node.contains("key") &&
        node["key"].is_string()) {
        std::string type = node["type"];
        if (type == "TextLocalization" || type == "MeshTextLocalization")
            out.insert(node["key"].get<std::string>());
    }
    // An override's target is matched by suffix, which accepts both TextLocalization and
    // MeshTextLocalization.
    if (node.contains("set") && node["set"].is_object())
        for (auto& [target, fields] : node["set"].items())
            if ((target.ends_with("TextLocalization")) && fields.contains("key")) out.insert(fields["key"]);
    for (auto& [k, v] : node.items())
        if (v.is_array() || v.is_object()) collectKeys(v, out);
}

TEST(TextTables, BothLanguagesHaveTheSameKeysAndNoEmptyText) {
    auto en = shipped("lang/en.json");
    auto ru = shipped("lang/ru.json");
    ASSERT_TRUE(en && ru);
    std::set<std::string> enKeys = keysOf(*en), ruKeys = keysOf(*ru);
    for (auto& k : enKeys) EXPECT_TRUE(ruKeys.count(k)) << "missing in ru.json: " << k;
    for (auto& k : ruKeys) EXPECT_TRUE(enKeys.count(k)) << "missing in en.json: " << k;
    for (auto* t : {en.get(), ru.get()})
        for (auto& e : t->Entries()) EXPECT_FALSE(e.value.empty()) << e.key;
}

TEST(TextTables, EveryKeyOfEveryShippedSceneIsInTheTables) {
    auto en = shipped("lang/en.json");
    ASSERT_TRUE(en);
    std::set<std::string> used;
    for (auto& entry : std::filesystem::recursive_directory_iterator(kAssets + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        std::set<std::string> keys;
        collectKeys(j, keys);
        for (auto& k : keys) EXPECT_NE(en->find(k), nullptr) << entry.path().filename() << " uses " << k;
        used.insert(keys.begin(), keys.end());
    }
    // Guards against an empty pass: if the walk or collectKeys found nothing, the loop above would
    // succeed without checking a key.
    EXPECT_TRUE(used.count("menu.newGame"));
}

}  // namespace
}  // namespace hn::test
