// Guns, recoil and projectiles on a small range: the fire gate, the cadence, volleys, the recoil pair, the
// start lock, guns put away mid cool-down, arming and single explosions, the self-flying projectile.

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/guns.h"
#include "game/combat/projectiles.h"
#include "game/combat/weapon_manager.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class GunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/tests/game/combat/data/guns.json", 6, &reports));
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        gun = find<Shooting>("Gun");
        arenaGun = find<ShootScriptMod>("ArenaGun", true);
        kick = find<Otdacha>("Recoil");
        ASSERT_TRUE(gun && arenaGun && kick);
    }
    template <class T>
    T* find(const char* name, bool inactive = false) {
        T* found = nullptr;
        engine.forEachObject([&](GameObject& o) {
            if (o.name() == name && !found) found = o.getComponent<T>();
        }, inactive);
        return found;
    }
    int live(const char* name) {
        int n = 0;
        engine.forEachObject([&](GameObject& o) { n += o.name() == name && !o.destroyPending(); }, true);
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) run(kFrame);
    }
    float pitch() {
        float x = kick->transform().localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    Shooting* gun = nullptr;
    ShootScriptMod* arenaGun = nullptr;
    Otdacha* kick = nullptr;
};

TEST_F(GunTest, FiresOnlyWhenAllowedHeldAndReady) {
    frames(70);  // past the first-second lock
    struct Case {
        bool pistol, press, ready;
        int shots;
    };
    for (Case c : {Case{true, true, true, 1}, Case{false, true, true, 0}, Case{true, false, true, 0},
                   Case{true, true, false, 0}, Case{false, false, false, 0}}) {
        int before = live("Pie");
        gun->pistol = c.pistol;
        gun->pressShootButton = c.press;
        gun->shoot = c.ready;
        gun->scorostrlenost = 10;  // one shot at most in this window
        frames(3);
        EXPECT_EQ(live("Pie") - before, c.shots) << c.pistol << c.press << c.ready;
        gun->pressShootButton = false;
        gun->stopAllRoutines();
    }
}

TEST_F(GunTest, HeldControlFiresOnceEveryCoolDownAndCarriesTheDamage) {
    frames(70);
    gun->pressShootButton = true;
    std::vector<int64_t> shotFrames;
    int last = live("Pie");
    for (int i = 0; i < 120; ++i) {
        run(kFrame);
        if (int n = live("Pie"); n != last) {
            EXPECT_EQ(n - last, 1);
            shotFrames.push_back(Time::frameCount());
            last = n;
        }
    }
    ASSERT_GE(shotFrames.size(), 5u);
    // 0.3f is a hair above 0.3, so 18 frames fall short and the cool-down ends in frame 19; it resumes after
    // the frame step, so the next shot comes one frame later.
    for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 20);
    GameObject* pie = nullptr;
    engine.forEachObject([&](GameObject& o) { if (o.name() == "Pie") pie = &o; }, false);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->getComponent<Bullet>()->damage, 7);
    EXPECT_TRUE(pie->compareTag("Bullet"));
    // A new rate counts from the next shot on; the running cool-down keeps its length.
    gun->scorostrlenost = 0.1f;
    int64_t changed = Time::frameCount();
    while (live("Pie") == last) run(kFrame);
    EXPECT_LE(Time::frameCount() - changed, 20);
    last = live("Pie");
    int64_t shotAt = Time::frameCount();
    while (live("Pie") == last) run(kFrame);
    EXPECT_EQ(Time::frameCount() - shotAt, 8);
}

TEST_F(GunTest, NewGunIsLockedForItsFirstSecond) {
    gun->pressShootButton = true;
    frames(55);
    EXPECT_EQ(live("Pie"), 0);
    frames(10);
    EXPECT_EQ(live("Pie"), 1);
}

TEST_F(GunTest, VolleyThrowsSixFromOnePointForOneRound) {
    WeaponManager* m = WeaponManager::instance.get();
    ASSERT_NE(m, nullptr);
    frames(2);
    Random::queueInts({25});
    m->changeWeapon(0);
    EXPECT_EQ(m->ammo, 25);
    // The gun's start lock was cut short when the manager put it away at the start: it is ready at once.
    arenaGun->pressShootButton = true;
    frames(1);
    EXPECT_EQ(m->ammo, 24);
    EXPECT_EQ(live("Rocket"), 6);
    arenaGun->pressShootButton = false;
}

TEST_F(GunTest, RecoilKicksUpAndComesBackWithTheLatestAngle) {
    frames(1);
    float rest = pitch();
    kick->otdacha(4, 0);
    EXPECT_NEAR(pitch(), rest - 4, 1e-3f);
    frames(7);
    EXPECT_NEAR(pitch(), rest, 1e-3f);
    kick->otdacha(3, 0);
    frames(2);
    kick->otdacha(5, 0);  // both returns use 5: -3 -5 +5 +5
    frames(10);
    EXPECT_NEAR(pitch(), 2, 1e-3f);
}

TEST_F(GunTest, PutAwayMidCoolDownIsReadyWhenTakenOutAndItsKickIsUndone) {
    frames(70);
    gun->pressShootButton = true;
    frames(1);
    EXPECT_EQ(live("Pie"), 1);
    EXPECT_FALSE(gun->shoot);
    gun->gameObject().setActive(false);
    kick->gameObject().setActive(false);  // a pending kick is returned as the recoil object goes
    EXPECT_NEAR(pitch(), 0, 1e-3f);
    EXPECT_EQ(kick->kicksPending(), 0);
    frames(30);
    kick->gameObject().setActive(true);
    gun->gameObject().setActive(true);
    EXPECT_TRUE(gun->shoot);
    frames(1);
    EXPECT_EQ(live("Pie"), 2);
    frames(10);
    EXPECT_NEAR(pitch(), 0, 1e-3f);
}

TEST_F(GunTest, RocketArmsAfterATenthAndExplodesOnce) {
    WeaponManager* m = WeaponManager::instance.get();
    frames(2);
    m->changeWeapon(0);
    arenaGun->drob = false;
    arenaGun->pressShootButton = true;
    frames(1);
    arenaGun->pressShootButton = false;
    GameObject* rocket = nullptr;
    engine.forEachObject([&](GameObject& o) { if (o.name() == "Rocket") rocket = &o; }, false);
    ASSERT_NE(rocket, nullptr);
    Ref<GameObject> r(rocket);
    auto* br = rocket->getComponent<BulletRocket>();
    br->vzruv1();  // not armed yet: nothing
    frames(1);
    EXPECT_TRUE(r);
    EXPECT_EQ(live("Splash"), 0);
    frames(6);
    EXPECT_TRUE(br->ok);
    br->vzruv1();
    br->vzruv1();
    explodeProjectile(rocket);
    frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(live("Splash"), 1);
}

TEST_F(GunTest, UnarmedRocketBouncesOffAWallAndExplodesAtTheNextHit) {
    // Close to a wall: the first contact comes inside the tenth, the next one after it.
    GameObject* muzzle = nullptr;
    engine.forEachObject([&](GameObject& o) { if (o.name() == "Muzzle") muzzle = &o; }, false);
    muzzle->transform().setPosition({0, 1, 59});
    WeaponManager* m = WeaponManager::instance.get();
    frames(2);
    m->changeWeapon(0);
    arenaGun->drob = false;
    arenaGun->SpeedAim = 1000;
    arenaGun->pressShootButton = true;
    frames(1);
    arenaGun->pressShootButton = false;
    GameObject* rocket = nullptr;
    engine.forEachObject([&](GameObject& o) { if (o.name() == "Rocket") rocket = &o; }, false);
    ASSERT_NE(rocket, nullptr);
    Ref<GameObject> r(rocket);
    frames(10);
    EXPECT_TRUE(r);  // hit the wall unarmed and flew back
    EXPECT_EQ(live("Splash"), 0);
    // Back towards the wall once armed.
    rocket->getComponent<Rigidbody>()->setVelocity({0, 0, 30});
    frames(10);
    EXPECT_FALSE(r);
    EXPECT_EQ(live("Splash"), 1);
}

TEST_F(GunTest, SelfFlyingProjectileClosesInAndLandsOnThePlayer) {
    GameObject* fly = engine.createObject("Fly");
    fly->transform().setPosition({0, 0, 9.75f});
    auto* f = fly->addComponent<BulletAIFly>();
    f->speed = 0.1f;
    run(0.02);
    run(0.02);
    float z = fly->transform().position().z;
    EXPECT_GT(z, 9.75f);
    Time::setTimeScale(0);
    frames(5);
    EXPECT_EQ(fly->transform().position().z, z);
    Time::setTimeScale(1);
    frames(10);
    EXPECT_EQ(fly->transform().position().z, 10);
}

}  // namespace
}  // namespace hn::test
