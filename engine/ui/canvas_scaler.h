#pragma once
// How a root canvas maps its units to pixels. Without a scaler a canvas unit is one pixel.

#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public UiBehaviour {
public:
    CanvasScaler() : UiBehaviour(kOther) {}

    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};  ///< canvas units the layout was authored for
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  ///< 0 follows the width, 1 the height (log blend between)
    float scaleFactor = 1;         ///< pixels per unit with ConstantPixelSize

    /// Pixels per canvas unit for a screen of the given size.
    float scaleFor(int screenWidth, int screenHeight) const;

    static void reflect(Reflect<CanvasScaler>& r);
};

}  // namespace hn

HN_ENUM_NAMES(hn::UiScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
HN_ENUM_NAMES(hn::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
