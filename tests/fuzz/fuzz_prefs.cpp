// A preferences file: opened, changed, saved and opened again. The store must load it or set it aside,
// and whatever it saves must load back to the same values.

#include <cstdint>
#include <cstdlib>

#include "engine/services/prefs.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = hn::fuzz::scratch() / "prefs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.json";
    hn::fuzz::writeFile(path, data, size);
    auto quiet = [](std::string) {};
    hn::PrefStore s;
    s.setWarningHandler(quiet);
    hn::PrefLoad r = s.open(path);
    nlohmann::json before = s.toJson();
    s.setInt("night", 3);
    s.setString("fuzz", std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    if (r != hn::PrefLoad::Unreadable && !s.save()) std::abort();
    hn::PrefStore back;
    back.setWarningHandler(quiet);
    if (back.open(path) != hn::PrefLoad::Loaded && r != hn::PrefLoad::Unreadable) std::abort();
    if (r != hn::PrefLoad::Unreadable && back.getString("fuzz") != s.getString("fuzz")) std::abort();
    (void)before.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
