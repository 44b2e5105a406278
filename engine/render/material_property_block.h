#pragma once
// Per-renderer overrides of material values without copying the material: set on a renderer with
// Renderer::setPropertyBlock. The draw takes "_Color" from the block when it has one; other values are kept
// for game code. An empty block set on a renderer clears its override.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class MaterialPropertyBlock {
public:
    void setColor(std::string_view property, Color c);
    void setFloat(std::string_view property, float v);
    /// Clear black / 0 when the block has no such value.
    Color getColor(std::string_view property) const;
    float getFloat(std::string_view property) const;
    bool hasColor(std::string_view property) const;
    bool hasFloat(std::string_view property) const;
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void clear() {
        colors_.clear();
        floats_.clear();
    }

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace hn
