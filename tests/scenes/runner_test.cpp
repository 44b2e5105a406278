// The headless runner end to end: arguments, events, prefs, scripts, exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include "app/options.h"
#include "app/runner.h"

namespace fs = std::filesystem;

namespace {

// Starts the game binary through a shell and judges each run by its exit status and by what it
// prints. run() adds --headless and gathers standard output, events() takes the JSON lines out of
// it, and watches() narrows those to one watch spec. Tests that need prefs or scripts keep them in
// a TempDir, where script() writes a file and returns the option that names it. The ScriptParser
// test starts no binary and calls parseScript directly.
struct Result {
    int exit = -1;
    std::string out;
};

// args joins the shell line unquoted, so a caller must quote what the shell would change. Standard
// error is dropped, so out holds standard output alone. exit stays -1 when popen fails or the
// status reports no normal exit.
Result run(const std::string& args) {
    std::string cmd = std::string(HN_BINARY) + " --headless " + args + " 2>/dev/null";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose shuts the pipe and then waits, so it follows the loop that reads to the end; a child
    // still writing would meet a closed pipe and end differently.
    int status = pclose(p);
    // pclose gives a wait status, not an exit code: on Linux exit 2 arrives as 512, and
    // WEXITSTATUS makes it 2 again.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Keeps the printed order and skips lines that do not begin with '{'. A prefs dump begins so too
// and joins the list, and a '{' line that is not JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> events(const std::string& out) {
    std::vector<nlohmann::json> ev;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') ev.push_back(nlohmann::json::parse(line));
    return ev;
}

// Lives as long as one test's directory: the destructor deletes it with its contents, so runs must
// finish before the object goes out of scope.
struct TempDir {
    // rand() without a seed repeats its sequence in each process, so the process id keeps parallel
    // test processes apart; rand() separates directories within one.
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
    // The dump is the last thing printed, so the last '{' opens it. That holds while no stored
    // value contains a '{' of its own.
    auto last = nlohmann::json::parse(r.out.substr(r.out.rfind('{')));
    // Comparisons with JSON are typed: the string "3" would not equal the number 3, so these lines
    // check how --set reads its text too.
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

TEST(Runner, NonFiniteAndHugeTimesAreBadArgumentsWithExitTwo) {
    TempDir d;
    // 1e19 and 1e308 are finite doubles, yet beyond the signed 64-bit range of about 9.2e18; 1e400
    // is beyond double itself, which ends near 1.8e308.
    std::vector<std::string> bad = {"--seconds nan", "--seconds inf", "--seconds -inf", "--seconds 1e308",
                                    "--seconds 1e19", "--seconds 1e400", "--ad-seconds nan"};
    for (const char* t : {"nan", "inf", "-nan", "1e999"}) {
        fs::path script = d.path / (std::string("script-") + t + ".txt");
        std::ofstream(script) << t << " key down e\n0.1 key up e\n";
        bad.push_back("--seconds 0.2 --input " + script.string());
    }
    for (const std::string& a : bad) EXPECT_EQ(run(a).exit, 2) << a;
}

TEST(Runner, StoredExtremesAndBytesThatAreNotUtf8RunEveryScene) {
    // Every stored int the game reads, at both ends of the range, and a string that is not UTF-8.
    const char* keys[] = {"lvl", "custom", "customDay", "save", "deathCount", "sl", "mode", "money", "skin",
                          "quality", "recmin", "recsec", "recsht", "surv1", "recminKeys", "recsecKeys"};
    for (const char* value : {"-2147483648", "2147483647"}) {
        std::string sets;
        for (const char* k : keys) sets += std::string(" --set ") + k + "=" + value;
        for (int scene = 0; scene < 9; ++scene) {
            Result r = run("--scene " + std::to_string(scene) + sets + " --set 'name=\xff\xfe' --seconds 0.3 --dump-prefs");
            EXPECT_LE(r.exit, 1) << "scene " << scene << " with " << value;  // no signal, no abort
            if (r.exit != 0) continue;
            auto last = nlohmann::json::parse(r.out.substr(r.out.rfind('{')));
            // FF and FE never occur in UTF-8, so each becomes one U+FFFD, written EF BF BD: two
            // bytes go in, six come out.
            EXPECT_EQ(last["name"], "\xef\xbf\xbd\xef\xbf\xbd") << scene;
        }
    }
}

TEST(Runner, APrefsPathThatIsNoRegularFileIsLeftAloneAndTheRunGoesOn) {
    TempDir d;
    fs::path fifo = d.path / "fifo", folder = d.path / "folder", device = d.path / "null";
    // Nothing writes to this FIFO, so a run that opened it for reading in the plain blocking way
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder);
    std::vector<fs::path> paths = {fifo, folder};
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) paths.push_back(device);
    for (const fs::path& p : paths) {
        struct stat before {};
        ASSERT_EQ(::lstat(p.c_str(), &before), 0);
        // run() drops standard error, which this test reads. The order of redirections matters:
        // 2>&1 first points errors at the pipe, then >/dev/null discards standard output; swapped,
        // both would be discarded.
        std::string cmd = std::string(HN_BINARY) + " --headless --prefs " + p.string() +
                          " --set lvl=2 --seconds 0.1 2>&1 >/dev/null";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string err;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) err.append(buf, n);
        int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << p;
        EXPECT_NE(err.find(p.string() + " is a"), std::string::npos) << err;
        struct stat after {};
        ASSERT_EQ(::lstat(p.c_str(), &after), 0) << p;
        EXPECT_EQ(after.st_ino, before.st_ino) << p;
        // st_mode holds the file type along with the permissions, so a regular file put in this
        // place would show even under the same inode number.
        EXPECT_EQ(after.st_mode, before.st_mode) << p;
    }
    for (auto& e : fs::directory_iterator(d.path))
        EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << e.path();
}

TEST(ScriptParser, ParsesEveryCommandKind) {
    using C = hn::app::ScriptCommand;
    std::vector<C> cmds;
    std::string err;
    ASSERT_TRUE(hn::app::parseScript(
        "1 press Canvas/Menu/New Game\n0.5 press @LoadManager.newGame\n2 touch 1 move 3 4\n"
        "3 call @CCTV.ToggleCamera  2 \n3 call @CCTV.Open\n4 buttons\n5 key down Shift\n",
        cmds, err))
        << err;
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[0].kind, C::PressMethod);  // sorted by time
    EXPECT_EQ(cmds[1].target, "Canvas/Menu/New Game");
    EXPECT_EQ(cmds[2].phase, 1);
    EXPECT_EQ(cmds[3].kind, C::Call);
    // The '@' is cut off, and so are the blanks around the argument: "ToggleCamera  2 " yields the
    // argument "2".
    EXPECT_EQ(cmds[3].target, "CCTV.ToggleCamera");
    EXPECT_TRUE(cmds[3].hasArg);
    EXPECT_EQ(cmds[3].arg, "2");
    EXPECT_FALSE(cmds[4].hasArg);  // equal times keep the file's order
    EXPECT_EQ(cmds[5].kind, C::Buttons);
    EXPECT_EQ(cmds[6].kind, C::Key);
    for (const char* bad : {"x press A\n", "1 call CCTV.Open\n", "1 call @CCTV\n", "1 call @.Open\n",
                            "1 buttons now\n", "1 key down hyperspace\n"}) {
        EXPECT_FALSE(hn::app::parseScript(bad, cmds, err)) << bad;
        EXPECT_NE(err.find("line 1"), std::string::npos) << bad;
    }
}

/// The watch lines of a run for one spec.
std::vector<nlohmann::json> watches(const std::string& out, const std::string& spec) {
    std::vector<nlohmann::json> w;
    for (auto& e : events(out))
        if (e["type"] == "watch" && e["spec"] == spec) w.push_back(e);
    return w;
}

// Returns the option with a leading space, ready to append to other arguments. d must outlive the
// run, since its destructor deletes the file.
std::string script(const TempDir& d, const std::string& name, const std::string& text) {
    std::ofstream(d.path / name) << text;
    return " --input " + (d.path / name).string();
}

TEST(RunnerWatch, PrintsAtTheFirstFrameThenOnlyWhenAValueChanges) {
    Result r =
        run("--scene 2 --seconds 3.5 --watch CCTV.golod_bar.fillAmount --watch CCTV.cameras.camera.enabled "
            "--watch LoadManager.gmenu.activeSelf");
    ASSERT_EQ(r.exit, 0);
    // The hunger bar drains once a second: the first frame, then one line per step.
    auto bar = watches(r.out, "CCTV.golod_bar.fillAmount");
    // In 3.5 seconds come the first-frame line and the steps about 1, 2 and 3 seconds later: 1 + 3
    // = 4.
    ASSERT_EQ(bar.size(), 4u) << r.out;
    EXPECT_EQ(bar[0]["frame"], 1);
    // values holds pairs, [0][0] the name of the first match and [0][1] its value; later checks
    // rely on this shape.
    EXPECT_EQ(bar[0]["values"][0][0], "CCTV");
    for (size_t i = 1; i < bar.size(); ++i) {
        EXPECT_LT(bar[i]["values"][0][1].get<double>(), bar[i - 1]["values"][0][1].get<double>());
        EXPECT_NEAR(bar[i]["t"].get<double>() - bar[i - 1]["t"].get<double>(), 1.0, 0.02);
    }
    // A list field gives a list; a registered type the scene lacks gives no values.
    auto feeds = watches(r.out, "CCTV.cameras.camera.enabled");
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0]["values"][0][1].size(), 7u);
    auto absent = watches(r.out, "LoadManager.gmenu.activeSelf");
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_TRUE(absent[0]["values"].empty());
}

TEST(RunnerWatch, ASpecThatNamesNoTypeOrFieldIsABadArgument) {
    // An unknown type or field is refused, while LoadManager above is accepted with no object in
    // the scene, since its type is registered.
    for (const char* spec :
         {"CCTV", "CCTV.", "Nope.field", "CCTV.nofield", "CCTV.golod_bar.nofield", "CCTV.day.x"})
        EXPECT_EQ(run(std::string("--scene 2 --seconds 0.1 --watch ") + spec).exit, 2) << spec;
}

TEST(RunnerCall, ReachesTheComponentsWithTheArgumentInTheMethodsKind) {
    TempDir d;
    Result r =
        run("--scene 2 --seconds 3 --watch CCTV.lastCamera --watch CCTV.isHideGG --watch CCTV.cctvopen "
            "--watch RewardDeal.reward_id" +
            script(d, "call.in",
                   "0.5 call @CCTV.ToggleCamera 3\n0.5 call @CCTV.changeHideGG true\n"
                   "1 call @CCTV.Open\n1 call @RewardDeal.ShowRewardAds water\n"));
    ASSERT_EQ(r.exit, 0) << r.out;
    // back() is the last change printed, hence the value the run ended with. The script holds only
    // text, so 3, true and "water" must arrive as a number, a boolean and a string.
    EXPECT_EQ(watches(r.out, "CCTV.lastCamera").back()["values"][0][1], 3);
    EXPECT_EQ(watches(r.out, "CCTV.isHideGG").back()["values"][0][1], true);
    EXPECT_EQ(watches(r.out, "CCTV.cctvopen").back()["values"][0][1], true);
    EXPECT_EQ(watches(r.out, "RewardDeal.reward_id").back()["values"][0][1], "water");
}

TEST(RunnerCall, ACallThatReachesNothingFailsTheRunAndAWrongOneIsABadArgument) {
    TempDir d;
    // The menu's controller is not in the night.
    EXPECT_EQ(run("--scene 2 --seconds 1" + script(d, "none.in", "0.5 call @LoadManager.newGame\n")).exit, 1);
    // LoadManager.newGame above is a real method that finds no object when its time comes, hence
    // 1. These lines are wrong in any scene: argument missing, unreadable or surplus, or type or
    // method unknown.
    const char* bad[] = {"0.5 call @CCTV.ToggleCamera\n", "0.5 call @CCTV.ToggleCamera two\n",
                         "0.5 call @CCTV.Open 3\n",       "0.5 call @CCTV.changeHideGG maybe\n",
                         "0.5 call @Nope.Open\n",         "0.5 call @CCTV.nomethod\n"};
    for (const char* line : bad)
        EXPECT_EQ(run("--scene 2 --seconds 1" + script(d, "bad.in", line)).exit, 2) << line;
}

TEST(RunnerButtons, ListsWhatAFingerCanPressAndAPressNeedsSuchAButton) {
    TempDir d;
    // "lvl" 3 unlocks the first two custom nights.
    Result r = run("--scene 0 --seconds 1 --set lvl=3" + script(d, "list.in", "0.5 buttons\n"));
    ASSERT_EQ(r.exit, 0);
    nlohmann::json list;
    for (auto& e : events(r.out))
        if (e["type"] == "buttons") list = e["list"];
    std::map<std::string, nlohmann::json> byPath;
    for (auto& b : list) byPath[b["path"]] = b["calls"];
    ASSERT_TRUE(byPath.count("Canvas/Main/CustomNights/Night2")) << list.dump();
    EXPECT_EQ(byPath["Canvas/Main/CustomNights/Night2"],
              nlohmann::json::array({"LoadManager.customNightStart 3"}));
    EXPECT_FALSE(byPath.count("Canvas/Main/CustomNights/Night3"));  // locked: not interactable
    EXPECT_TRUE(byPath.count("Canvas/Main/NewGame"));
    // A press reaches only what a finger could: a locked button or a panel under the buttons takes none.
    for (const char* line : {"0.5 press Canvas/Main/CustomNights/Night3\n", "0.5 press Canvas/Main\n"})
        EXPECT_EQ(run("--scene 0 --seconds 1 --set lvl=3" + script(d, "p.in", line)).exit, 1) << line;
    // A press by method has the same limit as one by path: at lvl=1 no pressable button makes this
    // call.
    EXPECT_EQ(run("--scene 0 --seconds 1 --set lvl=1" +
                  script(d, "m.in", "0.5 press @LoadManager.customNightStart\n"))
                  .exit,
              1);
    EXPECT_EQ(run("--scene 0 --seconds 1 --set lvl=3" +
                  script(d, "ok.in", "0.5 press Canvas/Main/CustomNights/Night2\n"))
                  .exit,
              0);
}

}  // namespace
