#pragma once
// Quality levels: named presets from "Very Low" to "Ultra" and the current one (process-wide, like the
// device setting it stands for). The numbers are data for the systems that use them: the render model caps
// each pass's lights and tells the backend the resolution scale and texture filtering of the frame; LOD
// groups read the bias. Changing the level tells subscribers.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hn {

struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;    ///< lights a camera pass shades (the strongest ones)
    float lodBias = 1;          ///< multiplies LOD switch distances
    float shadowDistance = 40;  ///< metres
    int antiAliasing = 0;       ///< samples (0 = off)
    int vSyncCount = 1;
    float resolutionScale = 1;  ///< camera passes on the screen draw at this fraction of its size (UI: full)
    bool textureMipmaps = true; ///< false: scene textures sample their full-size level only (bilinear)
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
    static float resolutionScale() { return current().resolutionScale; }
    static bool textureMipmaps() { return current().textureMipmaps; }
};

}  // namespace hn
