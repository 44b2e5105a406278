/*
 * Keeps a fixed table of presets and the index of the active one, which setQualityLevel changes
 * and current reads back. Every lookup goes through a clamp, so an index outside the table still
 * yields a valid level.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hn {

namespace {
const std::vector<QualityLevel>& table() {
    // Built on the first call and never changed, so references handed out by level stay valid.
    static const std::vector<QualityLevel> t = {
        // name, lights, LOD bias, shadow distance, anti-aliasing, vsync, resolution scale, mipmaps
        {"Very Low", 3, 0.3f, 15, 0, 0, 0.6f, false}, {"Low", 4, 0.4f, 20, 0, 0, 0.8f, true},
        {"Medium", 6, 0.7f, 20, 0, 1, 1.0f, true},    {"High", 8, 1.0f, 40, 2, 1, 1.0f, true},
        {"Very High", 8, 1.5f, 70, 4, 1, 1.0f, true}, {"Ultra", 8, 2.0f, 150, 4, 1, 1.0f, true},
    };
    return t;
}
// Index into table(): 3 is "High".
int g_level = 3;
}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : table()) n.push_back(l.name);
    return n;
}

int QualitySettings::levelCount() { return static_cast<int>(table().size()); }

int QualitySettings::getQualityLevel() { return g_level; }

void QualitySettings::setQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    int clamped = std::clamp(index, 0, levelCount() - 1);
    if (clamped != index)
        Log::warning("quality level " + std::to_string(index) + " out of range; using " +
                     std::to_string(clamped));
    // From level 3, a request for 9 warns and emits (3, 5); repeating it warns again but stops
    // here.
    if (clamped == g_level) return;
    int previous = g_level;
    // Stored before the emit so that subscribers calling current() already see the new level.
    g_level = clamped;
    activeQualityLevelChanged.emit(previous, clamped);
}

const QualityLevel& QualitySettings::level(int index) {
    return table()[static_cast<size_t>(std::clamp(index, 0, levelCount() - 1))];
}

const QualityLevel& QualitySettings::current() { return level(g_level); }

}  // namespace hn
