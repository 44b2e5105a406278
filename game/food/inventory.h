#pragma once
// The room's food stock as a row of slots with counts. The player picks a slot and throws one piece of it,
// from the seat towards the visitor spot or through the camera on screen. Empty slots are dimmed and cannot
// be picked. The stock array is shared with the kitchen once the player has been there.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/food/food_stock.h"

namespace hn {

class Animator;
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Text;

class Inventory : public Component {
public:
    static inline Ref<Inventory> instance;

    static constexpr int kNoSlot = 99;  ///< `currIndex` when nothing is selected
    static constexpr Color kSelectedColor{170 / 255.0f, 0, 0, 1};
    static constexpr Color kIdleColor{59 / 255.0f, 59 / 255.0f, 59 / 255.0f, 1};
    static constexpr float kEmptyAlpha = 0.3f;  ///< slot and panel alpha when dimmed

    FoodStock counts;                  ///< pieces per food kind; its length is the number of slots
    int currIndex = 0;                 ///< the selected slot; kNoSlot (or any other missing slot) = none
    std::vector<Ref<Text>> txtCount;   ///< count label per slot
    std::vector<Ref<Button>> buttons;  ///< slot buttons
    std::vector<Ref<CanvasGroup>> canvGroup;   ///< per slot, for dimming
    std::vector<Ref<Image>> imgsColors;        ///< slot frames, coloured by state
    std::vector<Ref<GameObject>> handObj;      ///< per slot, the food shown in the hand
    Ref<CanvasGroup> allCanv;                  ///< the whole panel
    Ref<GameObject> buttonPirog;               ///< throw button of the seat views
    Ref<GameObject> buttonPirogCam;            ///< throw button of the camera feeds
    std::vector<Ref<GameObject>> prefabs;      ///< per slot, the food template thrown from the seat
    std::vector<Ref<GameObject>> prefabsCam;   ///< per slot, the food template thrown through a camera
    Ref<Transform> pointKick;                  ///< where seat throws start, and their direction
    std::vector<Ref<Transform>> pointKickCam;  ///< one throw point per camera, by camera index
    Ref<Animator> animchange;    ///< the hand: "change" when a slot is picked, "drop" on a seat throw
    float SpeedAim = 0;          ///< force of a throw, N over one physics step
    Ref<AudioSource> brosPredm;  ///< throw sound (also the gingerbread pick-up)
    Ref<AudioSource> dostAud;    ///< taking food out

    void awake() override { instance = self<Inventory>(); }
    void start() override;

    /// Selects `index` (a slot button); an index outside the slots is ignored.
    void selectFeed(int index);
    /// Throws one piece of the selected slot from the seat.
    void dropObj();
    /// Throws one piece of the selected slot through the camera on screen.
    void dropObjCam();
    /// Deselects every slot.
    void clearInventory();
    /// Refreshes the slots from `counts`.
    void connectInventory();
    /// The panel becomes usable.
    void onCanv();
    /// The panel is dimmed and not usable; the seat throw button hides.
    void offCanv();

    /// The selected slot, or -1 when none is.
    int selectedSlot() const { return counts.has(currIndex) ? currIndex : -1; }

    static void reflect(Reflect<Inventory>& r);

private:
    /// Spawns the template of the selected slot at `point` and pushes it; false when nothing was thrown.
    bool throwFrom(const std::vector<Ref<GameObject>>& templates, Transform* point);
    void setFrame(int slot, Color c);
};

}  // namespace hn
