/*
 * Checks a dotted path against the reflection tables, then follows it through a live component to
 * a JSON value. parse tracks only what kind of thing each step reaches, while read follows real
 * values, switching between walkObject for objects and components and walk for field values. Both
 * try a reflected field first, then the built-in names, then a registered component type, and must
 * keep the same order. What parse cannot know by type is left for read to refuse.
 */
#include "engine/scene/field_path.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/transform.h"

namespace hn {

json shortestFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    // The last byte is held back for the terminating zero that strtod needs. 0.1f becomes "0.1"
    // and then the double 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = 0;
    // The double nearest that decimal prints back as the same short decimal.
    return std::strtod(buf, nullptr);
}

void shortenFloats(json& j) {
    // Integers are no floating-point numbers to the library, so they pass unchanged and keep their
    // full range.
    if (j.is_number_float())
        j = shortestFloat(static_cast<float>(j.get<double>()));
    else if (j.is_structured())
        for (auto& x : j) shortenFloats(x);
}

std::string objectPath(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

namespace {

bool isObjectStep(std::string_view n) {
    return n == "position" || n == "activeSelf" || n == "activeInHierarchy";
}

json objectStep(const GameObject& o, std::string_view n) {
    if (n == "position") {
        json p = Codec<Vec3>::write(o.transform().position());
        shortenFloats(p);
        return p;
    }
    return n == "activeSelf" ? o.activeSelf() : o.activeInHierarchy();
}

Component* componentOfType(const GameObject& o, const TypeInfo& t) {
    // The type must match exactly: a component of a derived class is not found under its base. One
    // waiting to be destroyed counts as gone.
    for (auto& c : o.components()) {
        const Component& comp = *c;
        if (!comp.destroyPending_ && std::type_index(typeid(comp)) == t.type) return c.get();
    }
    return nullptr;
}

/// What a path has reached while it is checked by type.
struct Where {
    // Unknown means the type tables cannot tell what comes next; parse then accepts every later
    // step.
    enum Kind { Component, Object, Record, Leaf, Unknown } kind = Leaf;
    const TypeInfo* type = nullptr;
    const FieldShape* shape = nullptr;
};

Where fromShape(const FieldShape* s) {
    while (s && s->kind == FieldShape::List) s = s->element;  // a step on a list applies to each element
    if (!s) return {Where::Unknown};
    switch (s->kind) {
        case FieldShape::ObjectRef:
            return {Where::Object};
        case FieldShape::ComponentRef: {
            const TypeInfo* t = Reflection::find(s->refType);
            // A handle to a type that is not registered may still hold a registered derived
            // component, so this is no error yet.
            return t ? Where{Where::Component, t} : Where{Where::Unknown};
        }
        case FieldShape::Record:
            return {Where::Record, nullptr, s};
        default:
            return {Where::Leaf};
    }
}

}  // namespace

std::optional<FieldPath> FieldPath::parse(std::string_view spec, std::string& error) {
    FieldPath p;
    p.spec_ = spec;
    std::vector<std::string> parts;
    // "CCTV.cameras.camera.enabled" gives four parts: the first becomes the type, the other three
    // become steps_. A dot at either end leaves an empty part, which is refused below.
    for (size_t b = 0;;) {
        size_t e = spec.find('.', b);
        parts.emplace_back(spec.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
        if (e == std::string_view::npos) break;
        b = e + 1;
    }
    if (parts.size() < 2) return error = "'" + p.spec_ + "' is not TYPE.FIELD[.FIELD...]", std::nullopt;
    for (auto& s : parts)
        if (s.empty()) return error = "'" + p.spec_ + "' has an empty step", std::nullopt;
    p.type_ = Reflection::find(parts[0]);
    if (!p.type_) return error = "'" + p.spec_ + "': no component type '" + parts[0] + "'", std::nullopt;
    p.steps_.assign(parts.begin() + 1, parts.end());

    Where at{Where::Component, p.type_};
    std::string before = parts[0];
    for (const std::string& n : p.steps_) {
        auto bad = [&](const std::string& why) {
            error = "'" + p.spec_ + "': " + why;
            return std::nullopt;
        };
        switch (at.kind) {
            case Where::Component:
                // A field hides a built-in or type name that is spelled the same. A type name here
                // steps to another component on the same object.
                if (const FieldInfo* f = at.type->findField(n))
                    at = fromShape(f->shape);
                else if (isObjectStep(n) || n == "enabled")
                    at = {Where::Leaf};
                else if (const TypeInfo* t = Reflection::find(n))
                    at = {Where::Component, t};
                else
                    return bad(at.type->name + " has no field '" + n + "'");
                break;
            case Where::Object:
                if (isObjectStep(n))
                    at = {Where::Leaf};
                else if (const TypeInfo* t = Reflection::find(n))
                    at = {Where::Component, t};
                else
                    return bad("'" + before +
                               "' is an object: it has position, activeSelf, activeInHierarchy and "
                               "its components, not '" +
                               n + "'");
                break;
            case Where::Record:
                if (const FieldShape* m = at.shape->member(n))
                    at = fromShape(m);
                else
                    return bad("'" + before + "' has no field '" + n + "'");
                break;
            case Where::Leaf:
                return bad("'" + before + "' is a value, it has no field '" + n + "'");
            case Where::Unknown:
                // The state stays Unknown, so the rest of the path is checked only by read.
                break;
        }
        before = n;
    }
    return p;
}

bool FieldPath::read(const Component& c, json& out, std::string& error) const {
    // The cast only lets the component enter the walk as an Object*; the walk itself changes
    // nothing.
    return walkObject(const_cast<Component*>(&c), 0, out, error);
}

bool FieldPath::walk(const FieldView& v, size_t step, json& out, std::string& error) const {
    switch (v.kind) {
        case FieldView::Ref:
            // The field that held the handle has already used up its step, so the target starts at
            // the same one.
            return walkObject(v.object, step, out, error);
        case FieldView::List:
            // Each element continues from the same step: three cameras and the rest
            // "camera.enabled" give an array of three values. Nested lists give nested arrays, an
            // empty list gives [], and one failing element fails the whole read.
            out = json::array();
            for (const FieldView& item : v.items) {
                json x;
                if (!walk(item, step, x, error)) return false;
                out.push_back(std::move(x));
            }
            return true;
        case FieldView::Record:
            if (step == steps_.size()) return out = v.value, true;
            if (FieldView m; v.member && v.member(steps_[step], m)) return walk(m, step + 1, out, error);
            return error = "'" + spec_ + "': no field '" + steps_[step] + "'", false;
        case FieldView::Value:
            if (step == steps_.size()) return out = v.value, true;
            // steps_[step - 1] exists because walkObject enters walk with step + 1, so step is at
            // least 1 here.
            return error = "'" + spec_ + "': '" + steps_[step - 1] + "' is a value", false;
    }
    return false;
}

bool FieldPath::walkObject(Object* o, size_t step, json& out, std::string& error) const {
    // An empty handle ends the path as null and counts as success, whatever steps are left.
    if (!o) return out = nullptr, true;
    auto* c = dynamic_cast<Component*>(o);
    auto* g = c ? &c->gameObject() : dynamic_cast<GameObject*>(o);
    if (!g) return out = nullptr, true;
    if (step == steps_.size()) return out = objectPath(*g), true;
    const std::string& n = steps_[step];
    if (c) {
        // The lookup uses the component's real class, so fields of a derived type are found
        // through a handle to its base. A field without a view falls through to the names below.
        if (const TypeInfo* t = Reflection::find(std::type_index(typeid(*c))))
            if (const FieldInfo* f = t->findField(n); f && f->view)
                return walk(f->view(*c), step + 1, out, error);
        if (n == "enabled")
            return step + 1 == steps_.size() ? (out = c->enabled(), true)
                                             : (error = "'" + spec_ + "': 'enabled' is a value", false);
    }
    // A component answers these names for the object it sits on.
    if (isObjectStep(n)) {
        if (step + 1 != steps_.size()) return error = "'" + spec_ + "': '" + n + "' is a value", false;
        return out = objectStep(*g, n), true;
    }
    if (const TypeInfo* t = Reflection::find(n))
        return walkObject(componentOfType(*g, *t), step + 1, out, error);
    return error = "'" + spec_ + "': no field '" + n + "' on '" + objectPath(*g) + "'", false;
}

}  // namespace hn
