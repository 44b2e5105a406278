// Every walkthrough (tests/walkthroughs/NAME.in, a script of player input) played through the game binary
// from the start its NAME.expect gives, and checked against the outcome written there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "walkthrough_list.h"

namespace {

/// NAME.expect: one `key value` per line, `#` comments.
struct Expect {
    int scene = 0;
    double seconds = 0;
    // The command passes --seed every time, so a walkthrough without a seed line still repeats.
    uint64_t seed = 1;
    std::vector<std::string> sets;  ///< KEY=VALUE before start
    // Left empty, the option stays off the command line and the binary's default applies.
    std::string ads, lang;
    std::vector<int> loads;    ///< scene loads in this order (others may come between)
    // Optional because 0 is a valid build index; unset, the last scene is not checked.
    std::optional<int> final;  ///< the scene active at the end
    std::vector<std::pair<std::string, std::string>> prefs;  ///< stored at the end
    std::vector<std::string> noPrefs;                        ///< not stored at the end
    std::vector<std::string> logs;                           ///< some log line contains each
    int exit = 0;
};

// Fills x and returns false with the reason in error. x is not cleared first: list keys add up
// over lines and calls, a repeated single value replaces the earlier one, and after a failure x
// keeps what was read so far. Only seconds is required.
bool parseExpect(const std::string& text, Expect& x, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool haveSeconds = false;
    while (std::getline(in, line)) {
        ++n;
        // A '#' cuts the line wherever it stands, so no value can hold one: "log a # b" looks for
        // "a".
        if (auto h = line.find('#'); h != std::string::npos) line = line.substr(0, h);
        std::istringstream ls(line);
        std::string key, rest;
        if (!(ls >> key)) continue;
        // Takes the whole remainder, inner spaces included, so a log text can be several words;
        // the loop below drops trailing blanks and the carriage return of CRLF files.
        std::getline(ls >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.pop_back();
        auto bad = [&](const std::string& why) {
            return error = "line " + std::to_string(n) + ": " + why, false;
        };
        std::istringstream vs(rest);
        // Splits at the first '=': a=b=c gives a and b=c. An empty key is refused, an empty value
        // accepted.
        auto assign = [&](std::pair<std::string, std::string>& kv) {
            size_t eq = rest.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            kv = {rest.substr(0, eq), rest.substr(eq + 1)};
            return true;
        };
        if (key == "scene") {
            if (!(vs >> x.scene)) return bad("scene takes a build index");
        } else if (key == "seconds") {
            if (!hn::app::toDouble(rest, x.seconds) || x.seconds <= 0) return bad("seconds takes a number");
            haveSeconds = true;
        } else if (key == "seed") {
            if (!(vs >> x.seed)) return bad("seed takes a whole number");
        } else if (key == "set") {
            std::pair<std::string, std::string> kv;
            if (!assign(kv)) return bad("set takes KEY=VALUE");
            // assign only checked the form; --set later gets the text as written.
            x.sets.push_back(rest);
        } else if (key == "ads") {
            x.ads = rest;
        } else if (key == "lang") {
            x.lang = rest;
        } else if (key == "loads") {
            for (int i; vs >> i;) x.loads.push_back(i);
            // The loop ends at the first thing that is no number, and eof tells why: "0 2" was
            // read to its end, "0 x" stops before x and is refused.
            if (x.loads.empty() || !vs.eof()) return bad("loads takes build indices");
        } else if (key == "final") {
            int i = 0;
            if (!(vs >> i)) return bad("final takes a build index");
            x.final = i;
        } else if (key == "pref") {
            std::pair<std::string, std::string> kv;
            if (!assign(kv)) return bad("pref takes KEY=VALUE");
            x.prefs.push_back(kv);
        } else if (key == "no-pref") {
            if (rest.empty()) return bad("no-pref takes a key");
            x.noPrefs.push_back(rest);
        } else if (key == "log") {
            if (rest.empty()) return bad("log takes a text");
            x.logs.push_back(rest);
        } else if (key == "exit") {
            if (!(vs >> x.exit)) return bad("exit takes a status");
        } else {
            // Refusing unknown keys keeps a misspelt line from passing as a check that never runs.
            return bad("unknown key '" + key + "'");
        }
    }
    if (!haveSeconds) return error = "no 'seconds' line", false;
    return true;
}

// Inside single quotes the shell reads everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// ok separates a file that does not open from an empty one; both return an empty string.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A stored value against the expected text (typed as --set types it: int, float with a '.', else string).
bool sameValue(const nlohmann::json& stored, const std::string& want) {
    // Integers are compared as text, so 5 matches "5" but not "5.0". Floats below allow a
    // difference under 1e-6, and a value that is neither number nor string matches nothing.
    if (stored.is_number_integer()) return std::to_string(stored.get<long long>()) == want;
    double d = 0;
    if (stored.is_number_float())
        return hn::app::toDouble(want, d) && std::abs(stored.get<double>() - d) < 1e-6;
    return stored.is_string() && stored.get<std::string>() == want;
}

class Walkthrough : public ::testing::TestWithParam<std::string> {};

TEST_P(Walkthrough, PlaysToItsExpectedOutcome) {
    const std::string base = std::string(HN_WALKTHROUGHS) + "/" + GetParam();
    bool ok = false;
    std::string script = readFile(base + ".in", ok);
    ASSERT_TRUE(ok) << base << ".in";
    std::string sidecar = readFile(base + ".expect", ok);
    ASSERT_TRUE(ok) << "every walkthrough has its outcome beside it: " << base << ".expect";
    Expect x;
    std::string err;
    ASSERT_TRUE(parseExpect(sidecar, x, err)) << base << ".expect " << err;

    // Player input only: keys, touches and presses a finger could make. Nothing reaches into the game.
    std::vector<hn::app::ScriptCommand> cmds;
    // Parsed here only to inspect the commands; the binary is given the path and reads the script
    // itself.
    ASSERT_TRUE(hn::app::parseScript(script, cmds, err)) << err;
    for (const auto& c : cmds)
        EXPECT_NE(c.kind, hn::app::ScriptCommand::Call)
            << "line " << c.line << ": a walkthrough plays, it does not call";

    std::string cmd = std::string(HN_BINARY) + " --headless --events --dump-prefs --scene " +
                      std::to_string(x.scene) + " --seconds " + std::to_string(x.seconds) + " --seed " +
                      std::to_string(x.seed) + " --input " + shellQuoted(base + ".in");
    for (auto& s : x.sets) cmd += " --set " + shellQuoted(s);
    if (!x.ads.empty()) cmd += " --ads " + shellQuoted(x.ads);
    if (!x.lang.empty()) cmd += " --lang " + shellQuoted(x.lang);
    // Error output shares the pipe, so its plain lines can land in other and show up in the trace
    // when a check fails.
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    int status = pclose(p);
    int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::vector<int> scenes;
    std::vector<std::string> logs, other;
    nlohmann::json prefs;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, broken JSON gives a discarded value that is no object, so the line
        // goes to other instead of ending the test.
        nlohmann::json j =
            line.starts_with("{") ? nlohmann::json::parse(line, nullptr, false) : nlohmann::json();
        if (!j.is_object()) {
            other.push_back(line);
            continue;
        }
        if (!j.contains("type") || !j.contains("t"))
            prefs = j;  // the --dump-prefs line comes last
        else if (j["type"] == "scene")
            scenes.push_back(j["index"].get<int>());
        else if (j["type"] == "log")
            logs.push_back(j["text"].get<std::string>());
    }
    std::string seen = "scenes:";
    for (int s : scenes) seen += " " + std::to_string(s);
    // Shows the last five plain lines: with 8 it starts at 3. The size test keeps the unsigned
    // subtraction from wrapping when there are fewer.
    for (size_t i = other.size() > 5 ? other.size() - 5 : 0; i < other.size(); ++i) seen += "\n" + other[i];
    SCOPED_TRACE(seen);

    EXPECT_EQ(exit, x.exit);
    // The loads, in order, after the first scene.
    size_t next = 0;
    // Matches a subsequence: for loads 0 2 and scenes 2 5 0 2, the starting 2 is passed over, 5 is
    // ignored, then 0 and 2 raise next to 2.
    for (size_t i = 1; i < scenes.size() && next < x.loads.size(); ++i)
        if (scenes[i] == x.loads[next]) ++next;
    EXPECT_EQ(next, x.loads.size()) << "the run never loaded scene "
                                    << (next < x.loads.size() ? x.loads[next] : -1);
    if (x.final) {
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), *x.final);
    }
    for (auto& [key, value] : x.prefs) {
        // prefs stays null when no dump arrived, and the message then shows null.
        ASSERT_TRUE(prefs.is_object() && prefs.contains(key))
            << "\"" << key << "\" is not stored: " << prefs.dump();
        EXPECT_TRUE(sameValue(prefs[key], value))
            << key << " is " << prefs[key].dump() << ", expected " << value;
    }
    for (auto& key : x.noPrefs)
        EXPECT_FALSE(prefs.is_object() && prefs.contains(key)) << key << " is stored: " << prefs[key].dump();
    for (auto& text : x.logs) {
        bool found = false;
        for (auto& l : logs) found |= l.find(text) != std::string::npos;
        EXPECT_TRUE(found) << "no log line has '" << text << "'";
    }
}

std::vector<std::string> names() {
    std::vector<std::string> v;
    // The list ends with a null pointer, which must stay its last entry.
    for (const char* const* n = kWalkthroughs; *n; ++n) v.emplace_back(*n);
    return v;
}

// The name doubles as the test's name, and GoogleTest takes only letters, digits and underscores
// there, without repeats.
INSTANTIATE_TEST_SUITE_P(All, Walkthrough, ::testing::ValuesIn(names()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(WalkthroughSidecar, ReadsEveryKeyAndRefusesWhatItDoesNotKnow) {
    Expect x;
    std::string err;
    ASSERT_TRUE(
        parseExpect("# start\nscene 2\nseconds 90.5\nseed 7\nset lvl=4\nset sl=1\nads none\nloads 0 2\n"
                    "final 0\npref lvl=5\nno-pref deathCount\nlog night won\nexit 0\n",
                    x, err))
        << err;
    EXPECT_EQ(x.scene, 2);
    EXPECT_DOUBLE_EQ(x.seconds, 90.5);
    EXPECT_EQ(x.seed, 7u);
    EXPECT_EQ(x.sets, (std::vector<std::string>{"lvl=4", "sl=1"}));
    EXPECT_EQ(x.loads, (std::vector<int>{0, 2}));
    EXPECT_EQ(x.final, 0);
    ASSERT_EQ(x.prefs.size(), 1u);
    EXPECT_EQ(x.prefs[0].second, "5");
    EXPECT_EQ(x.logs[0], "night won");
    // haveSeconds is local to each call, so "scene 0" fails for want of a seconds line even though
    // x still holds 90.5 from above.
    for (const char* bad : {"scene 0\n", "seconds 10\nset-field CCTV.day=3\n", "seconds 10\nloads x\n",
                            "seconds 10\npref lvl\n", "seconds -1\n"})
        EXPECT_FALSE(parseExpect(bad, x, err)) << bad;
    EXPECT_TRUE(sameValue(5, "5"));
    EXPECT_TRUE(sameValue(0.5, "0.5"));
    EXPECT_TRUE(sameValue("Russian", "Russian"));
    EXPECT_FALSE(sameValue(5, "5.0"));
    EXPECT_FALSE(sameValue("5", "6"));
}

}  // namespace
