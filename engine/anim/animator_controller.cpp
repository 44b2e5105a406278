/*
 * Turns controller JSON into an AnimatorController and answers lookups on the result. load()
 * checks the asset name, reads the file and passes it to fromJson(), which parses parameters, then
 * states, then transitions; that order matters because the later sections refer to the earlier
 * ones by name and store the resolved indices. Errors come in two grades: input that yields no
 * controller returns null with err filled, while smaller faults are collected as problems and the
 * affected entry or value is dropped. load() logs those problems once a controller exists.
 */
#include "engine/anim/animator_controller.h"


#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/json_file.h"

namespace hn {

using json = nlohmann::json;

namespace {

constexpr std::string_view kBaseLayerPrefix = "Base Layer.";

// Returns false for an unknown word and leaves t untouched, so the caller has to test the result
// before relying on the type. Matching is exact and case-sensitive: "Float" is rejected.
bool parameterType(std::string_view s, AnimatorParameterType& t) {
    if (s == "float")
        t = AnimatorParameterType::Float;
    else if (s == "int")
        t = AnimatorParameterType::Int;
    else if (s == "bool")
        t = AnimatorParameterType::Bool;
    else if (s == "trigger")
        t = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

// On a match m is assigned and true returned by the one comma expression; without a match m keeps
// its old value.
bool conditionMode(std::string_view s, AnimatorConditionMode& m) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, v] : names)
        if (s == n) return m = v, true;
    return false;
}

// Decides whether a condition can be evaluated on a parameter of this type. Equals and NotEqual
// accept Int alone, so a Float can be compared only with Greater or Less, and Bool and Trigger
// take only If and IfNot.
bool modeFits(AnimatorConditionMode m, AnimatorParameterType t) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (m) {
        case M::If:
        case M::IfNot:
            return t == T::Bool || t == T::Trigger;
        case M::Greater:
        case M::Less:
            return t == T::Int || t == T::Float;
        case M::Equals:
        case M::NotEqual:
            return t == T::Int;
    }
    // Reached only by a value outside the enumerators, since the switch has no default and its
    // cases return.
    return false;
}

// Reads an optional typed member, reporting a wrong type.
template <class V>
void optional(const json& o, const char* key, V& out, const std::string& where,
              std::vector<std::string>& problems) {
    // The presence test must come first: operator[] on a const json requires the key to exist. A
    // missing key is not a problem and leaves out at the default its owner gave it, as does a
    // wrong type, which is reported as well.
    if (!o.contains(key)) return;
    const json& v = o[key];
    bool ok;
    // bool has to be tested before the arithmetic branch because std::is_arithmetic is also true
    // for bool; in the other order a flag would demand a number and refuse true.
    if constexpr (std::is_same_v<V, bool>)
        ok = v.is_boolean();
    else if constexpr (std::is_arithmetic_v<V>)
        ok = v.is_number();
    else
        ok = v.is_string();
    if (ok)
        out = v.get<V>();
    else
        problems.push_back(where + key + ": wrong type");
}

// Reports keys outside the known list, such as a misspelt "exitTme", without rejecting the object.
// A key newly read by the parser must also be added to the list at the matching call, or valid
// files will produce warnings.
void unknownKeys(const json& o, std::initializer_list<std::string_view> known, const std::string& where,
                 std::vector<std::string>& problems) {
    for (auto& [k, v] : o.items())
        if (std::find(known.begin(), known.end(), k) == known.end())
            problems.push_back(where + "unknown key '" + k + "'");
}

}  // namespace

// Collects clips by slot and skips null ones, so a position in the returned vector need not equal
// the slot number. Without a definition the list is empty.
std::vector<std::shared_ptr<const AnimationClip>> RuntimeAnimatorController::animationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    const AnimatorController* def = definition();
    if (!def) return out;
    for (int i = 0; i < def->slotCount(); ++i)
        if (auto c = clip(i)) out.push_back(std::move(c));
    return out;
}

// Accepts any int: a negative slot or one past the end gives null instead of indexing out of
// range.
std::shared_ptr<const AnimationClip> AnimatorController::clip(int slot) const {
    return slot >= 0 && slot < slotCount() ? clips_[slot] : nullptr;
}

// Returns -1 for an unknown name. Searching with a string_view needs a container with transparent
// lookup, since std::string has no implicit conversion from string_view.
int AnimatorController::parameterIndex(std::string_view n) const {
    auto it = parameterIndex_.find(n);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Strips the layer prefix before the search, so "Base Layer.Run" and "Run" give the same index.
// Because defaultState and transition ends are resolved here too, files may use either form.
int AnimatorController::stateIndex(std::string_view n) const {
    if (n.starts_with(kBaseLayerPrefix)) n.remove_prefix(kBaseLayerPrefix.size());
    auto it = stateIndex_.find(n);
    return it == stateIndex_.end() ? -1 : it->second;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const json& j, std::string name,
                                                                 std::string& err) {
    if (!j.is_object()) {
        err = "a controller is a JSON object";
        return nullptr;
    }
    // The checks run left to right: the array test relies on the key being present, and the
    // emptiness test on the value being an array.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        err = "a controller needs a non-empty \"states\" array";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // The passed name is only a fallback; a string "name" in the JSON replaces it just below.
    c->name = std::move(name);
    auto& problems = c->problems_;
    unknownKeys(j, {"name", "parameters", "defaultState", "states", "transitions"}, "", problems);
    optional(j, "name", c->name, "", problems);

    if (j.contains("parameters")) {
        const json& ps = j["parameters"];
        // The is_array test sits in the loop condition because an object also has a size, and
        // indexing it by number would throw. The wrong type is reported once after the loop, and
        // parsing goes on without parameters.
        for (size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
            const json& p = ps[i];
            std::string where = "parameter " + std::to_string(i) + ": ";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                !p["type"].is_string()) {
                problems.push_back(where + "expected {name, type, default?}");
                continue;
            }
            unknownKeys(p, {"name", "type", "default"}, where, problems);
            AnimatorParameter param;
            param.name = p["name"].get<std::string>();
            if (!parameterType(p["type"].get<std::string>(), param.type)) {
                problems.push_back(where + "type must be bool, int, float or trigger");
                continue;
            }
            // The first parameter with a name wins and later ones are dropped, so indices already
            // handed out stay valid.
            if (c->parameterIndex_.count(param.name)) {
                problems.push_back(where + "duplicate name '" + param.name + "'");
                continue;
            }
            if (p.contains("default")) {
                const json& d = p["default"];
                // A default of the wrong type is reported but the parameter is kept with its
                // built-in default. Float accepts any number, so 2 is fine; Int needs an integer
                // literal, so 2.0 is refused.
                switch (param.type) {
                    case AnimatorParameterType::Float:
                        if (d.is_number())
                            param.defaultFloat = d.get<float>();
                        else
                            problems.push_back(where + "default: expected a number");
                        break;
                    case AnimatorParameterType::Int:
                        if (d.is_number_integer())
                            param.defaultInt = d.get<int>();
                        else
                            problems.push_back(where + "default: expected an integer");
                        break;
                    case AnimatorParameterType::Bool:
                    case AnimatorParameterType::Trigger:
                        if (d.is_boolean())
                            param.defaultBool = d.get<bool>();
                        else
                            problems.push_back(where + "default: expected a bool");
                        break;
                }
            }
            // The index is the size before the push, which is where the parameter will land. This
            // must precede the push_back, which moves param and its name away.
            c->parameterIndex_[param.name] = static_cast<int>(c->parameters_.size());
            c->parameters_.push_back(std::move(param));
        }
        if (!ps.is_array()) problems.push_back("parameters: expected an array");
    }

    // Maps an asset name to its slot so that states naming the same clip share one slot. Two
    // states using "walk" and one using "run" give two slots.
    std::map<std::string, int> slotByAsset;
    const json& ss = j["states"];
    for (size_t i = 0; i < ss.size(); ++i) {
        const json& s = ss[i];
        std::string where = "state " + std::to_string(i) + ": ";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            problems.push_back(where +
                               "expected {name, clip?, speed?, speedParameter?, tag?, writeDefaults?}");
            continue;
        }
        unknownKeys(s, {"name", "clip", "speed", "speedParameter", "tag", "writeDefaults"}, where, problems);
        AnimatorState st;
        st.name = s["name"].get<std::string>();
        where = "state '" + st.name + "': ";
        // Skipped entries take no index: if the second of three entries repeats the first name,
        // the third becomes state 1, although an index-based message would call it state 2.
        if (c->stateIndex_.count(st.name)) {
            problems.push_back(where + "duplicate name");
            continue;
        }
        optional(s, "speed", st.speed, where, problems);
        optional(s, "tag", st.tag, where, problems);
        optional(s, "writeDefaults", st.writeDefaults, where, problems);
        // An explicit null counts as absent. Otherwise the name must resolve to a Float parameter
        // already parsed above; if not, the state is kept without a speed parameter.
        if (s.contains("speedParameter") && !s["speedParameter"].is_null()) {
            std::string pn = s["speedParameter"].is_string() ? s["speedParameter"].get<std::string>() : "";
            int pi = c->parameterIndex(pn);
            if (pi < 0 || c->parameters_[pi].type != AnimatorParameterType::Float)
                problems.push_back(where + "speedParameter '" + pn + "' is not a float parameter");
            else
                st.speedParameter = pi;
        }
        if (s.contains("clip") && !s["clip"].is_null()) {
            if (!s["clip"].is_string()) {
                problems.push_back(where + "clip: expected an asset name");
            } else {
                std::string asset = s["clip"].get<std::string>();
                auto found = slotByAsset.find(asset);
                if (found != slotByAsset.end()) {
                    st.clip = found->second;
                } else {
                    std::string cerr;
                    auto clip = Assets::load<AnimationClip>(asset, cerr);
                    // A failed load costs the state its clip, not its place, so transitions to it
                    // still resolve. The failure is not entered in slotByAsset, so another state
                    // naming the asset tries again and reports again.
                    if (!clip) {
                        problems.push_back(where + "clip '" + asset + "': " + cerr);
                    } else {
                        st.clip = static_cast<int>(c->clips_.size());
                        slotByAsset[asset] = st.clip;
                        c->clips_.push_back(std::move(clip));
                    }
                }
            }
        }
        // Recorded before the push_back for the same reason as with parameters: the size is still
        // the new index and st.name has not been moved from.
        c->stateIndex_[st.name] = static_cast<int>(c->states_.size());
        c->states_.push_back(std::move(st));
    }
    // The array was non-empty, but its entries may all have been rejected, for example for lacking
    // a name. Past this point at least one state exists.
    if (c->states_.empty()) {
        err = "no usable state";
        return nullptr;
    }

    if (j.contains("defaultState")) {
        // A value that is not a string is treated like an unknown name: both become -1 and leave
        // defaultState_ as it was.
        int d = j["defaultState"].is_string() ? c->stateIndex(j["defaultState"].get<std::string>()) : -1;
        if (d < 0)
            problems.push_back("defaultState: no such state (the first state is used)");
        else
            c->defaultState_ = d;
    }

    if (j.contains("transitions")) {
        const json& ts = j["transitions"];
        if (!ts.is_array()) problems.push_back("transitions: expected an array");
        for (size_t i = 0; ts.is_array() && i < ts.size(); ++i) {
            const json& t = ts[i];
            std::string where = "transition " + std::to_string(i) + ": ";
            if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
                !t["to"].is_string()) {
                problems.push_back(where +
                                   "expected {from, to, conditions?, hasExitTime?, exitTime?, duration?}");
                continue;
            }
            unknownKeys(t,
                        {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                         "offset", "canTransitionToSelf"},
                        where, problems);
            AnimatorTransition tr;
            std::string from = t["from"].get<std::string>(), to = t["to"].get<std::string>();
            where = "transition " + from + " -> " + to + ": ";
            // Here -1 in tr.from means any state, yet stateIndex() also returns -1 for a missing
            // one. The next check therefore compares the text again to tell them apart. As a
            // source, "Any" always has the special meaning, even if a state bears that name.
            tr.from = from == "Any State" || from == "Any" ? -1 : c->stateIndex(from);
            tr.to = c->stateIndex(to);
            if ((tr.from < 0 && from != "Any State" && from != "Any") || tr.to < 0) {
                problems.push_back(where + "no such state");
                continue;
            }
            optional(t, "hasExitTime", tr.hasExitTime, where, problems);
            optional(t, "exitTime", tr.exitTime, where, problems);
            optional(t, "duration", tr.duration, where, problems);
            optional(t, "fixedDuration", tr.fixedDuration, where, problems);
            optional(t, "offset", tr.offset, where, problems);
            optional(t, "canTransitionToSelf", tr.canTransitionToSelf, where, problems);
            bool ok = true;
            if (t.contains("conditions")) {
                const json& cs = t["conditions"];
                // The first bad condition ends the loop and discards the whole transition.
                // Dropping just that condition would leave a transition that fires more readily
                // than the file asked for.
                for (size_t k = 0; cs.is_array() && k < cs.size() && ok; ++k) {
                    const json& cj = cs[k];
                    if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string() ||
                        !cj.contains("mode") || !cj["mode"].is_string()) {
                        problems.push_back(where + "condition " + std::to_string(k) +
                                           ": expected {parameter, mode, threshold?}");
                        ok = false;
                        break;
                    }
                    unknownKeys(cj, {"parameter", "mode", "threshold"}, where, problems);
                    AnimatorCondition cond;
                    std::string pn = cj["parameter"].get<std::string>();
                    cond.parameter = c->parameterIndex(pn);
                    if (cond.parameter < 0) {
                        problems.push_back(where + "unknown parameter '" + pn + "'");
                        ok = false;
                    } else if (!conditionMode(cj["mode"].get<std::string>(), cond.mode)) {
                        problems.push_back(where +
                                           "mode must be If, IfNot, Greater, Less, Equals or NotEqual");
                        ok = false;
                    } else if (!modeFits(cond.mode, c->parameters_[cond.parameter].type)) {
                        // The parameter index is known to be valid here, because the earlier
                        // branch caught negative ones; the order of this chain matters.
                        problems.push_back(where + "mode " + cj["mode"].get<std::string>() +
                                           " does not fit parameter '" + pn + "'");
                        ok = false;
                    } else {
                        // A threshold of the wrong type is only reported; the condition stays,
                        // with its default threshold.
                        optional(cj, "threshold", cond.threshold, where, problems);
                        tr.conditions.push_back(cond);
                    }
                }
                if (!cs.is_array()) problems.push_back(where + "conditions: expected an array"), ok = false;
            }
            if (!ok) continue;
            // With neither a condition nor an exit time nothing would determine when to leave, so
            // such a transition is not stored.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                problems.push_back(where + "needs a condition or an exit time (ignored)");
                continue;
            }
            // Transitions live in one vector, and their sources hold indices into it: anyState_
            // for any-state ones, otherwise the source state's own list. Both lists keep file
            // order. tr.from must be read before tr is moved into the vector.
            int index = static_cast<int>(c->transitions_.size());
            if (tr.from < 0)
                c->anyState_.push_back(index);
            else
                c->states_[tr.from].transitions.push_back(index);
            c->transitions_.push_back(std::move(tr));
        }
    }
    return c;
}

// Returns null with err set when the name is invalid, the file cannot be read or the JSON yields
// no controller. Read errors get the path put in front.
std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& assetName, std::string& err) {
    json j;
    // The name is validated before any path is built from it.
    if (!Assets::validName(assetName, err)) return nullptr;
    if (!readJsonFile(Assets::path(assetName), j, err)) {
        err = Assets::path(assetName) + ": " + err;
        return nullptr;
    }
    auto c = fromJson(j, assetStem(assetName, ".controller.json"), err);
    // Problems do not fail the load: they are logged under the asset name and the controller is
    // still returned.
    if (c)
        for (auto& p : c->problems()) Log::warning(assetName + ": " + p);
    return c;
}

}  // namespace hn
