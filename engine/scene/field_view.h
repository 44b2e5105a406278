#pragma once
// Reflected values seen from outside, for paths that walk from a component through its handles, lists and
// records ("CCTV.cameras.camera.enabled"). FieldShape is the same by type, so such a path can be checked
// before any object of the type exists; FieldView is one component's value now.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace hn {

class Object;

struct FieldShape {
    enum Kind { Value, ObjectRef, ComponentRef, List, Record } kind = Value;
    std::type_index refType = typeid(void);  ///< ComponentRef: the handle's component type
    const FieldShape* element = nullptr;     ///< List
    std::vector<std::pair<std::string, const FieldShape*>> members;  ///< Record
    const FieldShape* member(std::string_view name) const {
        for (auto& [n, s] : members)
            if (n == name) return s;
        return nullptr;
    }
};

struct FieldView {
    enum Kind { Value, Ref, List, Record } kind = Value;
    nlohmann::json value;          ///< Value; Record: the whole record
    Object* object = nullptr;      ///< Ref: the target, null when the handle is empty
    std::vector<FieldView> items;  ///< List
    /// Record: the named field of the record (valid while the component is untouched); false when none.
    std::function<bool(std::string_view, FieldView&)> member;
};

/// A float as the shortest decimal that reads back as the same float (so 0.1f is 0.1, not
/// 0.10000000149011612); non-finite values as "nan", "inf", "-inf".
nlohmann::json shortestFloat(float f);
/// Every floating-point number in `j` through shortestFloat.
void shortenFloats(nlohmann::json& j);

}  // namespace hn
