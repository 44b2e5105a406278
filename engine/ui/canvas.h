#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over every camera. Canvases draw in order
// of sortingOrder (higher on top; equal orders keep hierarchy order). A canvas under another canvas lays
// out inside its parent's rect like any element but draws, and is ray-cast, by its own sortingOrder.

#include "engine/scene/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace hn {

class Canvas : public UiBehaviour {
public:
    Canvas() : UiBehaviour(kCanvas) {}

    int sortingOrder = 0;  ///< higher draws later (on top) and is hit first

    /// The topmost canvas above (or at) this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    /// Pixels per canvas unit for a screen of the given size (from a CanvasScaler on the root canvas).
    float scaleFactorFor(int screenWidth, int screenHeight) const;
    /// For the current screen.
    float scaleFactor() const;
    /// Layout of a root canvas covering a screen of the given size.
    UiLayout rootLayout(int screenWidth, int screenHeight) const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<Canvas>& r);
};

}  // namespace hn
