// A scene file, loaded by the headless runner as scene 0 of its own assets folder (the shipped templates,
// sounds, textures and animations beside it) and played for a few frames.

#include <cstdint>

#include "app/options.h"
#include "app/register_all.h"
#include "app/runner.h"
#include "fuzz_util.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = [] {
        hn::app::registerAllTypes();
        fs::path r = hn::fuzz::scratch() / "assets";
        fs::create_directories(r / "scenes");
        for (const auto& e : fs::directory_iterator(HN_ASSETS_DIR))
            if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), r / e.path().filename());
        std::ofstream(r / "scenes" / "build.json") << R"({"scenes": ["fuzz.json", "fuzz.json"]})";
        return r;
    }();
    static const hn::app::UiBridge ui = hn::app::makeUiBridge();
    hn::fuzz::writeFile(root / "scenes" / "fuzz.json", data, size);
    hn::app::Options o;
    o.headless = true;
    o.assets = root.string();
    o.seed = 1;
    hn::app::Runner runner(o, ui);
    hn::fuzz::quietLog();
    std::string error;
    // A scene with reports still plays, as it does when the game loads it later on.
    runner.start(error);
    for (int i = 0; i < 4; ++i) runner.step(1.0 / 30.0, error);
    return 0;
}
