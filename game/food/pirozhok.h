#pragma once
// The kitchen's six stations: dough, frying pies, boiling dumplings, slicing sausage, making sandwiches and
// the kettle. Every product goes into the food stock at once (kinds 0 to 3) and pays into the stored money
// the moment its button is pressed; the station's bar only hides its button until it fills. One click lock
// serves all stations.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/food/food_stock.h"

namespace hn {

class Animator;
class Text;
class TimerKitchen;

class Pirozhok : public Component {
public:
    static inline Ref<Pirozhok> instance;

    static constexpr double kClickLock = 0.2;  ///< seconds every station ignores presses after one
    static constexpr double kSliceTime = 1.5;  ///< seconds a sausage takes to slice
    static constexpr double kBoilTime = 5.0;   ///< seconds before the kettle's cups are counted
    static constexpr double kPourLock = 1.2;   ///< seconds between two cups of tea
    static constexpr int kMaxTesto = 5;        ///< batches of dough at most
    static constexpr int kPiesPerTesto = 5;    ///< pies one batch of dough gives
    static constexpr int kDumplings = 12;      ///< dumplings one pot gives
    static constexpr int kSlices = 10;         ///< slices one sausage gives
    static constexpr int kCups = 5;            ///< cups one kettle gives
    /// Money each dish pays.
    static constexpr int kPayPie = 2, kPayDumplings = 12, kPaySandwich = 3, kPayTea = 3;

    FoodStock counts;                  ///< the food stock (shared with the room after the first room change)
    std::vector<Ref<Text>> txtCounts;  ///< count label per food kind
    bool canklick = true;  ///< the shared click lock: false for kClickLock after any station press
    int money = 0;         ///< money earned here, shown by money_txt
    Ref<Text> money_txt;

    int testoCount = 0;  ///< batches of dough, 0 to 5
    Ref<Text> textTesto;
    int canZhar = 0;  ///< pies that can still be fried
    Ref<Text> textCanZhar;
    bool varka = false;      ///< true: the next press starts boiling; false: it takes the dumplings out
    bool rezkabool = false;  ///< a sausage can be sliced now
    int canButer = 0;        ///< slices left for sandwiches
    Ref<Text> txtcanButer;
    bool kip = false;  ///< the kettle is on and still holds tea
    int canTea = 0;    ///< cups left in the kettle
    Ref<Text> canTeatxt;
    bool teabut = false;  ///< the pouring lock

    Ref<TimerKitchen> timerTesto, timerZharka, timerVarka, timerRezka, timerButer, timerTea;
    Ref<GameObject> buttonTesto, buttonZharka, buttonPelmen, buttonRezka, buttonButer, buttonTea;
    /// Station animations: states "zames", "zharka", "varka"/"vzyat", "rezka", "buter", "tea".
    Ref<Animator> testoAnim, zharkaAnim, pelmenAnim, rezkaAnim, buterAnim, teaAnim;
    Ref<GameObject> testoMesh;  ///< the dough shown when five batches are made
    /// Warnings, each hiding itself through its falseObjectTime: dough limit; nothing to fry; slices still
    /// left; no slices.
    Ref<GameObject> txtPredTesto, txtPredZharka, txtPredRezka, txtPodButer;
    Ref<GameObject> text1, text2;                    ///< dumplings labels: text2 once boiled, else text1
    Ref<GameObject> neNarez, narez, textr1, textr2;  ///< whole sausage and label; sliced sausage and label
    Ref<GameObject> textkip1, textkip2;  ///< kettle labels: textkip2 while a boiled cup is left, else textkip1

    void awake() override { instance = self<Pirozhok>(); }
    /// The stations' displays follow their bars.
    void update() override;

    /// Dough: one more batch (up to five), or the limit warning.
    void createTesto();
    /// Frying view opened: refills the pies to fry from the dough when none are left.
    void startZharka();
    /// Leaving the frying view: nothing to do.
    void backZhar() {}
    /// Fries one pie.
    void zharkaPirog();
    /// Starts boiling, or takes the boiled dumplings out.
    void varkaPelmen();
    /// Slices a sausage.
    void rezkaKolbasy();
    /// Makes one sandwich.
    void sobiranieButera();
    /// Puts the kettle on, or pours one cup.
    void teapotStart();
    /// Every count label shows its count.
    void connectInventory();
    /// Pays `x` into the kitchen's money and the stored "money" (both saturate at the int range).
    void addMoney(int x);
    /// The slice label shows canButer.
    void canButConn();

    static void reflect(Reflect<Pirozhok>& r);

private:
    /// Takes the click lock; false while it is held.
    bool takeClick();
    void showWarning(const Ref<GameObject>& warning);
    void refreshZharka();
    Routine timerKlick();
    Routine rezkaCour();
    Routine teaCour();
    Routine teaButton();
};

}  // namespace hn
