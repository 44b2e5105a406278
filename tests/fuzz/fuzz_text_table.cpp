// A text table (assets/lang/*.json): key -> text.

#include <cstdint>
#include <string>

#include "game/menu/text_table.h"

// Parses the raw bytes as a text table and, when that succeeds, looks up each parsed key again;
// the error text is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string err;
    auto table = hn::TextTable::parse(std::string(reinterpret_cast<const char*>(data), size), err);
    if (table)
        for (const auto& e : table->entries) (void)table->find(e.key);
    return 0;
}
