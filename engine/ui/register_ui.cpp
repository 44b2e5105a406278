/*
 * Makes the UI component types known to reflection by name and tells the asset system how to load
 * sprites.
 */
#include "engine/ui/register_ui.h"

#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace hn {

void registerUiTypes() {
    // Names are given as strings, not derived from the classes, so renaming a class leaves its
    // registered name as it was.
    Reflection::add<RectTransform>("RectTransform");
    Reflection::add<Canvas>("Canvas");
    Reflection::add<CanvasScaler>("CanvasScaler");
    Reflection::add<CanvasGroup>("CanvasGroup");
    Reflection::add<Image>("Image");
    Reflection::add<RawImage>("RawImage");
    Reflection::add<Text>("Text");
    Reflection::add<TextMesh>("TextMesh");
    Reflection::add<Button>("Button");
    Reflection::add<Toggle>("Toggle");
    Reflection::add<ToggleGroup>("ToggleGroup");
    Reflection::add<Dropdown>("Dropdown");
    Reflection::add<Slider>("Slider");
    Reflection::add<EventSystem>("EventSystem");
    // A sprite is an asset that components hold, as Image::sprite does, so it gets a loader and
    // not a reflection entry.
    Assets::setLoader<Sprite>(&Sprite::load);
}

}  // namespace hn
