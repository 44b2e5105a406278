#pragma once
// Quality levels: named presets from "Very Low" to "Ultra" and the current one (process-wide, like the
// device setting it stands for). The numbers are data for the systems that use them (LOD bias for LOD groups,
// shadow distance, light count); changing the level tells subscribers.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hn {

struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;    ///< lights a pass may shade per pixel
    float lodBias = 1;          ///< multiplies LOD switch distances
    float shadowDistance = 40;  ///< metres
    int antiAliasing = 0;       ///< samples (0 = off)
    int vSyncCount = 1;
};

class QualitySettings {
public:
    /// "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static std::vector<std::string> names();
    static int levelCount();
    /// Index into names(); "High" by default.
    static int getQualityLevel();
    /// Out-of-range indices are clamped (with a warning).
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& current();
    static const QualityLevel& level(int index);
    /// (previous, new) on every real change.
    static inline Signal<int, int> activeQualityLevelChanged;

    static float lodBias() { return current().lodBias; }
    static int pixelLightCount() { return current().pixelLightCount; }
    static float shadowDistance() { return current().shadowDistance; }
    static int antiAliasing() { return current().antiAliasing; }
};

}  // namespace hn
