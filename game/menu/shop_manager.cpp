/*
 * Sells and selects skins in four categories that share one balance. The public methods of a
 * category forward to buyIn, selectIn and connect with a number from 0 to 3, and category turns
 * that number into a bundle of references to the matching arrays and keys, so the logic is written
 * once. At start the state is loaded and then drawn; a purchase or a selection changes the fields,
 * saves all categories and redraws its own. Loading has to come before any drawing or saving,
 * because both write to the store.
 */
#include "game/menu/shop_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/pref_keys.h"
#include "game/menu/skins_chek.h"

namespace hn {

namespace {

constexpr Color kOwned{1, 1, 1, 1};
constexpr Color kNotOwned{0.5f, 0.5f, 0.5f, 1};
constexpr Color kTab{103 / 255.0f, 103 / 255.0f, 103 / 255.0f, 1};
constexpr Color kTabChosen{0, 136 / 255.0f, 39 / 255.0f, 1};

// Gives null for an index outside the vector, so scene arrays of unequal length can be read with
// one item index.
template <class V>
auto* at(V& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}

int addSaturated(int a, int b) {
    // The sum is taken in a wider type because overflow of a plain int is undefined. 2147483600
    // plus 300 stops at 2147483647, and 100 plus -300 stops at 0.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

/// One category's arrays, keys and applier.
struct ShopManager::Category {
    // These are references, so a write through a Category changes the manager's own fields. A
    // Category must not outlive the manager; it is built anew for each operation, which also looks
    // up the current applier.
    std::vector<Ref<Button>>& buttons;
    std::vector<int>& cost;
    std::vector<Ref<Text>>& costText;
    std::vector<bool>& buyCheker;
    std::vector<Ref<GameObject>>& selectGalka;
    int& currSkin;
    const char* selectedKey;
    const char* ownedPrefix;
    SkinApplier* applier;

    // The button list alone sets the number of items; the other arrays may be shorter.
    int count() const { return static_cast<int>(buttons.size()); }
    bool owned(int i) const { return i >= 0 && i < static_cast<int>(buyCheker.size()) && buyCheker[static_cast<size_t>(i)]; }
    /// A price below 0 in the scene counts as free, so a purchase never adds money.
    int price(int i) const {
        // An item without a cost entry reads as 0 too, and a price of -50 becomes 0.
        const int* c = i >= 0 && i < static_cast<int>(cost.size()) ? &cost[static_cast<size_t>(i)] : nullptr;
        return c ? std::max(*c, 0) : 0;
    }
};

ShopManager::Category ShopManager::category(int k) {
    using namespace prefkeys;
    // The values in braces must follow the field order of Category. The two key strings have the
    // same type, so swapping them would compile and mix up selection and ownership in the store.
    switch (k) {
        case 1:
            return {buttonsG, costG, costTextG, buyChekerG, selectGalkaG, currSkinG, kSkinG, kSkinBuyGPrefix,
                    SkinsChekG::instance.get()};
        case 2:
            return {buttonsT, costT, costTextT, buyChekerT, selectGalkaT, currSkinT, kSkinT, kSkinBuyTPrefix,
                    SkinsChekT::instance.get()};
        case 3:
            return {buttonsP, costP, costTextP, buyChekerP, selectGalkaP, currSkinP, kSkinP, kSkinBuyPPrefix,
                    SkinsChekP::instance.get()};
        default:
            return {buttons, cost, costText, buyCheker, selectGalka, currSkin, kSkin, kSkinBuyPrefix,
                    SkinsChek::instance.get()};
    }
}

void ShopManager::start() {
    // connect writes money to the store, so running it before the load would replace the saved
    // balance with whatever the field held.
    LoadManager();
    for (int k = 0; k < kCategories; ++k) connect(k);
}

void ShopManager::LoadManager() {
    for (int k = 0; k < kCategories; ++k) {
        Category c = category(k);
        c.currSkin = PlayerPrefs::getInt(c.selectedKey, 0);
        if (k == 0) money = std::max(PlayerPrefs::getInt(prefkeys::kMoney, 0), 0);  // a damaged balance is none
        // Every entry is reset to false, so ownership comes from the store and not from values set
        // in the scene. A list longer than the buttons keeps its length: with three buttons and
        // five entries, entries 3 and 4 stay false.
        c.buyCheker.assign(static_cast<size_t>(std::max(c.count(), static_cast<int>(c.buyCheker.size()))), false);
        for (int i = 0; i < c.count(); ++i)
            c.buyCheker[static_cast<size_t>(i)] = PlayerPrefs::getInt(prefkeys::indexed(c.ownedPrefix, i)) != 0;
    }
}

void ShopManager::SaveManager() {
    // All four categories are written whichever one changed, so all four must have been loaded, or
    // owned items would be stored as 0.
    for (int k = 0; k < kCategories; ++k) {
        Category c = category(k);
        PlayerPrefs::setInt(c.selectedKey, c.currSkin);
        for (int i = 0; i < c.count(); ++i)
            PlayerPrefs::setInt(prefkeys::indexed(c.ownedPrefix, i), c.owned(i) ? 1 : 0);
        if (k == 0) PlayerPrefs::setInt(prefkeys::kMoney, money);
    }
}

void ShopManager::connect(int k) {
    Category c = category(k);
    for (int i = 0; i < c.count(); ++i) {
        bool owned = c.owned(i);
        if (auto* label = at(c.costText, i); label && label->get()) {
            Text* t = label->get();
            // An owned item hides its price label; the others show the price that buyIn will
            // charge, since both use price().
            t->gameObject().setActive(!owned);
            if (!owned) t->text = std::to_string(c.price(i));
        }
        if (Button* b = c.buttons[static_cast<size_t>(i)].get()) b->normalColor = owned ? kOwned : kNotOwned;
    }
    for (auto& mark : c.selectGalka)
        if (auto* m = mark.get()) m->setActive(false);
    // Storing the balance here is what makes addMoney last, as it calls no SaveManager.
    PlayerPrefs::setInt(prefkeys::kMoney, money);
    // A stored selection beyond the items, or a negative one, simply lights no mark.
    if (c.currSkin < c.count())
        if (auto* mark = at(c.selectGalka, c.currSkin); mark && mark->get()) mark->get()->setActive(true);
    // buyIn and selectIn save before they call connect, so the stored selection is already current
    // when the applier is told to update.
    if (c.applier) c.applier->SkinUpdate();
    if (auto* t = momeyText.get()) t->text = std::to_string(money);
}

void ShopManager::buyIn(int k, int index) {
    Category c = category(k);
    if (index < 0 || index >= c.count()) return;  // not an item of this category
    // Pressing an owned item selects it at no charge. The purchase below leaves currSkin alone, so
    // a newly bought skin needs a second press to be selected.
    if (c.owned(index)) {
        c.currSkin = index;
        SaveManager();
        connect(k);
        return;
    }
    int price = c.price(index);
    // A balance equal to the price is enough: 300 buys an item at 300 and leaves 0, while a price
    // of 301 changes nothing. As price() is at least 0, this test keeps money from going below 0.
    if (money < price) {
        play(audNoMoney);
        return;
    }
    money -= price;
    if (auto* t = momeyText.get()) t->text = std::to_string(money);
    // The ownership list can be shorter than the button list until LoadManager has sized it, and
    // writing past its end would be undefined. The resize acts on the manager's own list.
    if (index >= static_cast<int>(c.buyCheker.size())) c.buyCheker.resize(static_cast<size_t>(index) + 1, false);
    c.buyCheker[static_cast<size_t>(index)] = true;
    SaveManager();
    connect(k);
    play(audBuy);
}

void ShopManager::selectIn(int k, int index) {
    Category c = category(k);
    if (index < 0 || index >= c.count()) return;
    c.currSkin = index;  // on purpose without an ownership test
    SaveManager();
    connect(k);
}

void ShopManager::showTab(int k) {
    // Everything is switched off first, so at most one tab and one panel end up chosen. They are
    // paired by index, and a missing one is skipped without affecting the other.
    for (auto& tab : butColors)
        if (auto* img = tab.get()) img->color = kTab;
    for (auto& p : panels)
        if (auto* o = p.get()) o->setActive(false);
    if (auto* tab = at(butColors, k); tab && tab->get()) tab->get()->color = kTabChosen;
    if (auto* p = at(panels, k); p && p->get()) p->get()->setActive(true);
}

void ShopManager::addMoney(int amount) {
    // A negative amount takes money away but stops at 0. The redraw of category 0 then shows and
    // stores the result.
    money = addSaturated(money, amount);
    skinConnect();
}

void ShopManager::play(const Ref<AudioSource>& sound) {
    if (auto* s = sound.get()) s->play();
}

// The handlers take only an item index, so each category needs its own; the numbers must match the
// cases in category.
void ShopManager::buySkin(int index) { buyIn(0, index); }
void ShopManager::buySkinG(int index) { buyIn(1, index); }
void ShopManager::buySkinT(int index) { buyIn(2, index); }
void ShopManager::buySkinP(int index) { buyIn(3, index); }
void ShopManager::skinSelect(int index) { selectIn(0, index); }
void ShopManager::skinSelectG(int index) { selectIn(1, index); }
void ShopManager::skinSelectT(int index) { selectIn(2, index); }
void ShopManager::skinSelectP(int index) { selectIn(3, index); }
void ShopManager::skinConnect() { connect(0); }
void ShopManager::skinConnectG() { connect(1); }
void ShopManager::skinConnectT() { connect(2); }
void ShopManager::skinConnectP() { connect(3); }
// The names count from 1 and the tabs from 0, so chekColor4 opens tab 3.
void ShopManager::chekColor1() { showTab(0); }
void ShopManager::chekColor2() { showTab(1); }
void ShopManager::chekColor3() { showTab(2); }
void ShopManager::chekColor4() { showTab(3); }
// This empties the whole preference store, settings and records included. The fields in memory
// stay, so the next save writes the shop's values again.
void ShopManager::clearSave() { PlayerPrefs::deleteAll(); }

void ShopManager::reflect(Reflect<ShopManager>& r) {
    // A further category needs its six fields and its buy and select methods listed here, besides
    // a case in category and a higher kCategories.
    r.field("buttons", &ShopManager::buttons)
        .field("cost", &ShopManager::cost)
        .field("costText", &ShopManager::costText)
        .field("buyCheker", &ShopManager::buyCheker)
        .field("selectGalka", &ShopManager::selectGalka)
        .field("currSkin", &ShopManager::currSkin)
        .field("buttonsG", &ShopManager::buttonsG)
        .field("costG", &ShopManager::costG)
        .field("costTextG", &ShopManager::costTextG)
        .field("buyChekerG", &ShopManager::buyChekerG)
        .field("selectGalkaG", &ShopManager::selectGalkaG)
        .field("currSkinG", &ShopManager::currSkinG)
        .field("buttonsT", &ShopManager::buttonsT)
        .field("costT", &ShopManager::costT)
        .field("costTextT", &ShopManager::costTextT)
        .field("buyChekerT", &ShopManager::buyChekerT)
        .field("selectGalkaT", &ShopManager::selectGalkaT)
        .field("currSkinT", &ShopManager::currSkinT)
        .field("buttonsP", &ShopManager::buttonsP)
        .field("costP", &ShopManager::costP)
        .field("costTextP", &ShopManager::costTextP)
        .field("buyChekerP", &ShopManager::buyChekerP)
        .field("selectGalkaP", &ShopManager::selectGalkaP)
        .field("currSkinP", &ShopManager::currSkinP)
        .field("money", &ShopManager::money)
        .field("momeyText", &ShopManager::momeyText)
        .field("audBuy", &ShopManager::audBuy)
        .field("audNoMoney", &ShopManager::audNoMoney)
        .field("butColors", &ShopManager::butColors)
        .field("panels", &ShopManager::panels)
        .method("buySkin", &ShopManager::buySkin)
        .method("buySkinG", &ShopManager::buySkinG)
        .method("buySkinT", &ShopManager::buySkinT)
        .method("buySkinP", &ShopManager::buySkinP)
        .method("skinSelect", &ShopManager::skinSelect)
        .method("skinSelectG", &ShopManager::skinSelectG)
        .method("skinSelectT", &ShopManager::skinSelectT)
        .method("skinSelectP", &ShopManager::skinSelectP)
        .method("chekColor1", &ShopManager::chekColor1)
        .method("chekColor2", &ShopManager::chekColor2)
        .method("chekColor3", &ShopManager::chekColor3)
        .method("chekColor4", &ShopManager::chekColor4)
        .method("clearSave", &ShopManager::clearSave);
}

}  // namespace hn
