/*
 * Turns script text into commands sorted by time and carries them out against a running engine.
 * parseScript checks the form of each line, ScriptPlayer::check resolves call lines against the
 * registered types before a scene is loaded, and run() performs one command when Runner::step
 * finds it due. callee and callArg serve both check and run, so a call meets the same rules before
 * and during play, except that object paths can be resolved only with an engine. Errors name the
 * line of the script they come from.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/options.h"
#include "engine/core/file_read.h"
#include "engine/input/input.h"
#include "engine/scene/field_path.h"
#include "engine/scene/reflect.h"

namespace hn::app {

namespace {

// "  a b \r" becomes "a b": inner spaces stay, and the \r of Windows line endings goes. Text made
// only of blanks gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string lineTag(const ScriptCommand& c) { return "input line " + std::to_string(c.line) + ": "; }

/// The reflected method a call line names, or null with `error`.
const MethodInfo* callee(const ScriptCommand& c, const TypeInfo*& type, std::string& error) {
    // parseScript has made sure that there is a dot with text on both sides. type is handed back
    // as well, because run() needs it to pick out the components to call.
    size_t dot = c.target.find('.');
    std::string t = c.target.substr(0, dot), m = c.target.substr(dot + 1);
    type = Reflection::find(t);
    if (!type) return error = lineTag(c) + "no component type '" + t + "'", nullptr;
    const MethodInfo* method = type->findMethod(m);
    if (!method) error = lineTag(c) + t + " has no method '" + m + "'";
    return method;
}

/// The call's argument in the method's own kind. Objects are found by path only when `e` is given.
bool callArg(const ScriptCommand& c, const MethodInfo& m, Engine* e, EventArg& a, std::string& error) {
    auto bad = [&](const std::string& why) { return error = lineTag(c) + c.target + " " + why, false; };
    const std::string& s = c.arg;
    switch (m.arg) {
        case ArgKind::None:
            if (c.hasArg) return bad("takes no argument");
            return true;
        case ArgKind::Int: {
            // from_chars must use up the whole argument, so "3.5", "3x" and numbers beyond the int
            // range are refused.
            auto r = std::from_chars(s.data(), s.data() + s.size(), a.i);
            if (!c.hasArg || r.ec != std::errc() || r.ptr != s.data() + s.size())
                return bad("takes a whole number");
            return true;
        }
        case ArgKind::Float: {
            double d = 0;
            if (!c.hasArg || !toDouble(s, d)) return bad("takes a number");
            a.f = static_cast<float>(d);
            return true;
        }
        case ArgKind::Bool:
            // No test of hasArg is needed: a missing argument is an empty string, which matches
            // none of the four words.
            if (s == "true" || s == "1")
                a.b = true;
            else if (s == "false" || s == "0")
                a.b = false;
            else
                return bad("takes true or false");
            return true;
        case ArgKind::String:
            // A missing argument is passed on as an empty string, not reported.
            a.s = s;
            return true;
        case ArgKind::Object:
            // During check() there is no engine, so any path passes here and is looked up again at
            // run time. A call without an argument is allowed and leaves the object null.
            if (!e || !c.hasArg) return true;
            a.o = findByPath(*e, s);
            if (!a.o) return bad("takes an object path; nothing at '" + s + "'");
            return true;
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // The '#' cuts the line wherever it stands, so paths and call arguments can't contain one.
        if (auto h = line.find('#'); h != std::string::npos) line = line.substr(0, h);
        std::istringstream ls(line);
        std::string ts, verb;
        // Blank and comment lines are skipped after n was raised, so reported numbers match the
        // file.
        if (!(ls >> ts)) continue;
        auto bad = [&](const std::string& why) {
            error = "input line " + std::to_string(n) + ": " + why;
            return false;
        };
        ScriptCommand c;
        c.line = n;
        if (!toDouble(ts, c.t) || !std::isfinite(c.t) || c.t < 0)
            return bad("expected a time in seconds, got '" + clipText(ts) + "'");
        if (!(ls >> verb)) return bad("missing command");
        if (verb == "press") {
            std::string target;
            // Takes the rest of the line, so object names may contain spaces.
            std::getline(ls, target);
            target = trim(target);
            if (target.empty()) return bad("press needs a path or @Type.method");
            if (target[0] == '@') {
                c.kind = ScriptCommand::PressMethod;
                c.target = target.substr(1);
                if (c.target.find('.') == std::string::npos) return bad("expected @Type.method");
            } else {
                c.kind = ScriptCommand::PressPath;
                c.target = target;
            }
        } else if (verb == "key") {
            std::string dir, name;
            if (!(ls >> dir >> name) || (dir != "down" && dir != "up"))
                return bad("expected key down|up <name>");
            // Checked here because run() looks the name up again and injects the result without a
            // test.
            if (keyFromName(name) == Key::None) return bad("unknown key '" + name + "'");
            c.kind = ScriptCommand::Key;
            c.down = dir == "down";
            c.target = name;
        } else if (verb == "touch") {
            std::string phase;
            if (!(ls >> c.finger >> phase >> c.x >> c.y))
                return bad("expected touch <id> down|move|up <x> <y>");
            // The numbers 0, 1 and 2 are turned into Began, Moved and Ended by run(), so both
            // places must agree.
            if (phase == "down")
                c.phase = 0;
            else if (phase == "move")
                c.phase = 1;
            else if (phase == "up")
                c.phase = 2;
            else
                return bad("touch phase must be down, move or up");
            c.kind = ScriptCommand::Touch;
        } else if (verb == "call") {
            std::string target, rest;
            ls >> target;
            size_t dot = target.find('.');
            // The shortest accepted target is "@A.b", 4 characters. A dot at index 1 means an
            // empty type name, and a dot at the end an empty method name.
            if (target.size() < 4 || target[0] != '@' || dot == std::string::npos || dot == 1 ||
                dot + 1 == target.size())
                return bad("expected call @Type.method [argument]");
            c.kind = ScriptCommand::Call;
            c.target = target.substr(1);
            std::getline(ls, rest);
            // The rest of the line is one argument: "call @Door.say hello there" passes "hello
            // there".
            c.arg = trim(rest);
            c.hasArg = !c.arg.empty();
        } else if (verb == "buttons") {
            std::string extra;
            if (ls >> extra) return bad("buttons takes nothing after it");
            c.kind = ScriptCommand::Buttons;
        } else {
            return bad("unknown command '" + verb + "'");
        }
        out.push_back(c);
    }
    // A stable sort keeps commands with equal times in file order, so a key down and up both
    // written at 1.0 still run in that order. Lines may otherwise stand in any order of time.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return true;
}

// Looks at call lines alone; whether a pressed path or button exists can't be known before the
// scene runs.
bool ScriptPlayer::check(const std::vector<ScriptCommand>& script, std::string& error) {
    for (const ScriptCommand& c : script) {
        if (c.kind != ScriptCommand::Call) continue;
        const TypeInfo* type = nullptr;
        const MethodInfo* m = callee(c, type, error);
        EventArg a;
        if (!m || !callArg(c, *m, nullptr, a, error)) return false;
    }
    return true;
}

// "Canvas/Menu/Play" looks for a root named Canvas and then for "Menu/Play" below it. When several
// roots share the name, a root without the child is passed over and the next one tried; the first
// match wins.
GameObject* findByPath(Engine& e, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : e.roots()) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

bool ScriptPlayer::run(Engine& e, const ScriptCommand& c, std::string& error) {
    Input& in = e.input();
    switch (c.kind) {
        case ScriptCommand::Key:
            in.injectKey(keyFromName(c.target), c.down);
            return true;
        case ScriptCommand::Touch: {
            TouchPhase ph = c.phase == 0   ? TouchPhase::Began
                            : c.phase == 1 ? TouchPhase::Moved
                                           : TouchPhase::Ended;
            in.injectTouch(c.finger, ph, {c.x, c.y});
            return true;
        }
        case ScriptCommand::PressPath: {
            GameObject* o = findByPath(e, c.target);
            // Tested before the press so that a wrong path and a switched-off object get a message
            // of their own.
            if (!o || !o->activeInHierarchy())
                return error = lineTag(c) + "no active object at '" + c.target + "'", false;
            // An empty string from press means success; anything else is the reason it failed.
            std::string why = ui_.press ? ui_.press(*o) : "no UI in this build";
            if (!why.empty()) return error = lineTag(c) + "'" + c.target + "' took no press: " + why, false;
            return true;
        }
        case ScriptCommand::PressMethod: {
            size_t dot = c.target.find('.');
            GameObject* o = ui_.findButtonCalling
                                ? ui_.findButtonCalling(c.target.substr(0, dot), c.target.substr(dot + 1))
                                : nullptr;
            // "none" only marks the failure: the message below is the same whatever the reason, so
            // this text is not shown.
            std::string why = !o ? "none" : ui_.press ? ui_.press(*o) : "no UI in this build";
            if (!why.empty())
                return error = lineTag(c) + "no button a finger can press calls " + c.target, false;
            return true;
        }
        case ScriptCommand::Call: {
            const TypeInfo* type = nullptr;
            const MethodInfo* m = callee(c, type, error);
            EventArg a;
            if (!m || !callArg(c, *m, &e, a, error)) return false;
            // Collected first: a call may create, destroy or switch off components of the type.
            std::vector<Ref<Component>> targets;
            e.forEachObject(
                [&](GameObject& o) {
                    for (auto& owned : o.components()) {
                        // The exact class is compared, so a component of a derived type is not
                        // called. Those waiting to be destroyed, disabled or inactive are left
                        // out.
                        Component& comp = *owned;
                        if (!comp.destroyPending_ && std::type_index(typeid(comp)) == type->type &&
                            comp.isActiveAndEnabled())
                            targets.emplace_back(&comp);
                    }
                },
                false);
            int reached = 0;
            // Each target is checked again just before its call, since an earlier call in this
            // loop may have destroyed it or switched it off.
            for (const Ref<Component>& t : targets)
                if (Component* comp = t.get(); comp && comp->isActiveAndEnabled()) {
                    m->invoke(*comp, a);
                    ++reached;
                }
            // A call that reaches nothing is an error, so a script can't pass while its commands
            // have no effect.
            if (reached == 0)
                return error = lineTag(c) + "no active, enabled " + type->name + " to call", false;
            return true;
        }
        case ScriptCommand::Buttons: {
            // Without a UI the list stays empty but the line is still printed, so whoever reads
            // the output gets an answer to each buttons command.
            nlohmann::json list = nlohmann::json::array();
            if (ui_.buttons)
                for (const PressableButton& b : ui_.buttons())
                    list.push_back({{"path", objectPath(*b.object)}, {"calls", b.calls}});
            print_("buttons", {{"list", list}});
            return true;
        }
    }
    return true;
}

}  // namespace hn::app
