// The winter hunt: the hunger bars and their deaths, the feeding volumes, the gift spawner and counter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/hp_druzhok.h"
#include "game/winter/gifts.h"
#include "game/winter/hunger.h"
#include "game/winter/snow_fall.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_module.h"
#include "engine/scene/assets.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

class WinterTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        golod = make("Hunger")->addComponent<golodManager>();
        golod->kurbobar = bar("Kurbo", 1);
        golod->genabar = bar("Zoze", 1);
        golod->uchbar = bar("Teacher", 1);
        golod->petrbar = bar("Dizevever", 1);
    }
    /// The health hub with one death object per kind (Kurbo's is the death screen).
    void buildHub() {
        GameObject* body = make("Player1");
        hub = body->addComponent<HPDruzhok>();
        kurboScreen = hidden("KurboScreen");
        zozeDeath = hidden("ZozeDeath");
        uchDeath = hidden("UchDeath");
        zuvaDeath = hidden("ZuvaDeath");
        hub->canvDeath = kurboScreen;
        hub->zozeDeath = zozeDeath;
        hub->uchDeathPref = uchDeath;
        hub->pertDeathPref = zuvaDeath;
        hub->controller = make("Controller");
    }
    std::vector<GameObject*> deaths() const { return {kurboScreen, zozeDeath, uchDeath, zuvaDeath}; }
    int shownDeaths() const {
        int n = 0;
        for (GameObject* d : deaths()) n += d->activeSelf();
        return n;
    }
    Collider* pie(const std::string& tag = "pirog") {
        GameObject* o = make("Pie");
        o->setTag(tag);
        return o->addComponent<SphereCollider>();
    }

    golodManager* golod = nullptr;
    HPDruzhok* hub = nullptr;
    GameObject *kurboScreen = nullptr, *zozeDeath = nullptr, *uchDeath = nullptr, *zuvaDeath = nullptr;
};

TEST_F(WinterTest, AnEmptyBarKillsOnceOnTheTickItFirstReadsZero) {
    buildHub();
    golod->x = 0.01f;
    engine.frame(0);
    // 100 ticks take a full bar to (nearly) 0; the clamp makes tick 101, at 20.2 s, read exactly 0.
    run(20.15);
    EXPECT_GT(golod->kurbobar.get()->fillAmount(), 0.0f);
    EXPECT_FALSE(kurboScreen->activeSelf());
    run(0.1);
    EXPECT_EQ(golod->kurbobar.get()->fillAmount(), 0.0f);
    EXPECT_TRUE(kurboScreen->activeSelf());
    EXPECT_TRUE(golod->dead);
    // All four bars emptied on that tick (they drain alike): Kurbo's came first, and nothing dies again.
    kurboScreen->setActive(false);
    run(2);
    EXPECT_EQ(shownDeaths(), 0);
    EXPECT_EQ(golod->uchbar.get()->fillAmount(), 0.0f);
}

TEST_F(WinterTest, TwoBarsEmptyOnOneTickKillThroughTheFirstInOrder) {
    buildHub();
    golod->x = 0.1f;
    golod->kurbobar.get()->setFillAmount(0.5f);
    golod->uchbar.get()->setFillAmount(0.05f);
    golod->petrbar.get()->setFillAmount(0.05f);
    engine.frame(0);
    run(0.25);
    EXPECT_TRUE(uchDeath->activeSelf());
    EXPECT_FALSE(zuvaDeath->activeSelf());
    EXPECT_FALSE(kurboScreen->activeSelf());
}

TEST_F(WinterTest, DeathIndicesChooseTheirEntryAndOthersDoNothing) {
    struct Case {
        int index;
        int shown;  // index into deaths(), -1 for none
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{-1, -1}, Case{4, -1}, Case{99, -1}}) {
        buildHub();
        golod->death(c.index);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(deaths()[static_cast<size_t>(i)]->activeSelf(), i == c.shown) << c.index;
        engine.frame(0);
    }
    // Without a health hub a death does nothing.
    HPDruzhok::instance = nullptr;
    golod->death(0);
}

TEST_F(WinterTest, PiesFeedTheFlaggedBarsOncePerPieUpToFull) {
    golod->kurbobar.get()->setFillAmount(0.98f);
    golod->genabar.get()->setFillAmount(0.5f);
    golod->uchbar.get()->setFillAmount(0.5f);
    auto* volume = make("KurboVolume")->addComponent<kormTriggerW>();
    volume->kurbo = true;
    volume->zoze = true;
    volume->aud = sound(&volume->gameObject(), kEat);
    Collider* a = pie();
    Collider* b = pie();
    volume->onTriggerEnter(*a);
    volume->onTriggerEnter(*b);
    EXPECT_EQ(golod->kurbobar.get()->fillAmount(), 1.0f);  // 0.98 + 0.1, kept at 1
    EXPECT_NEAR(golod->genabar.get()->fillAmount(), 0.6f, 1e-6);
    EXPECT_EQ(golod->uchbar.get()->fillAmount(), 0.5f);
    EXPECT_EQ(plays(kEat), 2);
    // The same pie again (a bounce back through) and anything that is no pie feed nothing.
    volume->onTriggerEnter(*b);
    volume->onTriggerEnter(*pie("Player1"));
    EXPECT_NEAR(golod->genabar.get()->fillAmount(), 0.6f, 1e-6);
    EXPECT_EQ(plays(kEat), 2);
}

TEST_F(WinterTest, SpawnerScattersTwelveGiftsAlongXAndRemovesTheDrawnPoints) {
    auto up = std::make_unique<GameObject>("GiftTemplate");
    GameObject* gift = up.get();
    engine.adoptTemplate(std::move(up));
    gift->setTag("gift");
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = make("Point" + std::to_string(i));
        p->setTag("waypStreet");
        p->transform().setPosition({0, 0, 10.0f * i});
        points.push_back(p);
    }
    auto* spawner = make("Spawner")->addComponent<SpawnerGift>();
    spawner->key = gift;
    // Point, shift pairs: point 0 twice (two gifts on one line), point 2 never... then point 1.
    Random::queueInts({0, -10, 0, 9, 1, 0, 1, 3, 0, 5, 1, -1, 0, 2, 1, 2, 0, -3, 1, 4, 0, 6, 1, 7});
    engine.frame(0);
    run(0.1);
    EXPECT_TRUE(engine.findGameObjectsWithTag("gift").empty());
    run(0.2);
    auto gifts = engine.findGameObjectsWithTag("gift");
    ASSERT_EQ(gifts.size(), 12u);
    EXPECT_EQ(gifts[0]->transform().position(), Vec3(-10, 0, 0));
    EXPECT_EQ(gifts[1]->transform().position(), Vec3(9, 0, 0));
    EXPECT_EQ(gifts[2]->transform().position(), Vec3(0, 0, 10));
    EXPECT_EQ(engine.findGameObjectsWithTag("waypStreet").size(), 1u);  // only point 2 is left
}

TEST_F(WinterTest, SpawnerWithoutPointsPlacesNothing) {
    auto up = std::make_unique<GameObject>("GiftTemplate");
    GameObject* gift = up.get();
    engine.adoptTemplate(std::move(up));
    gift->setTag("gift");
    make("Spawner")->addComponent<SpawnerGift>()->key = gift;
    engine.frame(0);
    run(0.5);
    EXPECT_TRUE(engine.findGameObjectsWithTag("gift").empty());
}

TEST_F(WinterTest, GiftsCountOncePerGiftToTheTarget) {
    for (int targ : {12, 10}) {
        auto* counter = make("Counter")->addComponent<schetGift>();
        counter->targ = targ;
        counter->txtCount = label("Count");
        counter->txtTarg = label("Targ");
        counter->finishGame = hidden("Finish");
        engine.frame(0);
        EXPECT_EQ(counter->txtTarg.get()->text, std::to_string(targ));
        GameObject* player = make("Player");
        player->setTag("Player1");
        Collider* body = player->addComponent<SphereCollider>();
        for (int i = 1; i <= 12; ++i) {
            auto* g = make("Gift")->addComponent<giftTrigger>();
            g->onTriggerEnter(*body);
            g->onTriggerEnter(*body);  // a second contact before it is gone
            EXPECT_EQ(counter->count, i);
            EXPECT_EQ(counter->finishGame.get()->activeSelf(), i >= targ) << targ << " " << i;
            engine.frame(0);
        }
        EXPECT_EQ(counter->txtCount.get()->text, "12");
        EXPECT_TRUE(engine.find("Gift") == nullptr);
        // Only the player collects.
        GameObject* other = make("Stone");
        auto* g = make("Gift")->addComponent<giftTrigger>();
        g->onTriggerEnter(*other->addComponent<SphereCollider>());
        EXPECT_EQ(counter->count, 12);
        engine.destroyImmediate(&counter->gameObject());
        engine.destroyImmediate(&g->gameObject());
    }
}

}  // namespace
}  // namespace hn::test

namespace hn::test {
namespace {

// The shipped winter map: the twelve gifts land on its streets, and left alone the first bar to empty
// (Kurbo's, the emptiest at the start) kills once through its own death entry.
TEST_F(WinterTest, ShippedMapScattersTwelveGiftsAndKillsOnceWhenLeftAlone) {
    loadScene(7);
    run(0.5);
    auto gifts = engine.findObjectsOfType<giftTrigger>();
    ASSERT_EQ(gifts.size(), 12u);
    for (giftTrigger* g : gifts) {
        Vec3 p = g->transform().position();
        EXPECT_TRUE(p.z == -25 || p.z == 5 || p.z == 35) << p.z;
        EXPECT_LE(std::abs(p.x), 50.0f);
    }
    golodManager* hunger = golodManager::instance.get();
    HPDruzhok* player = HPDruzhok::instance.get();
    ASSERT_TRUE(hunger && player && player->kurboDeathPref.size() == 1);
    Ref<GameObject> kurbo = player->kurboDeathPref[0], screen = player->canvDeath;
    std::vector<Ref<GameObject>> others = {player->zozeDeath, player->uchDeathPref, player->pertDeathPref};
    run(159.5);
    EXPECT_FALSE(hunger->dead);
    EXPECT_FALSE(kurbo->activeSelf());
    run(0.4);
    EXPECT_TRUE(hunger->dead);
    EXPECT_TRUE(kurbo->activeSelf());
    EXPECT_TRUE(screen->activeSelf());
    for (auto& o : others) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_FALSE(HPDruzhok::instance);  // the player is gone
    // Later ticks drain on and kill no more.
    kurbo->setActive(false);
    run(5);
    EXPECT_FALSE(kurbo->activeSelf());
}

// The snow follows the camera in its box wherever it goes, and all of it is one instanced call.
TEST_F(WinterTest, SnowStaysRoundTheCameraAsOneInstancedCall) {
    GameObject* eye = make("Eye");
    eye->setTag("MainCamera");
    Camera* cam = eye->addComponent<Camera>();
    auto* snow = make("Snow")->addComponent<SnowFall>();
    snow->radius = 5;
    snow->height = 4;
    snow->fallSpeed = 2;
    snow->wind = {3, 0, 0};
    snow->count = 5000;  // more than one call draws: clamped
    snow->mesh = Assets::load<Mesh>("prim:cube");
    engine.frame(1.0 / 60);
    eye->transform().setPosition({40, 0, -30});
    engine.runFor(2);
    ASSERT_EQ(snow->flakes().size(), 1023u);
    for (Vec3 f : snow->flakes()) {
        EXPECT_LE(std::abs(f.x - 40), 5.0f);
        EXPECT_LE(std::abs(f.z + 30), 5.0f);
        EXPECT_GE(f.y, -2.0f);
        EXPECT_LE(f.y, 2.0f);
    }
    engine.module<RenderModule>().frame();
    const CameraDrawRecord* record = engine.module<RenderModule>().drawRecord(*cam);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instancedCalls, 1);
}

}  // namespace
}  // namespace hn::test
