#pragma once
// Drives an engine from the command line: start-up, prefs, scripted input, events, exit status. Shared by the
// headless runner and the window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/services/prefs.h"

namespace hn::app {

/// One timed line of an input script.
struct ScriptCommand {
    double t = 0;
    enum Kind { PressPath, PressMethod, Key, Touch } kind = PressPath;
    std::string target;   ///< path, or Type.method
    bool down = false;    ///< key
    int finger = 0;       ///< touch
    int phase = 0;        ///< touch: 0 down, 1 move, 2 up
    float x = 0, y = 0;
    int line = 0;
};

/// Parses an input script; false with `error` naming the line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// What the UI layer offers the runner (filled in by main when the UI module is linked).
struct UiBridge {
    std::function<bool(GameObject&)> press;
    std::function<GameObject*(const std::string& type, const std::string& method)> findButtonCalling;
};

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
    void finish();

private:
    void emit(const std::string& type, nlohmann::json fields);
    void applySetFields();
    bool runCommand(const ScriptCommand& c, std::string& error);

    Options options_;
    UiBridge ui_;
    std::unique_ptr<Engine> engine_;
    PrefStore prefs_;
    std::vector<ScriptCommand> script_;
    size_t nextCommand_ = 0;
    bool failed_ = false;
    bool reportsSeen_ = false;
    std::vector<int> subscriptions_;
};

/// Finds an object by its hierarchy path from a root ("Canvas/Menu/NewGame"), active or not.
GameObject* findByPath(Engine& e, const std::string& path);

}  // namespace hn::app
