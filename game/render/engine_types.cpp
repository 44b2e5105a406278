/*
 * Keeps one program-wide set of component types, seeded with Transform and grown by capture(); a
 * type absent from it counts as a game script.
 */
#include "game/render/engine_types.h"

#include <unordered_set>

#include "engine/core/transform.h"
#include "engine/scene/reflect.h"

namespace hn::engine_types {

namespace {
std::unordered_set<std::type_index>& types() {
    static std::unordered_set<std::type_index> t{typeid(Transform)};
    return t;
}
}  // namespace

void capture() {
    for (const TypeInfo* t : Reflection::all()) types().insert(t->type);
}

bool isEngineType(std::type_index t) { return types().count(t) > 0; }

}  // namespace hn::engine_types
