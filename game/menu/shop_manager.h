#pragma once
// The skin shop: four categories (tabs), each a panel of item buttons with prices, owned flags and one
// selected item; the money balance pays. Buying marks an item owned (a second press selects it); every
// change is stored at once and shown on the category's applier (the preview).
//
// The shop is a balance writer: it reads "money" when it starts and writes its own balance back on every
// refresh and save, so additions another writer made meanwhile in the same scene are overwritten.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class Button;
class Image;
class Text;

class ShopManager : public Component {
public:
    static constexpr int kCategories = 4;

    /// The last ShopManager created (the "money" reward's target).
    static inline Ref<ShopManager> instance;

    // First category (no suffix), then G, T and P: parallel arrays, the buttons' count is the item count.
    std::vector<Ref<Button>> buttons, buttonsG, buttonsT, buttonsP;
    std::vector<int> cost, costG, costT, costP;
    std::vector<Ref<Text>> costText, costTextG, costTextT, costTextP;
    std::vector<bool> buyCheker, buyChekerG, buyChekerT, buyChekerP;
    std::vector<Ref<GameObject>> selectGalka, selectGalkaG, selectGalkaT, selectGalkaP;
    int currSkin = 0, currSkinG = 0, currSkinT = 0, currSkinP = 0;

    int money = 0;                     ///< the cached balance
    Ref<Text> momeyText;               ///< the balance label
    Ref<AudioSource> audBuy;           ///< a purchase
    Ref<AudioSource> audNoMoney;       ///< not enough money
    std::vector<Ref<Image>> butColors; ///< the four tab images
    std::vector<Ref<GameObject>> panels; ///< the four category panels, in tab order

    // Bound to buttons. An index outside the category is ignored.
    void buySkin(int index);
    void buySkinG(int index);
    void buySkinT(int index);
    void buySkinP(int index);
    /// Selects without any ownership test, saves, refreshes.
    void skinSelect(int index);
    void skinSelectG(int index);
    void skinSelectT(int index);
    void skinSelectP(int index);
    void chekColor1();
    void chekColor2();
    void chekColor3();
    void chekColor4();
    /// Deletes every key of the store; the shop keeps what it shows.
    void clearSave();

    /// Refreshes one category: price labels and colours, marks, "money", the preview, the balance label.
    void skinConnect();
    void skinConnectG();
    void skinConnectT();
    void skinConnectP();
    /// Adds to the balance without overflowing (the "money" reward), then refreshes the first category.
    void addMoney(int amount);

    /// Reads the stored state.
    void LoadManager();
    /// Writes every category and the balance.
    void SaveManager();

    void awake() override { instance = self<ShopManager>(); }
    void start() override;
    static void reflect(Reflect<ShopManager>& r);

private:
    struct Category;
    Category category(int k);
    void buyIn(int k, int index);
    void selectIn(int k, int index);
    void connect(int k);
    void showTab(int k);
    void play(const Ref<AudioSource>& sound);
};

}  // namespace hn
