/*
 * Turns a screen size into pixels per canvas unit, either a fixed factor or one fitted to the
 * reference resolution.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace hn {

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
    // The floor keeps the result above zero, since Canvas::rootLayout divides by it.
    if (uiScaleMode == UiScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    // An empty screen falls back to 1, as a zero ratio has no finite logarithm.
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    float sw = static_cast<float>(screenWidth) / rw, sh = static_cast<float>(screenHeight) / rh;
    // For 2560x720 against 1280x720, sw is 2 and sh is 1: Expand gives 1, Shrink 2, and an even
    // match 2^0.5, about 1.41.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sw, sh);
        case ScreenMatchMode::Shrink:
            return std::max(sw, sh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // A blend in log space, so halfway between a 2x wider and a 2x taller screen gives 1, not 1.25.
    return std::exp2(lerpf(std::log2(sw), std::log2(sh), clamp01(matchWidthOrHeight)));
}

void CanvasScaler::reflect(Reflect<CanvasScaler>& r) {
    r.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace hn
