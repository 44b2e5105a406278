#pragma once
// Drives an engine from the command line: start-up, prefs, scripted input, events, exit status. Shared by the
// headless runner and the window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "app/watch.h"
#include "engine/core/engine.h"
#include "engine/services/prefs.h"

namespace hn::app {

class Runner {
public:
    Runner(Options options, UiBridge ui);
    ~Runner();
    /// Loads prefs, the build table and the first scene. False (with a one-line error) on failure.
    bool start(std::string& error);
    /// Applies due script commands, then steps one frame of `dt` seconds. False when the run should end.
    bool step(double dt, std::string& error);
    /// Runs to the end headless (1/60 s frames until --seconds or quit).
    int runHeadless();
    Engine& engine() { return *engine_; }
    bool failed() const { return failed_; }
    /// The exit status of a failed run: 2 for a bad argument found while running, else 1.
    int failCode() const { return failCode_; }
    void finish();

private:
    /// An event line, when --events is on.
    void emit(const std::string& type, nlohmann::json fields);
    /// A line asked for by the run itself (watches, button lists): always printed.
    void print(const std::string& type, nlohmann::json fields);
    void applySetFields();

    Options options_;
    std::unique_ptr<Engine> engine_;
    PrefStore prefs_;
    std::vector<ScriptCommand> script_;
    size_t nextCommand_ = 0;
    ScriptPlayer player_;
    Watcher watcher_;
    std::string watchError_;
    bool failed_ = false;
    int failCode_ = 1;
    bool reportsSeen_ = false;
    std::vector<int> subscriptions_;
};

}  // namespace hn::app
