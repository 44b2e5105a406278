// An animator controller file (*.controller.json).

#include <cstdint>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/scene/json_file.h"
#include "fuzz_util.h"

// Parses the input as JSON and builds an AnimatorController from it, discarding the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs quietLog once per process, not once per input.
    static bool quiet = (hn::fuzz::quietLog(), true);
    (void)quiet;
    nlohmann::json j;
    std::string err;
    if (!hn::parseJsonText(std::string(reinterpret_cast<const char*>(data), size), j, err)) return 0;
    auto c = hn::AnimatorController::fromJson(j, "fuzz", err);
    (void)c;
    return 0;
}
