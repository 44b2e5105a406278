#pragma once
// The chores' stations, used through the interaction ray while holding an item of the inventory: the
// chopping block splits a log into firewood, the well fills the kettle, the moulding table turns a bag of
// flour into pies on its tray, and the stove burns firewood to bake the tray and boil the kettle.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/player/interaction.h"

namespace hn {

class Animator;
class BoxCollider;
class Image;
class Text;

/// Shared by the stations: a hint shown for 3 s.
class ChoresStation : public Interactive {
public:
    static constexpr double kHint = 3;

protected:
    void hint(const Ref<GameObject>& shown, std::vector<Ref<GameObject>> hidden);
    /// The station's own box collider (through which the ray selects it), switched on or off.
    void setCollider(bool on);
    BoxCollider* collider();

private:
    Routine hideHint(std::vector<Ref<GameObject>> hidden);
};

class RubkaDrov : public ChoresStation {
public:
    static constexpr double kChop = 1;

    Ref<Animator> anim;                     ///< plays "rubka"
    Ref<GameObject> poleno;                 ///< the split-log template
    std::vector<Ref<Transform>> spawnPoints;  ///< where split logs appear
    bool active = true;                     ///< ready to chop
    Ref<GameObject> podskazkaText;          ///< hint: no log in hand

    void Interact() override;
    static void reflect(Reflect<RubkaDrov>& r);

private:
    Routine chop();
};

class KolodecInteract : public ChoresStation {
public:
    static constexpr double kFill = 1;

    Ref<GameObject> chainikAnim;  ///< the kettle filling
    Ref<GameObject> chainikObj;   ///< the kettle standing at the well
    Ref<GameObject> textPods;     ///< hint: no kettle in hand

    void Interact() override;
    static void reflect(Reflect<KolodecInteract>& r);

private:
    Routine fill();
};

class Lepka : public ChoresStation {
public:
    static inline Ref<Lepka> instance;
    static constexpr int kTray = 13;
    static constexpr double kMould = 1;

    int pirogCount = 0;                    ///< pies on the table's tray
    std::vector<Ref<GameObject>> pirozhki;  ///< the tray's pies
    Ref<Animator> animPodnos;              ///< the table's tray; plays "lepka"
    bool mukaTrue = false;                 ///< the bowl holds flour
    Ref<Image> mukaHPbar;                  ///< flour left in the bowl
    Ref<GameObject> muka;
    Ref<GameObject> uiMuka;
    bool givePodnos = false;               ///< the tray is carried to the stove
    Ref<GameObject> trayHand;
    Ref<GameObject> inventoryUI;
    Ref<GameObject> buttonStop;            ///< takes the tray early
    Ref<GameObject> stopTrigger;           ///< shown while the tray holds 2 pies or more
    Ref<GameObject> podskazka;             ///< hint: no flour

    void awake() override { instance = self<Lepka>(); }
    void update() override;
    void Interact() override;
    /// Takes the tray into the hand.
    void stopLepka();
    /// The stove took the tray.
    void startBake();
    /// The baked tray was handed over: its pies go to the inventory, the table is usable again.
    void endBake();
    static void reflect(Reflect<Lepka>& r);

private:
    Routine lepkaTime();
    void showTray();
    bool trayAway_ = false;  ///< taken and not yet handed over (carried or in the stove)
};

class Pechka : public ChoresStation {
public:
    static constexpr int kMaxLogs = 28;
    static constexpr double kBurn = 6;
    static constexpr double kTick = 1;
    static constexpr float kStep = 0.1f;

    float drovaCount = 0;                 ///< logs in the fire
    std::vector<Ref<GameObject>> drova;   ///< the logs shown in the fire
    Ref<GameObject> koster;               ///< the fire
    Ref<Text> txt_Drov;
    Ref<Image> barDrov;
    Ref<GameObject> podnos;
    std::vector<Ref<GameObject>> pirozhki;
    Ref<Image> barPechka;
    Ref<GameObject> barPechObj;
    Ref<GameObject> drovTxt;
    Ref<GameObject> drovTxtComplete;
    Ref<GameObject> giveTrigger;          ///< the pie hand-over
    bool completeBake = false;
    Ref<GameObject> chainikMesh;
    Ref<GameObject> parMesh;
    Ref<Image> waterBar;
    Ref<GameObject> barWaterObj;
    Ref<GameObject> waterTxt;
    Ref<GameObject> waterTxtComplete;
    Ref<GameObject> giveTriggerWater;     ///< the tea hand-over
    bool completeWater = false;
    Ref<GameObject> podskazka;            ///< hint: wrong item
    Ref<GameObject> podskazka1;           ///< hint: a raw log
    Ref<GameObject> podskazka2;           ///< hint: the kettle is empty

    void start() override;
    void Interact() override;
    void givePirog();
    void giveTea();
    static void reflect(Reflect<Pechka>& r);

private:
    Routine kosterController();
    Routine pirogBake();
    Routine waterBake();
    void showFire();
    void stoveHint(const Ref<GameObject>& shown);
    RoutineId baking_ = 0;
    RoutineId boiling_ = 0;
};

}  // namespace hn
