/*
 * Adds each amount both to the run's own counter and to the stored balance.
 */
#include "game/modes/money_sbor.h"

#include "engine/core/math.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/modes/mode_objects.h"

namespace hn {

void MoneySbor::moneySbor(int x) {
    money = addSaturating(money, x);
    modes::showNumber(txtMoney, money);
    // The stored balance is read afresh on each call, so amounts stored by others are kept.
    PlayerPrefs::setInt(prefkeys::kMoney, addSaturating(PlayerPrefs::getInt(prefkeys::kMoney, 0), x));
}

void MoneySbor::reflect(Reflect<MoneySbor>& r) {
    r.field("money", &MoneySbor::money).field("txtMoney", &MoneySbor::txtMoney).method("moneySbor", &MoneySbor::moneySbor);
}

}  // namespace hn
