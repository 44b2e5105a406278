// The skin shop and the appliers: the first refresh, buying and selecting in every category, indices
// outside a category, the balance (never negative, never wrapping, the "money" reward), the lost update
// against an additive writer, the tabs, and appliers with stored indices in and out of range.

#include <climits>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menu/pref_keys.h"
#include "game/menu/reward_deal.h"
#include "game/menu/shop_manager.h"
#include "game/menu/skins_chek.h"
#include "tests/game/menu/menu_fixture.h"

namespace hn::test {
namespace {

// Runs the same checks over the shop's four categories through kCats, a table of pointers to
// ShopManager's members. openShop() builds a shop with three items per category and runs its first
// frame, which reads the store, so preferences must be set before it. The balance then lives
// twice, in the shop's money and in the store; purchases work on the shop's copy, and a refresh or
// save writes it over the stored one. Appliers are separate components that read the selected
// index from the store and put that texture on a model.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTabGrey{103 / 255.0f, 103 / 255.0f, 103 / 255.0f, 1};
constexpr Color kTabGreen{0, 136 / 255.0f, 39 / 255.0f, 1};
// Item 0 is free, item 1 can be paid from the 500 most tests start with, and item 2 serves the
// refusal and the exact payment.
const std::vector<int> kPrices{0, 150, 800};

/// The shop's arrays of one category, by tab index, so a test can run over all four.
struct Cat {
    // Goes between the "skinBuy" stem and the item index: suffix "G" with item 1 gives skinBuyG1.
    const char* suffix;
    const char* selectedKey;
    // Plain function pointers: GCC's sanitizer misreads member-function pointers called on a fixture member.
    void (*buy)(ShopManager&, int);
    void (*select)(ShopManager&, int);
    // Applied as (shop->*c.buttons)[i]. The parentheses are needed, because [] and () bind tighter
    // than ->*.
    std::vector<Ref<Button>> ShopManager::*buttons;
    std::vector<int> ShopManager::*cost;
    std::vector<Ref<Text>> ShopManager::*costText;
    std::vector<bool> ShopManager::*owned;
    std::vector<Ref<GameObject>> ShopManager::*marks;
    int ShopManager::*curr;
};
// The order matters: addAppliers() creates its components in the same one, so index k means the
// same category here, in appliers and in models. The lambdas capture nothing, which lets them
// convert to plain function pointers.
const Cat kCats[] = {
    {"", "skin", [](ShopManager& m, int i) { m.buySkin(i); },
     [](ShopManager& m, int i) { m.skinSelect(i); }, &ShopManager::buttons, &ShopManager::cost,
     &ShopManager::costText, &ShopManager::buyCheker, &ShopManager::selectGalka, &ShopManager::currSkin},
    {"G", "skinG", [](ShopManager& m, int i) { m.buySkinG(i); },
     [](ShopManager& m, int i) { m.skinSelectG(i); }, &ShopManager::buttonsG, &ShopManager::costG,
     &ShopManager::costTextG, &ShopManager::buyChekerG, &ShopManager::selectGalkaG, &ShopManager::currSkinG},
    {"T", "skinT", [](ShopManager& m, int i) { m.buySkinT(i); },
     [](ShopManager& m, int i) { m.skinSelectT(i); }, &ShopManager::buttonsT, &ShopManager::costT,
     &ShopManager::costTextT, &ShopManager::buyChekerT, &ShopManager::selectGalkaT, &ShopManager::currSkinT},
    {"P", "skinP", [](ShopManager& m, int i) { m.buySkinP(i); },
     [](ShopManager& m, int i) { m.skinSelectP(i); }, &ShopManager::buttonsP, &ShopManager::costP,
     &ShopManager::costTextP, &ShopManager::buyChekerP, &ShopManager::selectGalkaP, &ShopManager::currSkinP},
};
std::string ownedKey(const Cat& c, int i) { return prefkeys::indexed(std::string("skinBuy") + c.suffix, i); }

class ShopTest : public MenuTest {
protected:
    // Null until openShop(), and replaced by each further call. It isn't cleared when the shop is
    // destroyed, so don't use it between the two.
    ShopManager* shop = nullptr;
    std::vector<SkinApplier*> appliers;   // one per category, in tab order
    std::vector<Renderer*> models;        // the part each applier dresses
    // Three blank but distinct textures; the tests tell them apart by pointer.
    std::vector<std::shared_ptr<Texture>> skins{std::make_shared<Texture>(), std::make_shared<Texture>(),
                                                std::make_shared<Texture>()};

    /// Builds the shop with three items per category (prices 0, 150, 800) and starts it.
    void openShop() {
        // All fields are wired before the frame at the end, since the start steps read them.
        GameObject* o = engine.createObject("Shop");
        shop = o->addComponent<ShopManager>();
        for (const Cat& c : kCats) {
            for (int i = 0; i < 3; ++i) {
                GameObject* item = engine.createObject(std::string("Item") + c.suffix + std::to_string(i), &o->transform());
                (shop->*c.buttons).push_back(item->addComponent<Button>());
                (shop->*c.costText).push_back(engine.createObject("Price", &item->transform())->addComponent<Text>());
                (shop->*c.marks).push_back(engine.createObject("Mark", &item->transform()));
            }
            // Ownership flags are not filled here: the shop sizes that array itself, and the tests
            // rely on it having an entry for each of the three items.
            shop->*c.cost = kPrices;
            shop->butColors.push_back(engine.createObject("Tab", &o->transform())->addComponent<Image>());
            shop->panels.push_back(engine.createObject("Panel", &o->transform()));
        }
        shop->momeyText = engine.createObject("Balance", &o->transform())->addComponent<Text>();
        auto clip = AudioClipCache::shared().get("gen:tone:440:0.5");
        auto* buy = engine.createObject("Buy", &o->transform())->addComponent<AudioSource>();
        auto* no = engine.createObject("NoMoney", &o->transform())->addComponent<AudioSource>();
        // One clip serves both sources, as the tests only ask which source is playing.
        buy->clip = no->clip = clip;
        shop->audBuy = buy;
        shop->audNoMoney = no;
        run(1.0 / 60.0);
    }
    void addAppliers() {
        // Elements of a braced list are evaluated left to right, so the calls push their models in
        // the same order as the appliers stand in the array.
        SkinApplier* a[] = {addApplier<SkinsChek>(), addApplier<SkinsChekG>(), addApplier<SkinsChekT>(),
                            addApplier<SkinsChekP>()};
        // This replaces the old appliers, while models only grows. A test that calls addAppliers()
        // again must clear models first, or worn(k) reads the old ones.
        appliers.assign(std::begin(a), std::end(a));
    }
    // Makes one applier of type A and a model with a single part for it. Nothing is dressed yet:
    // the caller runs a frame or calls SkinUpdate().
    template <class A>
    SkinApplier* addApplier() {
        GameObject* model = engine.createObject("Model");
        GameObject* part = engine.createObject("Part", &model->transform());
        auto* r = part->addComponent<MeshRenderer>();
        // Two materials, so a test can see whether an applier dresses every slot or just the
        // first.
        r->sharedMaterials = {Assets::load<MaterialAsset>("mat:#808080"), Assets::load<MaterialAsset>("mat:#404040")};
        models.push_back(r);
        auto* a = engine.createObject("Applier")->addComponent<A>();
        a->skins = skins;
        a->objKurbo = model;
        return a;
    }
    // Looks at the first material only. Null means that the model still has its own look.
    std::shared_ptr<Texture> worn(size_t k) { return models[k]->materials()[0]->mainTexture(); }
    bool playing(const Ref<AudioSource>& s) { return s->isPlaying(); }
    // Silences both sources, so a later playing() check speaks for the next press alone.
    void stopSounds() {
        shop->audBuy->stop();
        shop->audNoMoney->stop();
    }
};

TEST_F(ShopTest, FreshStoreShowsEveryItemGreyWithItsPriceAndItemZeroSelected) {
    openShop();
    EXPECT_EQ(shop->money, 0);
    EXPECT_EQ(shop->momeyText->text, "0");
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 0) << "the refresh stores the balance";
    for (const Cat& c : kCats) {
        SCOPED_TRACE(c.suffix);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE((shop->*c.owned)[static_cast<size_t>(i)]);
            EXPECT_EQ((shop->*c.buttons)[static_cast<size_t>(i)]->normalColor, kGrey);
            Text* price = (shop->*c.costText)[static_cast<size_t>(i)].get();
            EXPECT_TRUE(price->gameObject().activeSelf());
            EXPECT_EQ(price->text, std::to_string(kPrices[static_cast<size_t>(i)]));
            // Item 0 carries the mark without being owned: an absent selection reads as 0, and the
            // selection doesn't depend on ownership.
            EXPECT_EQ((shop->*c.marks)[static_cast<size_t>(i)]->activeSelf(), i == 0);
        }
        EXPECT_FALSE(prefs.hasKey(ownedKey(c, 0))) << "nothing but the balance is written before a save";
    }
}

TEST_F(ShopTest, BuyingInEachCategoryPaysMarksOwnedAndASecondPressSelects) {
    for (const Cat& c : kCats) {
        SCOPED_TRACE(c.suffix);
        // The previous category's purchase left 350 and its own keys behind; each category starts
        // again from 500 and nothing owned.
        prefs.deleteAll();
        prefs.setInt(prefkeys::kMoney, 500);
        openShop();

        c.buy(*shop, 1);
        // 500 less the price of 150.
        EXPECT_EQ(shop->money, 350);
        EXPECT_EQ(shop->momeyText->text, "350");
        EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 350);
        EXPECT_EQ(prefs.getInt(ownedKey(c, 1), -1), 1);
        EXPECT_EQ(prefs.getInt(ownedKey(c, 2), -1), 0) << "a save writes every index";
        EXPECT_EQ(prefs.getInt(prefkeys::indexed("skinBuyP", 2), -1), 0) << "and every category";
        EXPECT_EQ(prefs.getInt(c.selectedKey, -1), 0) << "buying does not select";
        // Ownership shows in two ways: the button turns from grey to white and the price label is
        // hidden.
        EXPECT_EQ((shop->*c.buttons)[1]->normalColor, kWhite);
        EXPECT_FALSE((shop->*c.costText)[1]->gameObject().activeSelf());
        EXPECT_TRUE(playing(shop->audBuy));
        EXPECT_FALSE(playing(shop->audNoMoney));
        stopSounds();

        c.buy(*shop, 1);  // owned: selects, no sound, no charge
        // The same call now takes the other path: with the item owned, buying turns into
        // selecting, and the balance stays at 350.
        EXPECT_EQ(shop->*c.curr, 1);
        EXPECT_EQ(prefs.getInt(c.selectedKey, -1), 1);
        EXPECT_EQ(shop->money, 350);
        EXPECT_TRUE((shop->*c.marks)[1]->activeSelf());
        EXPECT_FALSE((shop->*c.marks)[0]->activeSelf());
        EXPECT_FALSE(playing(shop->audBuy));
        c.buy(*shop, 1);  // already selected: the same again, still silent
        EXPECT_FALSE(playing(shop->audBuy));
        EXPECT_FALSE(playing(shop->audNoMoney));
        // Removes the old shop before the next openShop(), so one shop is in the scene at a time.
        destroyImmediate(&shop->gameObject());
    }
}

TEST_F(ShopTest, TooLittleMoneyChangesNothingButTheSound) {
    // One short of item 2's price of 800, the closest balance that must still be refused.
    prefs.setInt(prefkeys::kMoney, 799);
    openShop();
    // Taken after openShop(), because the first refresh itself writes the balance.
    const nlohmann::json before = prefs.toJson();
    for (const Cat& c : kCats) {
        c.buy(*shop, 2);
        EXPECT_FALSE((shop->*c.owned)[2]);
        EXPECT_EQ((shop->*c.buttons)[2]->normalColor, kGrey);
    }
    EXPECT_EQ(prefs.toJson(), before);
    EXPECT_EQ(shop->money, 799);
    EXPECT_TRUE(playing(shop->audNoMoney));
    EXPECT_FALSE(playing(shop->audBuy));

    // Sets only the shop's copy; the store still says 799. That the purchase succeeds shows which
    // of the two is checked.
    shop->money = 800;  // exactly the price: bought, nothing left
    shop->buySkin(2);
    EXPECT_EQ(shop->money, 0);
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 0);
    EXPECT_EQ(prefs.getInt("skinBuy2", -1), 1);
}

TEST_F(ShopTest, IndicesOutsideACategoryAreIgnored) {
    prefs.setInt(prefkeys::kMoney, 500);
    openShop();
    const nlohmann::json before = prefs.toJson();
    for (const Cat& c : kCats)
        for (int bad : {-1, 3, INT_MAX}) {
            c.buy(*shop, bad);
            c.select(*shop, bad);
            EXPECT_EQ(shop->*c.curr, 0);
        }
    EXPECT_EQ(prefs.toJson(), before);
    EXPECT_EQ(shop->money, 500);
    // A bad index is ignored, not refused: even the sound for too little money stays silent.
    EXPECT_FALSE(playing(shop->audNoMoney));
    EXPECT_FALSE(playing(shop->audBuy));

    shop->cost.resize(1);  // a price list shorter than the buttons: the missing prices are free
    shop->costText.resize(1);
    shop->selectGalka.resize(1);
    // Index 2 is still valid, since the buttons keep three entries, but there is no price, label
    // or mark to touch. The missing price counts as 0, so the 500 stays whole.
    shop->buySkin(2);
    EXPECT_EQ(shop->money, 500);
    EXPECT_TRUE(shop->buyCheker[2]);
    shop->skinSelect(2);
    EXPECT_EQ(prefs.getInt(prefkeys::kSkin, -1), 2);
}

TEST_F(ShopTest, SelectSkipsTheOwnershipTestAndThePreviewFollows) {
    openShop();
    addAppliers();
    // The appliers start here with nothing chosen, so all four models begin with skins[0].
    run(1.0 / 60.0);
    for (size_t k = 0; k < 4; ++k) {
        const Cat& c = kCats[k];
        c.select(*shop, 2);
        EXPECT_EQ(prefs.getInt(c.selectedKey, -1), 2);
        EXPECT_FALSE((shop->*c.owned)[2]);
        EXPECT_TRUE((shop->*c.marks)[2]->activeSelf());
        // No frame runs between the selection and this check: selecting has to reach the applier
        // within the call.
        EXPECT_EQ(worn(k), skins[2]);
        // Only later categories are compared, as the earlier ones already wear skins[2] from their
        // own turn.
        for (size_t j = k + 1; j < 4; ++j) EXPECT_EQ(worn(j), skins[0]) << "each applier reads its own key";
    }
}

TEST_F(ShopTest, BalanceNeverGoesNegativeOrWraps) {
    prefs.setInt(prefkeys::kMoney, -40);  // a damaged store
    openShop();
    // The stored -40 is raised to 0 on loading, so the next purchase, at 150, is refused and
    // leaves 0.
    EXPECT_EQ(shop->money, 0);
    shop->buySkin(1);
    EXPECT_EQ(shop->money, 0);
    // Subtracting -100 as it stands would add 100 to the balance. The charge is held at 0 instead,
    // and the item still becomes owned.
    shop->cost[1] = -100;  // a negative price is free, it pays nothing out
    shop->buySkin(1);
    EXPECT_EQ(shop->money, 0);
    EXPECT_TRUE(shop->buyCheker[1]);

    EXPECT_TRUE(RewardDeal::grantReward("money"));
    EXPECT_EQ(shop->money, 300);
    EXPECT_EQ(shop->momeyText->text, "300");
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 300);
    // Adding the reward of 300 would pass the largest int by 200, and signed overflow is undefined
    // in C++. The sum stops at INT_MAX.
    shop->money = INT_MAX - 100;
    EXPECT_TRUE(RewardDeal::grantReward("money"));
    EXPECT_EQ(shop->money, INT_MAX);
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), INT_MAX);

    destroyImmediate(&shop->gameObject());
    EXPECT_FALSE(RewardDeal::grantReward("money")) << "no shop in the scene: no reward";
}

TEST_F(ShopTest, TheShopOverwritesAdditionsMadeAfterItStarted) {
    prefs.setInt(prefkeys::kMoney, 100);
    openShop();
    // The store now holds 112 while the shop still has 100 in memory. The refresh below writes its
    // 100, and the 12 are lost.
    prefs.setInt(prefkeys::kMoney, prefs.getInt(prefkeys::kMoney) + 12);  // an additive writer (a dish)
    shop->skinConnectT();
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 100);

    shop->clearSave();
    // The wipe empties the store but leaves the shop's own balance alone, which is why the 100 can
    // come back.
    EXPECT_EQ(keyCount(), 0u);
    EXPECT_EQ(shop->momeyText->text, "100") << "the wipe refreshes nothing";
    shop->skinConnect();
    EXPECT_EQ(prefs.getInt(prefkeys::kMoney, -1), 100) << "the next refresh writes the cached balance back";
}

TEST_F(ShopTest, TabsShowOnePanelAndPaintItsTabGreen) {
    openShop();
    // Entry k is expected to show panel k, so chekColor1 goes with index 0 and chekColor4 with
    // index 3.
    void (*tabs[])(ShopManager&) = {[](ShopManager& m) { m.chekColor1(); }, [](ShopManager& m) { m.chekColor2(); },
                                    [](ShopManager& m) { m.chekColor3(); }, [](ShopManager& m) { m.chekColor4(); }};
    for (size_t k = 0; k < 4; ++k) {
        tabs[k](*shop);
        // All four panels and tabs are checked after each call, so one left open from the previous
        // step is caught.
        for (size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(shop->panels[j]->activeSelf(), j == k);
            EXPECT_EQ(shop->butColors[j]->color, j == k ? kTabGreen : kTabGrey);
        }
    }
}

TEST_F(ShopTest, AppliersPutTheStoredSkinOnEveryPartAndIgnoreIndicesWithoutOne) {
    struct Case {
        int stored;  // -2: absent
        int wears;   // index into skins, -1: the model's own look
    };
    // An absent key wears skin 0, while 3 and -1 lie just outside the three skins and leave the
    // model as it was.
    for (const Case& c : {Case{-2, 0}, Case{2, 2}, Case{1, 1}, Case{3, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.stored);
        prefs.deleteAll();
        // Keeps index k pointing at the models made in this pass.
        models.clear();
        if (c.stored != -2)
            for (const Cat& cat : kCats) prefs.setInt(cat.selectedKey, c.stored);
        addAppliers();
        run(1.0 / 60.0);
        for (size_t k = 0; k < 4; ++k) {
            // Goes over both materials of the part, not just the first one that worn() reads.
            for (auto& m : models[k]->materials()) {
                if (c.wears < 0)
                    EXPECT_EQ(m->mainTexture(), nullptr) << "the model keeps its own look";
                else
                    EXPECT_EQ(m->mainTexture(), skins[static_cast<size_t>(c.wears)]);
            }
        }
    }
    appliers[0]->objKurbo.reset();  // no model: nothing to dress
    // Passes simply by returning: without a model there is nothing to compare.
    appliers[0]->SkinUpdate();
    appliers[1]->skins[1].reset();  // an index whose texture is missing keeps what is worn
    prefs.setInt(prefkeys::kSkinG, 1);
    appliers[1]->SkinUpdate();
    // The last case stored -1 and left this model bare, so null means that the update changed
    // nothing. Index 1 is within range here; it is the texture that is missing.
    EXPECT_EQ(worn(1), nullptr);
}

}  // namespace
}  // namespace hn::test
