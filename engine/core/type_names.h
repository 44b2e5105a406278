#pragma once
// Type names of component classes, queryable at run time. The reflection tables fill this in; unregistered
// types fall back to their C++ name.

#include <string>
#include <typeindex>

namespace hn {

class TypeNames {
public:
    static void set(std::type_index t, std::string name);
    static const std::string& nameOf(std::type_index t);
    /// Execution order registered for a type (default 0).
    static void setOrder(std::type_index t, int order);
    static int orderOf(std::type_index t);
};

}  // namespace hn
