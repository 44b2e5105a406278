#pragma once
// A path from a component type through reflected fields, handles, lists and records to a value:
// "CCTV.golod_bar.fillAmount", "CCTV.cameras.camera.enabled" (a list gives a list),
// "GameManager.lvlQst.activeSelf". On an object or component, `position` is the world position and
// `activeSelf`, `activeInHierarchy` and (components) `enabled` read their flags; a registered type name
// steps to that object's first component of the type. Reflected fields win over these names.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"

namespace hn {

class FieldPath {
public:
    /// Parses "Type.field[.field...]" and checks it against the reflection tables as far as the types
    /// are known (a handle to an unregistered base type is checked when it is read). Empty with `error`.
    static std::optional<FieldPath> parse(std::string_view spec, std::string& error);

    const std::string& spec() const { return spec_; }
    const TypeInfo& type() const { return *type_; }
    /// The value at the end of the path from `c` (a component of type()): references as the object's
    /// path, an empty handle on the way as null. False with `error` for a step the value does not have.
    bool read(const Component& c, nlohmann::json& out, std::string& error) const;

private:
    bool walk(const FieldView& v, size_t step, nlohmann::json& out, std::string& error) const;
    bool walkObject(Object* o, size_t step, nlohmann::json& out, std::string& error) const;

    std::string spec_;
    const TypeInfo* type_ = nullptr;
    std::vector<std::string> steps_;
};

/// The object's path from its root, "Canvas/Menu/Play" (what the runner's `press` takes).
std::string objectPath(const GameObject& o);

}  // namespace hn
