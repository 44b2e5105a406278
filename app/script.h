#pragma once
// The runner's input script: one timed line per command, `#` starts a comment.
//
//   <t> press <object path>        a finger tap at the object's centre; it must reach that object
//   <t> press @Type.method         the same on a button a finger can press whose click calls Type.method
//   <t> key down|up <name>         a key (keyFromName: letters, digits, arrows, shift, space, ...)
//   <t> touch <id> down|move|up <x> <y>   a finger, pixels from the bottom left
//   <t> call @Type.method [arg]    the method on every active, enabled component of the type
//   <t> buttons                    prints what a finger could press now
//
// <t> is unscaled seconds from the start; lines run in time order (the file's order among equal times).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hn::app {

/// One timed line of an input script.
struct ScriptCommand {
    double t = 0;
    enum Kind { PressPath, PressMethod, Key, Touch, Call, Buttons } kind = PressPath;
    std::string target;   ///< path, Type.method, or key name
    std::string arg;      ///< call: the argument as written
    bool hasArg = false;  ///< call
    bool down = false;    ///< key
    int finger = 0;       ///< touch
    int phase = 0;        ///< touch: 0 down, 1 move, 2 up
    float x = 0, y = 0;
    int line = 0;
};

/// Parses an input script; false with `error` naming the line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// A button a finger could press, with what its click calls ("Type.method arg").
struct PressableButton {
    GameObject* object = nullptr;
    std::vector<std::string> calls;
};

/// What the UI layer offers the script (filled in by main when the UI module is linked).
struct UiBridge {
    /// A finger tap at the object's centre that must reach the object itself: visible, interactable and on
    /// top there. Empty on success, else why not.
    std::function<std::string(GameObject&)> press;
    /// The first button a finger could press whose click calls `method` of `type`.
    std::function<GameObject*(const std::string& type, const std::string& method)> findButtonCalling;
    /// Every button a finger could press now, in scene order.
    std::function<std::vector<PressableButton>()> buttons;
};

/// Plays script lines on an engine.
class ScriptPlayer {
public:
    using Printer = std::function<void(const std::string& type, nlohmann::json fields)>;
    ScriptPlayer(UiBridge ui, Printer print) : ui_(std::move(ui)), print_(std::move(print)) {}
    /// Checks what the lines name against the reflection tables (types, methods, call arguments).
    static bool check(const std::vector<ScriptCommand>& script, std::string& error);
    /// Runs one line; false with `error` when it reached nothing.
    bool run(Engine& e, const ScriptCommand& c, std::string& error);

private:
    UiBridge ui_;
    Printer print_;
};

/// Finds an object by its hierarchy path from a root ("Canvas/Menu/NewGame"), active or not.
GameObject* findByPath(Engine& e, const std::string& path);

}  // namespace hn::app
