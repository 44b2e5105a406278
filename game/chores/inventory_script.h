#pragma once
// The chores' item inventory: seven slots with counts (0 log, 1 firewood, 2 flour, 3 pies, 4 a throwable
// item, 5 kettle, 6 tea), the slot in hand with its hand object and the throw button; the thrower; the
// money display of the chores; the tray carried from the moulding table; a volume that shows a button
// while the player stands in it; and the pick-ups that fill the slots.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/player/interaction.h"

namespace hn {

class Animator;
class AudioSource;
class Image;
class Text;
class RockDrop;

namespace chores {
inline constexpr int kLog = 0;
inline constexpr int kFirewood = 1;
inline constexpr int kFlour = 2;
inline constexpr int kPies = 3;
inline constexpr int kThrowable = 4;
inline constexpr int kKettle = 5;
inline constexpr int kTea = 6;
inline constexpr int kSlots = 7;
inline constexpr int kNone = 99;  ///< `currentIndex` with nothing in hand
}  // namespace chores

class InventoryScript : public Component {
public:
    static inline Ref<InventoryScript> instance;
    static constexpr Color kInHand{0.85f, 0.1f, 0.1f, 1};
    static constexpr Color kIdle{1, 1, 1, 1};

    std::vector<int> counts;                  ///< items held, one per slot
    int currentIndex = chores::kNone;         ///< the slot in hand
    std::vector<Ref<Image>> imgs;             ///< slot icons, shown while the count is above 0
    std::vector<Ref<Image>> imgsColors;       ///< slot frames: red in hand, white otherwise
    std::vector<Ref<Text>> txts;              ///< counts
    std::vector<Ref<GameObject>> handObj;     ///< the item shown in the hand
    std::vector<Ref<GameObject>> hitPrefabs;  ///< what a throw of the slot creates
    Ref<RockDrop> hit;                        ///< the thrower
    Ref<GameObject> hitButton;                ///< the throw button
    Ref<AudioSource> audInvSelect;
    Ref<AudioSource> audUse;
    Ref<Animator> useAnim;                    ///< plays "use"
    bool water = false;                       ///< the kettle holds water
    Ref<GameObject> iconNoWater;              ///< shown while the kettle is empty

    void awake() override { instance = self<InventoryScript>(); }
    void start() override;
    void update() override;

    /// A pick-up: `add` more of slot `index`; an index that is no slot is ignored.
    void addInventory(int index, int add);
    /// A slot button: puts the slot in hand; an index that is no slot is ignored.
    void selectObjectHand(int index);
    void useSound();
    /// Labels and icons from the counts.
    void connectInventory();
    /// Nothing in hand.
    void clearInventory();

    /// The count of `slot`, 0 for a slot that does not exist.
    int count(int slot) const;
    /// Adds to `slot` (saturating); nothing for a slot that does not exist.
    void add(int slot, int n);
    void set(int slot, int n);
    bool inHand(int slot) const { return currentIndex == slot; }

    static void reflect(Reflect<InventoryScript>& r);
};

/// Throws one of the slot in hand from `point` along its forward direction.
class RockDrop : public Component {
public:
    static inline Ref<RockDrop> inctance;

    Ref<GameObject> bullet;  ///< the template to throw, set by each selection
    Ref<Transform> point;    ///< the throw origin and direction
    float SpeedAim = 0;      ///< throw force, over one physics step

    void awake() override { inctance = self<RockDrop>(); }
    void drop();
    static void reflect(Reflect<RockDrop>& r);
};

/// The chores' money display. It writes its own balance: the stored "money" read at start plus what it
/// added since, so additions made by others meanwhile are replaced.
class MoneyController : public Component {
public:
    static inline Ref<MoneyController> instance;
    static constexpr int kTray = 70;
    static constexpr int kSurv = 5;

    int money = 0;
    Ref<Text> txtMoney;

    void awake() override { instance = self<MoneyController>(); }
    void start() override;
    void updateMoney() { pay(kTray); }
    void updateMoneySurv() { pay(kSurv); }
    static void reflect(Reflect<MoneyController>& r);

private:
    void pay(int amount);
};

/// The pies on the tray in the hand.
class trayConnect : public Component {
public:
    static inline Ref<trayConnect> instance;

    std::vector<Ref<GameObject>> pirozhki;

    void awake() override { instance = self<trayConnect>(); }
    /// Shows the first `index` pies (as many as there are), hides the rest.
    void connectPirog(int index);
    static void reflect(Reflect<trayConnect>& r);
};

/// Shows `butt` while the player ("Player1") stands in this volume.
class lepkaTriggerButton : public Component {
public:
    Ref<GameObject> butt;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflect<lepkaTriggerButton>& r) { r.field("butt", &lepkaTriggerButton::butt); }
};

/// A pick-up of the chores (and of any scene with the item inventory): using it adds `add` of slot
/// `index`; it goes away unless `keep` (a woodpile, a flour sack, a pie basket).
class itemPickup : public Interactive {
public:
    int index = 0;
    int add = 1;
    bool keep = false;

    void Interact() override;
    static void reflect(Reflect<itemPickup>& r);

private:
    bool taken_ = false;
};

/// Keeps this object on the main camera (position and rotation, after every frame step), so the items in
/// hand and the throw point, which are its children, move with the player's view.
class HandFollow : public Component {
public:
    void lateUpdate() override;
    static void reflect(Reflect<HandFollow>&) {}
};

}  // namespace hn
