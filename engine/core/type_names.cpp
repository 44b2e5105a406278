/*
 * Two process-wide maps hold the registered name and order of each type; as function-local statics
 * they are built on first use, so registration during static initialisation finds them ready.
 */
#include "engine/core/type_names.h"

#include <unordered_map>

namespace hn {

namespace {
std::unordered_map<std::type_index, std::string>& names() {
    static std::unordered_map<std::type_index, std::string> n;
    return n;
}
std::unordered_map<std::type_index, int>& orders() {
    static std::unordered_map<std::type_index, int> o;
    return o;
}
}  // namespace

void TypeNames::set(std::type_index t, std::string name) { names()[t] = std::move(name); }

const std::string& TypeNames::nameOf(std::type_index t) {
    auto& n = names();
    auto it = n.find(t);
    if (it != n.end()) return it->second;
    // Stores the fallback so that a reference can be returned; references into an unordered_map
    // survive later inserts. A later set changes the same string.
    return n.emplace(t, t.name()).first->second;
}

void TypeNames::setOrder(std::type_index t, int order) { orders()[t] = order; }

int TypeNames::orderOf(std::type_index t) {
    auto it = orders().find(t);
    // A lookup adds no entry for an unregistered type.
    return it == orders().end() ? 0 : it->second;
}

}  // namespace hn
