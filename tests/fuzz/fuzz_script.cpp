// An input script (--input FILE).

#include <cstdint>
#include <string>

#include "app/runner.h"

// Feeds the whole input to parseScript as one text; the commands are parsed but not run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<hn::app::ScriptCommand> commands;
    std::string err;
    hn::app::parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, err);
    return 0;
}
