/*
 * Holds the type registry, the codecs that read scene JSON into values, and the event lists that
 * call methods by name. Scene reading has two stages: Codec<EventList>::read stores what it can at
 * once and queues a fixup per binding, and the fixups later turn "#id" text into objects through
 * LoadContext::resolveObject. Problems found in a fixup are reported and do not undo the read. At
 * run time EventList finds each method again through Reflection::findMethod, so it works with the
 * components the target has at that moment.
 */
#include "engine/scene/reflect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/scene/scene_loader.h"

namespace hn {

namespace {
// Built on first use, so types can be registered before this file's own globals would be ready.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, TypeInfo, std::less<>>& byName() {
    static std::map<std::string, TypeInfo, std::less<>> m;
    return m;
}
std::unordered_map<std::type_index, const TypeInfo*>& byType() {
    static std::unordered_map<std::type_index, const TypeInfo*> m;
    return m;
}
}  // namespace

TypeInfo& Reflection::put(TypeInfo info) {
    // Name and type are copied out first, because info is moved from below.
    std::string name = info.name;
    std::type_index t = info.type;
    auto& slot = byName()[name];
    slot = std::move(info);
    // byType points into the map's nodes, which stay in place as other types are added.
    // Registering a name again overwrites the same slot, so pointers handed out earlier see the
    // new content.
    byType()[t] = &slot;
    return slot;
}

const TypeInfo* Reflection::find(std::string_view name) {
    auto it = byName().find(name);
    return it == byName().end() ? nullptr : &it->second;
}

const TypeInfo* Reflection::find(std::type_index t) {
    auto it = byType().find(t);
    return it == byType().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Reflection::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName()) out.push_back(&t);
    return out;
}

std::unique_ptr<Component> Reflection::cloneComponent(const Component& src) {
    // typeid on a reference gives the real class of src, so a clone made through the base keeps
    // its type.
    const TypeInfo* t = find(typeid(src));
    if (!t || !t->factory) return nullptr;
    auto c = t->factory();
    // Only reflected fields are copied; the others keep what the factory gave them. References are
    // not redirected here, that is the separate pass of remapRefs.
    for (auto& f : t->fields) f.copy(*c, src);
    return c;
}

void Reflection::remapRefs(Component& c, const RefMap& map) {
    const TypeInfo* t = find(typeid(c));
    if (!t) return;
    for (auto& f : t->fields) f.remap(c, map);
}

std::pair<Component*, const MethodInfo*> Reflection::findMethod(GameObject& o, std::string_view type,
                                                               std::string_view name) {
    // The first match in component order wins. A component of the right type without the method
    // does not end the search, so a later one can still supply it.
    for (auto& c : o.components()) {
        if (c->destroyPending_) continue;
        const Component& comp = *c;
        const TypeInfo* t = find(typeid(comp));
        if (!t) continue;
        if (!type.empty() && t->name != type) continue;
        if (const MethodInfo* m = t->findMethod(name)) return {c.get(), m};
    }
    return {nullptr, nullptr};
}

// ------------------------------------------------------------------ load context

void LoadContext::report(const std::string& message) {
    // Names and messages quote the file's own text: keep each report a readable line.
    if (reports) reports->push_back({file_, clipText(object_, 120), clipText(field_, 120), clipText(message, 400)});
}

GameObject* LoadContext::resolveObject(const std::string& ref, bool prefab) {
    if (ref.empty() || ref[0] != '#') {
        report("expected a reference \"#id\", got '" + clipText(ref) + "'");
        return nullptr;
    }
    // "#id/Child/Sub" names an object below the one with the id: the parts of a template instance
    // carry no ids of their own in the scene.
    // An id may itself hold slashes (a model's nodes are registered by path); the whole id wins.
    std::string id = ref.substr(1);
    std::string path;
    auto it = ids.find(id);
    // For "#door/Handle/Knob" the whole id is tried first. If it is not registered, the text is
    // split at the first slash only: id "door", path "Handle/Knob". Later slashes are not tried as
    // the end of an id.
    if (size_t slash = id.find('/'); it == ids.end() && slash != std::string::npos) {
        path = id.substr(slash + 1);
        id.resize(slash);
        it = ids.find(id);
    }
    if (it == ids.end()) {
        report("unresolved reference " + clipText(ref));
        return nullptr;
    }
    // Outside templates a plain reference must name a live object. Callers pass prefab = true
    // where a template is a proper value, as for an object argument of a bound method.
    if (readingLive && !prefab && it->second->isTemplate()) {
        report(clipText(ref) + " is a template, not an object of the scene (make an \"instance\" of it)");
        return nullptr;
    }
    // This return must come before path.back(), which is undefined on an empty string.
    if (path.empty()) return it->second;
    Transform* below = path.back() == '/' ? nullptr : it->second->transform().find(path);
    if (!below) {
        report("unresolved reference " + clipText(ref) + ": no child '" + clipText(path) + "'");
        return nullptr;
    }
    return &below->gameObject();
}

// Empty parts are left out, so a problem of the whole file reads "file: message".
std::string SceneReport::toString() const {
    std::string s = file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += " field '" + field + "'";
    return s + ": " + message;
}

// ------------------------------------------------------------------ codecs

bool jsonFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Written as a negated <= so that NaN fails as well. A number such as 1e39 fits a double but
    // not a float, and must be refused before the cast, whose result would be undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool readFloats(const json& j, float* out, size_t n, std::string& e) {
    if (!j.is_array() || j.size() != n) return e = "expected an array of " + std::to_string(n) + " numbers", false;
    // Elements are written as they are read, so a failure at index 2 leaves out[0] and out[1]
    // already changed.
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return e = "expected numbers", false;
        if (!jsonFloat(j[i], out[i])) return e = "number out of the float range", false;
    }
    return true;
}

bool Codec<Quat>::read(const json& j, Quat& v, LoadContext&, std::string& e) {
    if (j.is_array() && j.size() == 3) {
        Vec3 d;
        // The three floats are written from d.x onwards, which relies on x, y and z lying next to
        // each other in Vec3.
        if (!readFloats(j, &d.x, 3, e)) return false;
        v = Quat::euler(d);
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        // The length of the array decides the meaning: three numbers are degrees, four a
        // quaternion. Reading into q first leaves v untouched on failure.
        float q[4];
        if (!readFloats(j, q, 4, e)) return false;
        v = Quat{q[0], q[1], q[2], q[3]}.normalized();
        return true;
    }
    return e = "expected euler degrees [x, y, z] or a quaternion [x, y, z, w]", false;
}

bool Codec<Color>::read(const json& j, Color& v, LoadContext&, std::string& e) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return e = "expected #rrggbb or #rrggbbaa", false;
        if (s[0] != '#') return e = "expected #rrggbb or #rrggbbaa", false;
        auto hex = [&](size_t i, float& out) {
            try {
                out = static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
                return true;
            } catch (...) {
                return false;
            }
        };
        // The short form has no alpha digits, so opaque is set first. "#ff8000" gives r = 255/255
        // = 1, g = 128/255, about 0.502, b = 0 and a = 1.
        v.a = 1;
        if (!hex(1, v.r) || !hex(3, v.g) || !hex(5, v.b) || (s.size() == 9 && !hex(7, v.a)))
            return e = "bad hex colour", false;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The fourth entry stays 1 when only three numbers are given. Values are not clamped, so a
        // component above 1 is kept.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return e = "expected numbers", false;
            if (!jsonFloat(j[i], c[i])) return e = "number out of the float range", false;
        }
        v = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return e = "expected a colour", false;
}

bool Codec<EventList>::read(const json& j, EventList& v, LoadContext& ctx, std::string& e) {
    if (!j.is_array()) return e = "expected a list of {target, method, arg}", false;
    v.bindings.clear();
    // The full size is set before any slot address is taken: the fixups keep pointers into this
    // vector, and growing or moving the elements later would leave them dangling.
    v.bindings.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["target"].is_string() ||
            !b["method"].is_string())
            return e = "binding " + std::to_string(i) + ": expected {target, method, arg}", false;
        EventBinding* slot = &v.bindings[i];
        slot->method = b["method"].get<std::string>();
        if (b.contains("type") && b["type"].is_string()) slot->type = b["type"].get<std::string>();
        if (b.contains("dynamic") && b["dynamic"].is_boolean()) slot->dynamic = b["dynamic"].get<bool>();
        // A missing arg becomes JSON null, which the fixup can tell apart from a value of the
        // wrong type.
        json arg = b.contains("arg") ? b["arg"] : json();
        std::string target = b["target"].get<std::string>();
        // The context moves on to other objects before the fixup runs, so place and mode are saved
        // now and restored there; otherwise reports would name the wrong field. The context itself
        // is held by reference and must outlive the fixups.
        std::string where = ctx.where(), field = ctx.field();
        bool live = ctx.readingLive;
        ctx.fixups.push_back([slot, arg, target, &ctx, where, field, live] {
            ctx.setWhere(where, field);
            ctx.readingLive = live;
            if (target.empty() || target[0] != '#') {
                ctx.report("binding target must be \"#id\"");
                return;
            }
            GameObject* o = ctx.resolveObject(target);
            if (!o) return;
            // The target is kept even when no method is found now, since invokeWith searches again
            // each time the event fires.
            slot->target = o;
            auto [comp, m] = Reflection::findMethod(*o, slot->type, slot->method);
            if (!m) {
                ctx.report("no component on " + clipText(target) + " has a bindable method '" + clipText(slot->method) + "'");
                return;
            }
            const char* expect = nullptr;
            switch (m->arg) {
                case ArgKind::None: break;
                case ArgKind::Int:
                    if (arg.is_number_integer() && jsonIntegerFits(arg, slot->arg.i)) {
                    } else if (arg.is_number_integer()) expect = "an int in the 32-bit range";
                    else if (!slot->dynamic) expect = "an int";
                    break;
                case ArgKind::Float:
                    // The test itself stores the value, so the branch is empty. A number out of
                    // range is reported even for a dynamic binding, but a missing or wrongly typed
                    // one is not, because the fired value takes its place.
                    if (arg.is_number() && jsonFloat(arg, slot->arg.f)) {
                    } else if (arg.is_number()) expect = "a number in the float range";
                    else if (!slot->dynamic) expect = "a number";
                    break;
                case ArgKind::Bool:
                    if (arg.is_boolean()) slot->arg.b = arg.get<bool>();
                    else if (!slot->dynamic) expect = "a bool";
                    break;
                case ArgKind::String:
                    if (arg.is_string()) slot->arg.s = arg.get<std::string>();
                    else if (!slot->dynamic) expect = "a string";
                    break;
                case ArgKind::Object:
                    // Null is accepted and leaves the reference empty.
                    if (arg.is_string()) slot->arg.o = ctx.resolveObject(arg.get<std::string>(), true);
                    else if (!arg.is_null()) expect = "a reference";
                    break;
            }
            if (expect) ctx.report("method '" + slot->method + "' takes " + expect);
            // With a buildSize of 3 the valid indices are 0 to 2. A size of 0 turns the check off.
            if (m->sceneIndex && ctx.buildSize > 0 && (slot->arg.i < 0 || slot->arg.i >= ctx.buildSize))
                ctx.report("scene index " + std::to_string(slot->arg.i) + " is outside the build table");
        });
    }
    return true;
}

json Codec<EventList>::write(const EventList& v) {
    json a = json::array();
    for (auto& b : v.bindings) {
        // A binding whose target is gone is written with an empty target, not dropped, so the
        // array keeps the order and length of the list.
        GameObject* o = b.target.get();
        a.push_back({{"target", o ? "#" + o->name() : ""}, {"method", b.method}});
    }
    return a;
}

void Codec<EventList>::remap(EventList& v, const RefMap& m) {
    // Both references must be redirected: a copied button could otherwise call its own target but
    // pass it an object of the original.
    for (auto& b : v.bindings) {
        Codec<Ref<GameObject>>::remap(b.target, m);
        Codec<Ref<GameObject>>::remap(b.arg.o, m);
    }
}

// ------------------------------------------------------------------ event lists

int EventList::addListener(std::function<void()> fn) {
    // Ids start at 1 and are not taken up again after a removal, so an old id cannot remove a
    // newer listener.
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
}

void EventList::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

// Dynamic bindings receive the default argument here: zero, false, an empty string or no object.
void EventList::invoke() const { invokeWith(EventArg{}); }

void EventList::invokeWith(const EventArg& value) const {
    // Copy: a handler may rebind the list (a button that changes its own click list).
    auto bindingsCopy = bindings;
    for (const EventBinding& b : bindingsCopy) {
        GameObject* o = b.target.get();
        // Checked just before each call, because an earlier handler may have destroyed this
        // target.
        if (!o) continue;
        auto [comp, m] = Reflection::findMethod(*o, b.type, b.method);
        if (!m) continue;
        m->invoke(*comp, b.dynamic ? value : b.arg);
    }
    // Copied after the bindings have run, so listeners they add or remove already count for this
    // event. Changes made by a listener take effect at the next one.
    auto listenersCopy = listeners_;
    for (auto& [id, fn] : listenersCopy) fn();
}

bool EventList::calls(std::string_view type, std::string_view method) const {
    for (auto& b : bindings) {
        if (b.method != method) continue;
        if (type.empty() || b.type == type) return true;
        // A binding without a type names no component itself, so its live target is asked whether
        // a component of the wanted type has the method. If the target is gone, it does not match.
        if (b.type.empty()) {
            if (GameObject* o = b.target.get()) {
                auto [comp, m] = Reflection::findMethod(*o, type, method);
                if (m) return true;
            }
        }
    }
    return false;
}

}  // namespace hn
