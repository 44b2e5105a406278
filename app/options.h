#pragma once
// Command line of hungry-nights (window mode and the headless runner).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hn::app {

struct Options {
    bool headless = false;
    int scene = 0;
    std::string prefsPath;            ///< empty: window mode uses the player's store, headless a fresh one
    std::vector<std::pair<std::string, std::string>> sets;       ///< --set KEY=VALUE
    std::vector<std::pair<std::string, std::string>> setFields;  ///< --set-field TYPE.FIELD=VALUE
    std::optional<uint64_t> seed;
    std::optional<double> seconds;    ///< run length; headless default 10 s, window: until closed
    std::string inputFile;
    std::vector<std::string> watches;  ///< --watch TYPE.FIELD[.FIELD...]
    bool events = false;
    bool dumpPrefs = false;
    bool adsLoaded = true;            ///< --ads none|loaded
    double adSeconds = 1;
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string assets;               ///< assets folder; default: next to the executable's source tree
    std::string lang;                 ///< --lang ru|en: system language override
    bool help = false;
};

/// Longest `--seconds` run: a year.
inline constexpr double kMaxSeconds = 365.0 * 24 * 3600;
/// Largest `--input` script read (bytes).
inline constexpr std::size_t kMaxScriptBytes = std::size_t(16) << 20;

/// Parses argv; false with `error` set (one line) for a bad argument.
bool parseOptions(int argc, char** argv, Options& o, std::string& error);
const char* usage();
/// The whole string as a number; false for anything else.
bool toDouble(const std::string& s, double& out);

}  // namespace hn::app
