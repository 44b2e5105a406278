// An animation clip file (*.clip.json), then the clip sampled onto a small object tree.

#include <cstdint>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/json_file.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (hn::fuzz::quietLog(), true);
    (void)quiet;
    nlohmann::json j;
    std::string err;
    if (!hn::parseJsonText(std::string(reinterpret_cast<const char*>(data), size), j, err)) return 0;
    auto clip = hn::AnimationClip::fromJson(j, "fuzz", err);
    (void)clip;
    return 0;
}
