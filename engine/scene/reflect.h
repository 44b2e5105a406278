#pragma once
// Reflection tables: every component type declares its name, fields and bindable methods once, next to the
// class:
//
//   static void reflect(Reflect<EnergyGG>& r) {
//       r.field("am", &EnergyGG::am).field("speed_am", &EnergyGG::speed_am).method("gameWin", &EnergyGG::gameWin);
//   }
//
// A base class that carries fields of its own writes a template `template <class T> static void
// reflectBase(Reflect<T>& r)` and derived reflect functions call it. Plain nested records declare
// `static void reflect(Record<R>& r)` the same way. The scene loader, instantiate (copying), the scene checker
// and debug views all read these tables.

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_names.h"
#include "engine/scene/assets.h"
#include "engine/scene/event_list.h"
#include "engine/scene/field_view.h"

namespace hn {

using json = nlohmann::json;
using RefMap = std::unordered_map<const Object*, Object*>;

/// Collected while reading one scene: reports, reference resolution, asset lookups.
class LoadContext;

/// Enum value names for scene files (optional; ints always work).
template <class E>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};
#define HN_ENUM_NAMES(E, ...)                                             \
    template <>                                                           \
    struct hn::EnumNames<E> {                                             \
        static constexpr auto names = std::to_array<const char*>({__VA_ARGS__}); \
    }

/// Reads one value; returns false with `err` set when the JSON has the wrong shape.
template <class F, class = void>
struct Codec;

/// The shape of a field type and a value's view (defined after the codecs).
template <class F>
const FieldShape& shapeOf();
template <class F>
FieldView viewOf(const F& v);

class LoadContext {
public:
    LoadContext(std::string file) : file_(std::move(file)) {}
    /// Object id -> object, filled as objects are built.
    std::unordered_map<std::string, GameObject*> ids;
    /// Runs after every object of the scene (and its templates) exists.
    std::vector<std::function<void()>> fixups;
    void report(const std::string& message);
    void setWhere(std::string object, std::string field) {
        object_ = std::move(object);
        field_ = std::move(field);
    }
    const std::string& file() const { return file_; }
    const std::string& where() const { return object_; }
    const std::string& field() const { return field_; }
    std::vector<struct SceneReport>* reports = nullptr;
    /// Size of the engine's build table (0 = unknown, no index checks).
    int buildSize = 0;
    /// Resolves "#id" to an object, reporting failures. From a live object's value (`readingLive`), an id
    /// of a template resolves only where a prefab is meant (`prefab`: object fields and object arguments,
    /// which instantiate copies); a component or a binding target on a template is reported and resolves
    /// to nothing, since a template never runs and calls into it would change later copies.
    GameObject* resolveObject(const std::string& ref, bool prefab = false);
    /// True while the values being read belong to a scene object rather than a template.
    bool readingLive = true;

private:
    std::string file_, object_, field_;
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const json&, LoadContext&, std::string& err)> read;
    std::function<json(const Component&)> write;
    std::function<void(Component& dst, const Component& src)> copy;
    std::function<void(Component&, const RefMap&)> remap;
    /// Set for int fields: reads the value (the checker tests build-index fields against the build table).
    std::function<int(const Component&)> intValue;
    /// Set for numeric fields (bool, int, float, double, Vec2/3/4, Color, Quat as euler): writes `n` floats.
    /// Animation tracks drive any such field through it.
    std::function<void(Component&, const float*, int n)> setFloats;
    /// The value for paths that walk through handles, lists and records.
    std::function<FieldView(const Component&)> view;
    const FieldShape* shape = nullptr;
    bool sceneIndex = false;
};

/// Writes n floats into a numeric field value (used by animation); false for other types.
template <class F>
constexpr bool kFloatSettable = std::is_arithmetic_v<F> || std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> ||
                                std::is_same_v<F, Vec4> || std::is_same_v<F, Color> || std::is_same_v<F, Quat>;
template <class F>
void setFromFloats(F& v, const float* x, int n) {
    if constexpr (std::is_same_v<F, bool>) v = n > 0 && x[0] > 0.5f;
    else if constexpr (std::is_integral_v<F>) v = n > 0 ? static_cast<F>(std::lround(x[0])) : v;
    else if constexpr (std::is_arithmetic_v<F>) v = n > 0 ? static_cast<F>(x[0]) : v;
    else if constexpr (std::is_same_v<F, Quat>) v = n >= 3 ? Quat::euler({x[0], x[1], x[2]}) : v;
    else {
        float* d = reinterpret_cast<float*>(&v);
        constexpr int m = sizeof(F) / sizeof(float);
        for (int i = 0; i < m && i < n; ++i) d[i] = x[i];
    }
}

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const EventArg&)> invoke;
    bool sceneIndex = false;  ///< the int argument is a scene build index
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    int order = 0;
    const FieldInfo* findField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* findMethod(std::string_view n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

template <class T>
class Reflect {
public:
    explicit Reflect(TypeInfo& info) : info_(info) {}
    /// A field as scene files name it.
    template <class C, class F>
    Reflect& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const json& j, LoadContext& ctx, std::string& err) {
            return Codec<F>::read(j, static_cast<T&>(c).*member, ctx, err);
        };
        f.write = [member](const Component& c) { return Codec<F>::write(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& d, const Component& s) {
            static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        };
        f.remap = [member](Component& c, const RefMap& m) { Codec<F>::remap(static_cast<T&>(c).*member, m); };
        f.view = [member](const Component& c) { return viewOf<F>(static_cast<const T&>(c).*member); };
        f.shape = &shapeOf<F>();
        if constexpr (std::is_same_v<F, int>)
            f.intValue = [member](const Component& c) { return static_cast<const T&>(c).*member; };
        if constexpr (kFloatSettable<F>)
            f.setFloats = [member](Component& c, const float* x, int n) { setFromFloats(static_cast<T&>(c).*member, x, n); };
        replaceOrAdd(std::move(f));
        last_ = 'f';
        return *this;
    }
    /// Marks the field or method declared just before as a scene build index (checked against the table).
    Reflect& sceneIndex() {
        if (last_ == 'f' && lastField_ < info_.fields.size()) info_.fields[lastField_].sceneIndex = true;
        if (last_ == 'm' && !info_.methods.empty()) info_.methods.back().sceneIndex = true;
        return *this;
    }
    /// A method UI events may bind: no argument, or one int, float, bool, string or object argument.
    template <class C, class R>
    Reflect& method(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back({name, ArgKind::None, [fn](Component& c, const EventArg&) { (static_cast<T&>(c).*fn)(); }});
        last_ = 'm';
        return *this;
    }
    template <class C, class R, class A>
    Reflect& method(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using D = std::decay_t<A>;
        MethodInfo m{name, argKindOf<D>(), nullptr};
        m.invoke = [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(a.as<D>()); };
        info_.methods.push_back(std::move(m));
        last_ = 'm';
        return *this;
    }
    /// Lower runs earlier; default 0.
    Reflect& order(int o) {
        info_.order = o;
        return *this;
    }

private:
    template <class D>
    static constexpr ArgKind argKindOf() {
        if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>) return ArgKind::Object;
        else static_assert(sizeof(D) == 0, "bindable methods take int, float, bool, string or an object");
    }
    void replaceOrAdd(FieldInfo f) {
        for (size_t i = 0; i < info_.fields.size(); ++i)
            if (info_.fields[i].name == f.name) {
                info_.fields[i] = std::move(f);
                lastField_ = i;
                return;
            }
        lastField_ = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
    char last_ = 0;
    size_t lastField_ = 0;
};

/// Fields of a plain nested record.
template <class R>
class Record {
public:
    struct Field {
        std::string name;
        std::function<bool(R&, const json&, LoadContext&, std::string&)> read;
        std::function<json(const R&)> write;
        std::function<void(R&, const RefMap&)> remap;
        std::function<FieldView(const R&)> view;
        const FieldShape* shape = nullptr;
    };
    template <class F>
    Record& field(const char* name, F R::*member) {
        fields.push_back({name,
                          [member](R& r, const json& j, LoadContext& c, std::string& e) {
                              return Codec<F>::read(j, r.*member, c, e);
                          },
                          [member](const R& r) { return Codec<F>::write(r.*member); },
                          [member](R& r, const RefMap& m) { Codec<F>::remap(r.*member, m); },
                          [member](const R& r) { return viewOf<F>(r.*member); }, &shapeOf<F>()});
        return *this;
    }
    std::vector<Field> fields;
};

class Reflection {
public:
    /// Registers T under `name` (T::reflect fills the table). Registering a name again replaces it.
    template <class T>
    static TypeInfo& add(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory = [] { return std::unique_ptr<Component>(new T()); };
        Reflect<T> r(info);
        if constexpr (requires { T::reflect(r); }) T::reflect(r);
        TypeNames::set(typeid(T), name);
        TypeNames::setOrder(typeid(T), info.order);
        return put(std::move(info));
    }
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index t);
    static std::vector<const TypeInfo*> all();
    /// A new component of the same type with every reflected field copied, or nullptr when unregistered.
    static std::unique_ptr<Component> cloneComponent(const Component& src);
    /// Points every reflected reference found in `map` at its copy.
    static void remapRefs(Component& c, const RefMap& map);
    /// The method `name` of the first component on `o` that has it (optionally of the named type).
    static std::pair<Component*, const MethodInfo*> findMethod(GameObject& o, std::string_view type,
                                                               std::string_view name);

private:
    static TypeInfo& put(TypeInfo info);
};

// ------------------------------------------------------------------ codecs

template <class F>
concept ReflectedRecord = requires(Record<F>& r) { F::reflect(r); };

template <>
struct Codec<bool> {
    static bool read(const json& j, bool& v, LoadContext&, std::string& e) {
        if (j.is_boolean()) return v = j.get<bool>(), true;
        if (j.is_number_integer()) return v = j.get<int>() != 0, true;
        return e = "expected a bool", false;
    }
    static json write(bool v) { return v; }
    static void remap(bool&, const RefMap&) {}
};

/// A JSON integer that fits `F` (false otherwise: a cast would wrap).
template <class F>
bool jsonIntegerFits(const json& j, F& out) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<F>::max())) return false;
        out = static_cast<F>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto i = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<F>) {
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<F>::max()))
            return false;
    } else {
        if (i < static_cast<std::int64_t>(std::numeric_limits<F>::lowest()) ||
            i > static_cast<std::int64_t>(std::numeric_limits<F>::max()))
            return false;
    }
    out = static_cast<F>(i);
    return true;
}
/// A JSON number as a float, false when it is beyond the float range (the cast would be undefined).
bool jsonFloat(const json& j, float& out);

template <class F>
    requires(std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
struct Codec<F> {
    static bool read(const json& j, F& v, LoadContext&, std::string& e) {
        if (!j.is_number()) return e = "expected a number", false;
        if constexpr (std::is_integral_v<F>) {
            if (!j.is_number_integer()) return e = "expected an integer", false;
            if (!jsonIntegerFits(j, v)) return e = "integer out of range", false;
        } else if constexpr (std::is_same_v<F, float>) {
            if (!jsonFloat(j, v)) return e = "number out of the float range", false;
        } else {
            v = j.get<F>();
        }
        return true;
    }
    static json write(F v) { return v; }
    static void remap(F&, const RefMap&) {}
};

template <class F>
    requires std::is_enum_v<F>
struct Codec<F> {
    static bool read(const json& j, F& v, LoadContext&, std::string& e) {
        if (j.is_number_integer()) {
            int i = 0;
            if (!jsonIntegerFits(j, i)) return e = "enum value out of range", false;
            return v = static_cast<F>(i), true;
        }
        if (j.is_string()) {
            const auto& names = EnumNames<F>::names;
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) return v = static_cast<F>(i), true;
            return e = "unknown enum value '" + clipText(j.get<std::string>()) + "'", false;
        }
        return e = "expected an enum value", false;
    }
    static json write(F v) { return static_cast<int>(v); }
    static void remap(F&, const RefMap&) {}
};

template <>
struct Codec<std::string> {
    static bool read(const json& j, std::string& v, LoadContext&, std::string& e) {
        if (!j.is_string()) return e = "expected a string", false;
        return v = j.get<std::string>(), true;
    }
    static json write(const std::string& v) { return v; }
    static void remap(std::string&, const RefMap&) {}
};

bool readFloats(const json& j, float* out, size_t n, std::string& e);

template <>
struct Codec<Vec2> {
    static bool read(const json& j, Vec2& v, LoadContext&, std::string& e) { return readFloats(j, &v.x, 2, e); }
    static json write(Vec2 v) { return json::array({v.x, v.y}); }
    static void remap(Vec2&, const RefMap&) {}
};
template <>
struct Codec<Vec3> {
    static bool read(const json& j, Vec3& v, LoadContext&, std::string& e) { return readFloats(j, &v.x, 3, e); }
    static json write(Vec3 v) { return json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const RefMap&) {}
};
template <>
struct Codec<Vec4> {
    static bool read(const json& j, Vec4& v, LoadContext&, std::string& e) { return readFloats(j, &v.x, 4, e); }
    static json write(Vec4 v) { return json::array({v.x, v.y, v.z, v.w}); }
    static void remap(Vec4&, const RefMap&) {}
};
template <>
struct Codec<Rect> {
    static bool read(const json& j, Rect& v, LoadContext&, std::string& e) { return readFloats(j, &v.x, 4, e); }
    static json write(Rect v) { return json::array({v.x, v.y, v.width, v.height}); }
    static void remap(Rect&, const RefMap&) {}
};
/// Axis-aligned boxes: 6 numbers, the centre then the half-extents.
template <>
struct Codec<Bounds> {
    static_assert(sizeof(Bounds) == 6 * sizeof(float));
    static bool read(const json& j, Bounds& v, LoadContext&, std::string& e) {
        return readFloats(j, &v.center.x, 6, e);
    }
    static json write(const Bounds& v) {
        return json::array({v.center.x, v.center.y, v.center.z, v.extents.x, v.extents.y, v.extents.z});
    }
    static void remap(Bounds&, const RefMap&) {}
};
/// 4x4 matrices: 16 numbers, column by column (m[0][0], m[0][1], ... m[3][3]).
template <>
struct Codec<Mat4> {
    static bool read(const json& j, Mat4& v, LoadContext&, std::string& e) { return readFloats(j, &v.m[0][0], 16, e); }
    static json write(const Mat4& v) {
        json a = json::array();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) a.push_back(v.m[c][r]);
        return a;
    }
    static void remap(Mat4&, const RefMap&) {}
};
/// Quaternions are written as euler degrees [x, y, z] or as [x, y, z, w].
template <>
struct Codec<Quat> {
    static bool read(const json& j, Quat& v, LoadContext&, std::string& e);
    static json write(Quat v) {
        Vec3 d = v.eulerAngles();
        return json::array({d.x, d.y, d.z});
    }
    static void remap(Quat&, const RefMap&) {}
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static bool read(const json& j, Color& v, LoadContext&, std::string& e);
    static json write(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
    static void remap(Color&, const RefMap&) {}
};

/// "#id" names an object; for a component type, the first component of that type on it.
template <class T>
struct Codec<Ref<T>> {
    static bool read(const json& j, Ref<T>& v, LoadContext& ctx, std::string& e) {
        if (j.is_null()) return v.reset(), true;
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '#')
            return e = "expected a reference \"#id\" or null", false;
        std::string id = j.get<std::string>();
        Ref<T>* slot = &v;
        std::string where = ctx.where(), field = ctx.field();
        bool live = ctx.readingLive;
        ctx.fixups.push_back([slot, id, &ctx, where, field, live] {
            ctx.setWhere(where, field);
            ctx.readingLive = live;
            GameObject* o = ctx.resolveObject(id, std::is_same_v<T, GameObject>);
            if (!o) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<GameObject>(o);
            } else {
                T* c = o->getComponent<T>();
                if (!c) ctx.report("object " + id + " has no component of the field's type");
                *slot = Ref<T>(c);
            }
        });
        return true;
    }
    static json write(const Ref<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return "#" + p->name();
        else return "#" + p->gameObject().name();
    }
    static void remap(Ref<T>& v, const RefMap& m) {
        T* p = v.get();
        if (!p) return;
        auto it = m.find(static_cast<const Object*>(p));
        if (it != m.end()) v = Ref<T>(static_cast<T*>(it->second));
    }
};

template <class F>
struct Codec<std::vector<F>> {
    static bool read(const json& j, std::vector<F>& v, LoadContext& ctx, std::string& e) {
        if (!j.is_array()) return e = "expected an array", false;
        v.clear();
        v.resize(j.size());  // sized before any element read so fix-ups may keep pointers into it
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err;
            if (!Codec<F>::read(j[i], v[i], ctx, err)) return e = "element " + std::to_string(i) + ": " + err, false;
        }
        return true;
    }
    static json write(const std::vector<F>& v) {
        json a = json::array();
        for (const auto& x : v) a.push_back(Codec<F>::write(x));
        return a;
    }
    static void remap(std::vector<F>& v, const RefMap& m) {
        for (auto& x : v) Codec<F>::remap(x, m);
    }
};
template <>
struct Codec<std::vector<bool>> {
    static bool read(const json& j, std::vector<bool>& v, LoadContext&, std::string& e) {
        if (!j.is_array()) return e = "expected an array", false;
        v.clear();
        for (auto& x : j) {
            if (!x.is_boolean()) return e = "expected bools", false;
            v.push_back(x.get<bool>());
        }
        return true;
    }
    static json write(const std::vector<bool>& v) { return json(v); }
    static void remap(std::vector<bool>&, const RefMap&) {}
};

template <ReflectedRecord F>
struct Codec<F> {
    static const Record<F>& table() {
        static Record<F> r = [] {
            Record<F> rr;
            F::reflect(rr);
            return rr;
        }();
        return r;
    }
    static bool read(const json& j, F& v, LoadContext& ctx, std::string& e) {
        if (!j.is_object()) return e = "expected an object", false;
        for (auto& [k, val] : j.items()) {
            const typename Record<F>::Field* f = nullptr;
            for (auto& x : table().fields)
                if (x.name == k) f = &x;
            if (!f) return e = "unknown record field '" + clipText(k) + "'", false;
            std::string err;
            if (!f->read(v, val, ctx, err)) return e = k + ": " + err, false;
        }
        return true;
    }
    static json write(const F& v) {
        json o = json::object();
        for (auto& f : table().fields) o[f.name] = f.write(v);
        return o;
    }
    static void remap(F& v, const RefMap& m) {
        for (auto& f : table().fields) f.remap(v, m);
    }
};

/// Assets by name through the asset registry ("sounds/door.wav", "gen:tone:440:1", ...).
template <class A>
struct Codec<std::shared_ptr<A>> {
    static bool read(const json& j, std::shared_ptr<A>& v, LoadContext& ctx, std::string& e) {
        if (j.is_null()) return v.reset(), true;
        if (!j.is_string()) return e = "expected an asset name", false;
        std::string err;
        v = Assets::load<std::remove_const_t<A>>(j.get<std::string>(), err);
        if (!v) ctx.report("asset '" + clipText(j.get<std::string>()) + "': " + err);
        return true;
    }
    static json write(const std::shared_ptr<A>& v) { return v ? json(Assets::nameOf(v.get())) : json(nullptr); }
    static void remap(std::shared_ptr<A>&, const RefMap&) {}
};

template <>
struct Codec<EventList> {
    static bool read(const json& j, EventList& v, LoadContext& ctx, std::string& e);
    static json write(const EventList& v);
    static void remap(EventList& v, const RefMap& m);
};

// ------------------------------------------------------------------ shapes and views

template <class F>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class F>
const FieldShape& shapeOf() {
    static const FieldShape shape = [] {
        FieldShape s;
        if constexpr (IsRef<F>::value) {
            using T = typename IsRef<F>::Target;
            if constexpr (std::is_same_v<T, GameObject>) {
                s.kind = FieldShape::ObjectRef;
            } else {
                s.kind = FieldShape::ComponentRef;
                s.refType = typeid(T);
            }
        } else if constexpr (IsVector<F>::value && !std::is_same_v<F, std::vector<bool>>) {
            s.kind = FieldShape::List;
            s.element = &shapeOf<typename IsVector<F>::Element>();
        } else if constexpr (ReflectedRecord<F>) {
            s.kind = FieldShape::Record;
            for (auto& f : Codec<F>::table().fields) s.members.emplace_back(f.name, f.shape);
        }
        return s;
    }();
    return shape;
}

template <class F>
FieldView viewOf(const F& v) {
    FieldView out;
    if constexpr (IsRef<F>::value) {
        out.kind = FieldView::Ref;
        if (auto* p = v.get()) out.object = const_cast<Object*>(static_cast<const Object*>(p));
    } else if constexpr (IsVector<F>::value && !std::is_same_v<F, std::vector<bool>>) {
        out.kind = FieldView::List;
        out.items.reserve(v.size());
        for (const auto& x : v) out.items.push_back(viewOf<typename IsVector<F>::Element>(x));
    } else if constexpr (ReflectedRecord<F>) {
        out.kind = FieldView::Record;
        out.value = Codec<F>::write(v);
        shortenFloats(out.value);
        out.member = [&v](std::string_view name, FieldView& m) {
            for (auto& f : Codec<F>::table().fields)
                if (f.name == name) return m = f.view(v), true;
            return false;
        };
    } else {
        out.value = Codec<F>::write(v);
        // Doubles keep their own precision; every other number here was a float.
        if constexpr (!std::is_same_v<F, double> && !std::is_same_v<F, std::vector<double>>)
            shortenFloats(out.value);
    }
    return out;
}

}  // namespace hn
