#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace hn::app {

namespace {
// The whole string must be consumed: "12x" stops at the x and is refused, as are an empty string,
// a leading space and a value too large for int. out may already hold the 12 when this returns
// false, so callers must not use it then.
bool toInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty value is allowed
// ("a="), an empty key is not.
bool splitAssign(const std::string& s, std::pair<std::string, std::string>& out) {
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out = {s.substr(0, eq), s.substr(eq + 1)};
    return true;
}
}  // namespace

// stod throws on text without a number and on overflow, and the used count refuses trailing text
// such as "1.5s". It does accept "inf" and "nan", so a caller that needs a finite number must test
// for that itself.
bool toDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

const char* usage() {
    return "usage: hungry-nights [--headless] [--scene N] [--prefs FILE] [--set KEY=VALUE]... "
           "[--set-field TYPE.FIELD=VALUE]... [--seed S] [--seconds T] [--input FILE] [--events] [--watch "
           "TYPE.FIELD[.FIELD...]]... [--dump-prefs] "
           "[--ads none|loaded] [--ad-seconds S] [--size WxH] [--fullscreen] [--screenshot FILE] "
           "[--assets DIR] [--lang ru|en]";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value so that the loop doesn't read it as an option of its own. The
        // next item is taken as it stands, even when it begins with a dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            // The comma expression stores the message and then returns false. toInt accepts a
            // minus sign, hence the separate test; the upper bound waits until Runner::start has
            // read the build table.
            if (!toInt(v, o.scene) || o.scene < 0) return error = "--scene takes a scene index, got '" + v + "'", false;
        } else if (a == "--prefs") {
            if (!value(o.prefsPath)) return false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            std::pair<std::string, std::string> kv;
            if (!splitAssign(v, kv)) return error = "--set takes KEY=VALUE, got '" + v + "'", false;
            o.sets.push_back(kv);
        } else if (a == "--set-field") {
            if (!value(v)) return false;
            std::pair<std::string, std::string> kv;
            // The dot is looked for in the key alone, so the one in "Speed=1.5" does not count.
            if (!splitAssign(v, kv) || kv.first.find('.') == std::string::npos)
                return error = "--set-field takes TYPE.FIELD=VALUE, got '" + v + "'", false;
            o.setFields.push_back(kv);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            try {
                size_t used = 0;
                o.seed = std::stoull(v, &used);
                // Jumps to the handler below, so "12a" gets the same message as text with no
                // number in it.
                if (used != v.size()) throw 0;
            } catch (...) {
                return error = "--seed takes a whole number, got '" + v + "'", false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            // The run is counted in frames (an int64): a bound keeps the conversion defined.
            if (!toDouble(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds)
                return error = "--seconds takes a number of seconds (0 to " + std::to_string(int64_t(kMaxSeconds)) +
                               "), got '" + v + "'", false;
            o.seconds = s;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
        } else if (a == "--watch") {
            if (!value(v)) return false;
            o.watches.push_back(v);
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "none" && v != "loaded") return error = "--ads takes none or loaded, got '" + v + "'", false;
            o.adsLoaded = v == "loaded";
        } else if (a == "--ad-seconds") {
            if (!value(v)) return false;
            if (!toDouble(v, o.adSeconds) || !std::isfinite(o.adSeconds) || o.adSeconds < 0)
                return error = "--ad-seconds takes seconds, got '" + v + "'", false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "1280x720" splits at index 4 into "1280" and "720". With a second x the height part
            // is no longer a whole number and toInt refuses it.
            size_t x = v.find('x');
            if (x == std::string::npos || !toInt(v.substr(0, x), o.width) || !toInt(v.substr(x + 1), o.height) ||
                o.width < 64 || o.height < 64)
                return error = "--size takes WxH (at least 64x64), got '" + v + "'", false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (o.lang != "ru" && o.lang != "en") return error = "--lang takes ru or en, got '" + o.lang + "'", false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace hn::app
