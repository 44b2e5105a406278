// The headless runner end to end: arguments, events, prefs, scripts, exit status.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/options.h"
#include "app/runner.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int exit = -1;
    std::string out;
};

Result run(const std::string& args) {
    std::string cmd = std::string(HN_BINARY) + " --headless " + args + " 2>/dev/null";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<nlohmann::json> events(const std::string& out) {
    std::vector<nlohmann::json> ev;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') ev.push_back(nlohmann::json::parse(line));
    return ev;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("hn_runner_" + std::to_string(::getpid()) + "_" + std::to_string(rand()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Runner, SceneZeroForOneSecondPrintsItsSceneEventAndExitsZero) {
    Result r = run("--scene 0 --seconds 1 --events");
    EXPECT_EQ(r.exit, 0);
    auto ev = events(r.out);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0]["type"], "scene");
    EXPECT_EQ(ev[0]["index"], 0);
    EXPECT_TRUE(ev[0].contains("t") && ev[0].contains("frame"));
}

TEST(Runner, BadArgumentsAndMissingThingsExitNonZero) {
    const char* bad[] = {"--scene x", "--scene 42", "--set novalue", "--set-field nodot=1", "--seconds -1",
                         "--ads maybe", "--bogus", "--input /nonexistent/script.txt", "--seed 1.5",
                         "--set-field Nope.field=1 --seconds 0.1"};
    for (const char* a : bad) EXPECT_NE(run(a).exit, 0) << a;
}

TEST(Runner, SetAndDumpPrefsTypesValues) {
    Result r = run("--set lvl=3 --set sens=0.5 --set Language=Russian --seconds 0.1 --dump-prefs");
    ASSERT_EQ(r.exit, 0);
    auto last = nlohmann::json::parse(r.out.substr(r.out.rfind('{')));
    EXPECT_EQ(last["lvl"], 3);
    EXPECT_FLOAT_EQ(last["sens"].get<float>(), 0.5f);
    EXPECT_EQ(last["Language"], "Russian");
}

TEST(Runner, DamagedPrefsFileIsSetAsideAndTheRunSucceeds) {
    TempDir d;
    fs::path prefs = d.path / "prefs.json";
    std::ofstream(prefs) << "{ not json";
    Result r = run("--prefs " + prefs.string() + " --set lvl=2 --seconds 0.1 --events");
    EXPECT_EQ(r.exit, 0);
    bool keptAside = false;
    for (auto& e : fs::directory_iterator(d.path))
        keptAside |= e.path().filename().string().find("prefs.json.damaged-") == 0;
    EXPECT_TRUE(keptAside);
    // The fresh store was written at the end of the frame that changed it.
    std::ifstream in(prefs);
    auto j = nlohmann::json::parse(in);
    EXPECT_TRUE(j.contains("lvl"));
}

TEST(Runner, ScriptLinesAreCheckedAndOneThatNamesNothingFails) {
    TempDir d;
    std::ofstream(d.path / "ok.txt") << "# comment\n0.1 key down e\n0.2 key up e\n0.3 touch 0 down 10 10\n0.4 touch 0 up 10 10\n";
    EXPECT_EQ(run("--seconds 0.5 --input " + (d.path / "ok.txt").string()).exit, 0);
    std::ofstream(d.path / "syntax.txt") << "0.1 jump\n";
    EXPECT_NE(run("--seconds 0.5 --input " + (d.path / "syntax.txt").string()).exit, 0);
    std::ofstream(d.path / "nothing.txt") << "0.1 press Nowhere/Button\n";
    EXPECT_NE(run("--seconds 0.5 --input " + (d.path / "nothing.txt").string()).exit, 0);
}

TEST(ScriptParser, ParsesEveryCommandKind) {
    std::vector<hn::app::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(hn::app::parseScript("1 press Canvas/Menu/New Game\n0.5 press @LoadManager.newGame\n2 touch 1 move 3 4\n",
                                     cmds, err)) << err;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, hn::app::ScriptCommand::PressMethod);  // sorted by time
    EXPECT_EQ(cmds[1].target, "Canvas/Menu/New Game");
    EXPECT_EQ(cmds[2].phase, 1);
    EXPECT_FALSE(hn::app::parseScript("x press A\n", cmds, err));
    EXPECT_NE(err.find("line 1"), std::string::npos);
}

}  // namespace
