/*
 * Keeps colours and floats in two separate lists searched by name; setters overwrite a match or
 * append, so a name occurs at most once in each list, though it may be in both.
 */
#include "engine/render/material_property_block.h"

namespace hn {

namespace {
// Being generic over the list, it serves const getters and non-const setters alike; the list's end
// means not found.
template <class V>
auto find(V& list, std::string_view name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == name) return it;
    return list.end();
}
}  // namespace

void MaterialPropertyBlock::setColor(std::string_view property, Color c) {
    auto it = find(colors_, property);
    if (it != colors_.end()) it->second = c;
    else colors_.emplace_back(std::string(property), c);
}

void MaterialPropertyBlock::setFloat(std::string_view property, float v) {
    auto it = find(floats_, property);
    if (it != floats_.end()) it->second = v;
    else floats_.emplace_back(std::string(property), v);
}

Color MaterialPropertyBlock::getColor(std::string_view property) const {
    auto it = find(colors_, property);
    return it != colors_.end() ? it->second : Color{0, 0, 0, 0};
}

float MaterialPropertyBlock::getFloat(std::string_view property) const {
    auto it = find(floats_, property);
    return it != floats_.end() ? it->second : 0.0f;
}

// Tells a stored clear black from a missing colour, which getColor returns alike; hasFloat does so
// for 0.
bool MaterialPropertyBlock::hasColor(std::string_view property) const {
    return find(colors_, property) != colors_.end();
}
bool MaterialPropertyBlock::hasFloat(std::string_view property) const {
    return find(floats_, property) != floats_.end();
}

}  // namespace hn
