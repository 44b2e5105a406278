// A command line: the input's lines are the arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

// Splits the input at newlines into arguments after a fixed program name and runs parseOptions on
// them, ignoring its result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"hungry-nights"};
    std::string cur;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    if (!cur.empty()) args.push_back(cur);
    std::vector<char*> argv;
    // Pointers are taken only once args is complete, because a later push_back could move the
    // strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    hn::app::Options o;
    std::string err;
    hn::app::parseOptions(static_cast<int>(args.size()), argv.data(), o, err);
    return 0;
}
