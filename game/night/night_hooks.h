#pragma once
// Calls the night core makes into components that are written later: the food inventory of the room and
// the feeding trigger at the doors. Those components fill the hooks in when they are registered; until then
// every call is skipped, and a call whose target is missing from the scene is skipped too.

#include <functional>

namespace hn {

class GameObject;

/// Entry points of the night's food code, each empty until that code registers it.
struct NightHooks {
    /// The room's food-throw button of the inventory (`Inventory.instance.buttonPirog`); null when absent.
    static inline std::function<GameObject*()> throwButton;
    /// The inventory's selected food slot (`Inventory.instance.currIndex`); -1 when nothing is selected.
    static inline std::function<int()> selectedFood;
    /// Empties the hunger bar of the feeding trigger on `trigger` (`eatTrigger.startHungry`).
    static inline std::function<void(GameObject& trigger)> startHungry;
    /// Rolls the food the feeding trigger on `trigger` asks for (`eatTrigger.randomFeed`).
    static inline std::function<void(GameObject& trigger)> randomFeed;

    /// Shows or hides the throw button, when there is one.
    static void setThrowButton(bool visible);
    /// The selected food slot, or -1 without an inventory.
    static int currentFood();
};

}  // namespace hn
