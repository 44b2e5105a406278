#pragma once
// The run's money counter of the modes: every amount goes into the stored balance at once, and the label
// shows what this run earned.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Text;

class MoneySbor : public Component {
public:
    static inline Ref<MoneySbor> instance;

    int money = 0;  ///< earned in this run
    Ref<Text> txtMoney;

    void awake() override { instance = self<MoneySbor>(); }
    /// Adds `x` to the run's money and to the stored "money" (both saturate at the int range).
    void moneySbor(int x);

    static void reflect(Reflect<MoneySbor>& r);
};

}  // namespace hn
