// The arena's parts: pickups and ammunition, kills and money, the spawner's cap and refresh, the enemies'
// hit points and bites, the timed bonuses, the record, the interstitials and the voices.

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/arena_ai.h"
#include "game/combat/arena_hud.h"
#include "game/combat/guns.h"
#include "game/combat/projectiles.h"
#include "game/combat/spawner.h"
#include "game/combat/voices.h"
#include "game/combat/weapon_manager.h"
#include "game/menu/init_deal.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

// Checks the arena scripts on two kinds of scene. Tests on CombatTest wire up the few objects they
// need, often through armoury() or hud(), while those on ArenaTest load a small arena from a file.
// Scripts find each other through static instances, so a test looks them up after the scene
// exists. Random draws are fixed by queued numbers where a result depends on them, and run()
// advances the game time that timers and delayed removals wait for.
class CombatTest : public GameTest {
protected:
    GameObject* make(const std::string& name) { return engine.createObject(name); }
    // Counts objects by name and leaves out those already marked for destruction, so the result
    // does not depend on when the engine removes them.
    int live(const std::string& name) {
        int n = 0;
        engine.forEachObject([&](GameObject& o) { n += o.name() == name && !o.destroyPending(); }, false);
        return n;
    }
    int tagged(const char* tag) { return static_cast<int>(engine.findGameObjectsWithTag(tag).size()); }
    std::shared_ptr<AudioClip> clip(const std::string& recipe) {
        // The scripts' clip fields take a pointer to a non-const clip, hence the cast. The result
        // shares ownership with the loaded asset.
        return std::const_pointer_cast<AudioClip>(Assets::load<AudioClip>(recipe));
    }
};

// ----------------------------------------------------------------------------------- weapon manager

struct Armoury {
    // These pointers are borrowed: the engine owns the objects, so they are valid until those are
    // destroyed.
    WeaponManager* m;
    std::vector<ShootScriptMod*> guns;
    GameObject* fire;
    Text* ammo;
};

// Wires a weapon manager with the given number of guns, a fire button and an ammunition label. Run
// a frame afterwards so that the scripts start; the manager then hides the fire button, as nobody
// is armed yet.
Armoury armoury(Engine& e, int count) {
    Armoury a;
    GameObject* root = e.createObject("Weapons");
    a.m = root->addComponent<WeaponManager>();
    a.fire = e.createObject("FireButton");
    a.m->hitButton = a.fire;
    GameObject* label = e.createObject("Ammo");
    a.ammo = label->addComponent<Text>();
    a.m->txt_ammo = a.ammo;
    for (int i = 0; i < count; ++i) {
        GameObject* g = e.createObject("Gun" + std::to_string(i));
        a.guns.push_back(g->addComponent<ShootScriptMod>());
        // The two lists are parallel: an index given to changeWeapon picks the object from one and
        // its shooting script from the other.
        a.m->weapons.emplace_back(g);
        a.m->shtscripts.emplace_back(a.guns.back());
    }
    return a;
}

TEST_F(CombatTest, PickupsDrawAmmunitionWithinEachGunsRange) {
    Armoury a = armoury(engine, 5);
    run(0.02);
    struct Case {
        int index, low, high;  // high is the last value drawn
    };
    for (Case c : {Case{0, 20, 79}, Case{1, 20, 49}, Case{2, 30, 299}, Case{3, 20, 59}, Case{4, 0, 0}}) {
        // The extreme queued numbers are brought into the range asked for, so they give its two
        // ends: for gun 0, INT_MIN draws 20 and INT_MAX draws 79.
        Random::queueInts({INT_MIN});
        a.m->changeWeapon(c.index);
        EXPECT_EQ(a.m->ammo, c.low) << c.index;
        Random::queueInts({INT_MAX});
        a.m->changeWeapon(c.index);
        EXPECT_EQ(a.m->ammo, c.high) << c.index;
        EXPECT_EQ(a.ammo->text, std::to_string(c.high));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(a.guns[static_cast<size_t>(i)]->gameObject().activeSelf(), i == c.index) << c.index;
        EXPECT_TRUE(a.guns[static_cast<size_t>(c.index)]->shoot);
    }
    // A pickup naming no gun leaves the gun in hand and its rounds alone.
    a.m->changeWeapon(1);
    int rounds = a.m->ammo;
    // One below the first index, one past the last of the five guns, and one far outside.
    for (int bad : {-1, 5, 99}) {
        a.m->changeWeapon(bad);
        EXPECT_EQ(a.m->ammo, rounds);
        EXPECT_TRUE(a.guns[1]->gameObject().activeSelf());
        EXPECT_TRUE(a.fire->activeSelf());
    }
}

TEST_F(CombatTest, LastRoundPutsTheGunAwayAndAGunOffTheTableNeverRunsOut) {
    Armoury a = armoury(engine, 5);
    run(0.02);
    EXPECT_FALSE(a.fire->activeSelf());  // unarmed at start
    Random::queueInts({INT_MIN});
    a.m->changeWeapon(0);
    // The lowest draw gives 20 rounds, so 19 shots leave one and the gun stays out; the next shot
    // reaches 0 and puts it away.
    for (int i = 0; i < 19; ++i) a.m->shoot();
    EXPECT_EQ(a.m->ammo, 1);
    EXPECT_TRUE(a.fire->activeSelf());
    a.m->shoot();
    EXPECT_EQ(a.m->ammo, 0);
    EXPECT_FALSE(a.fire->activeSelf());
    EXPECT_FALSE(a.guns[0]->gameObject().activeSelf());
    a.m->changeWeapon(4);  // no ammunition row: 0 shown, then -1, and it stays in hand
    a.m->shoot();
    // Reaching 0 by a shot is what puts a gun away. This one starts at 0 and goes straight to -1,
    // so it never meets that condition.
    EXPECT_EQ(a.m->ammo, -1);
    EXPECT_TRUE(a.guns[4]->gameObject().activeSelf());
}

TEST_F(CombatTest, EachKillStoresTwoAtOnceSaturating) {
    Armoury a = armoury(engine, 1);
    run(0.02);
    prefs.setInt("money", 5);
    a.m->kill();
    EXPECT_EQ(prefs.getInt("money", 0), 7);
    a.m->kill();
    EXPECT_EQ(prefs.getInt("money", 0), 9);
    EXPECT_EQ(a.m->killCount, 2);
    // The manager's own total counts what was earned since it was made, 2 + 2, apart from the
    // stored balance of 9.
    EXPECT_EQ(a.m->money, 4);
    // One below the limit, so adding 2 would overflow an int; the stored balance has to stop at
    // INT_MAX.
    prefs.setInt("money", INT_MAX - 1);
    a.m->kill();
    EXPECT_EQ(prefs.getInt("money", 0), INT_MAX);
    // A missing balance counts as 0, so the next kill stores 2.
    prefs.deleteKey("money");
    a.m->kill();
    EXPECT_EQ(prefs.getInt("money", 0), 2);
}

// ------------------------------------------------------------------------------- spawner and enemies

class ArenaTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<SceneReport> reports;
        ASSERT_TRUE(engine.loadSceneFileNow(HN_SOURCE_DIR "/tests/game/combat/data/arena.json", 6, &reports));
        // Anything the loader reports about the scene file fails the test, even when the scene did
        // load.
        for (auto& r : reports) ADD_FAILURE() << r.toString();
        // The instance exists once the scene is loaded, so it cannot be fetched earlier.
        spawner = SpawnerKurbos::instance.get();
        ASSERT_NE(spawner, nullptr);
    }
    // Searches afresh on each call, since enemies come and go. Bodies that have not been removed
    // yet are included.
    std::vector<newAI*> mobs() { return engine.findObjectsOfType<newAI>(); }
    SpawnerKurbos* spawner = nullptr;
};

TEST_F(ArenaTest, CapZeroMakesOneEnemyAndTheCapGrowsEverySevenSeconds) {
    run(6.5);
    // The check lets an enemy in while the count is not above the cap, so a cap of 0 still gives
    // one.
    EXPECT_EQ(mobs().size(), 1u);
    EXPECT_EQ(spawner->x, 1);
    EXPECT_EQ(spawner->maxCount, 0);
    run(1.6);  // the cap is 1 at 7 s; the next check makes the second one
    EXPECT_EQ(spawner->maxCount, 1);
    EXPECT_EQ(mobs().size(), 2u);
    // A death lowers the count at once: the next check replaces it while the body still lies there.
    mobs()[0]->deathMob(nullptr);
    EXPECT_EQ(spawner->x, 1);
    run(1.05);
    EXPECT_EQ(spawner->x, 2);
    // Two living enemies and the body, which stays for 5 s after the death.
    EXPECT_EQ(mobs().size(), 3u);
    run(5);
    // The highest count is one above the cap, because a check that finds the two equal still adds
    // an enemy.
    EXPECT_LE(spawner->x, spawner->maxCount + 1);
}

TEST_F(ArenaTest, EnemiesWalkToThePlayer) {
    run(1);
    ASSERT_EQ(mobs().size(), 1u);
    GameObject& mob = mobs()[0]->gameObject();
    Vec3 player = engine.findWithTag("Player1")->transform().position();
    float before = (mob.transform().position() - player).length();
    run(4);
    // At least 8 units nearer after 4 s, so the enemy must really walk and not just turn or drift.
    EXPECT_LT((mob.transform().position() - player).length(), before - 8);
}

TEST_F(ArenaTest, RefreshEveryMinuteLeavesTwoBonusesAndEightWeapons) {
    run(0.05);
    EXPECT_EQ(tagged("bonus"), 2);
    EXPECT_EQ(tagged("pushka"), 8);
    for (GameObject* g : engine.findGameObjectsWithTag("pushka")) {
        float dx = g->transform().position().x;
        EXPECT_TRUE(dx >= -15 && dx <= 14 && dx == std::floor(dx)) << dx;
    }
    // At about 30 s seven weapons are left; the refresh at 60 s clears the old set and lays out
    // eight again.
    engine.destroy(engine.findGameObjectsWithTag("pushka")[0]);  // one taken
    run(30);
    EXPECT_EQ(tagged("pushka"), 7);  // nothing replaced early
    run(30.1);
    EXPECT_EQ(tagged("bonus"), 2);
    EXPECT_EQ(tagged("pushka"), 8);
    // The offset's ends: -15 and 14, never 15.
    Random::queueInts({0, 0, INT_MIN, 0, 0, INT_MAX});
    // With no weapons to place, the queued numbers all go to the bonuses.
    spawner->pushki.clear();
    spawner->spawnBonus();
    run(0.02);
    std::vector<float> xs;
    // The bonus points of this scene lie at x = -12, so adding 12 leaves the bare offset.
    for (GameObject* g : engine.findGameObjectsWithTag("bonus")) xs.push_back(g->transform().position().x + 12);
    ASSERT_EQ(xs.size(), 2u);
    // Sorted because the order in which the search returns the two bonuses is not part of what is
    // tested.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs[0], -15);
    EXPECT_EQ(xs[1], 14);
}

TEST_F(ArenaTest, EmptyListsMakeNothingAndLeaveTheCountAlone) {
    // Emptied before the first frame, so the start of the spawner already meets the empty lists.
    spawner->mobPrefab.clear();
    spawner->bonysy.clear();
    run(3);
    EXPECT_EQ(spawner->x, 0);
    EXPECT_EQ(tagged("bonus"), 0);
    EXPECT_EQ(tagged("pushka"), 8);
    spawner->ponts.clear();
    spawner->pointsWeap.clear();
    spawner->spawnBonus();
    run(0.1);
    // A refresh removes the old weapons even when there is no point to put new ones on.
    EXPECT_EQ(tagged("pushka"), 0);
}

/// A projectile object tagged "Bullet" with a collider and the given damage.
Collider* projectile(Engine& e, float damage, bool rocket = false) {
    GameObject* p = e.createObject("Shot");
    p->setTag("Bullet");
    // The collider is what gets returned, because the enemies' onTriggerEnter takes the collider
    // that touched them.
    auto* c = p->addComponent<SphereCollider>();
    p->addComponent<Bullet>()->damage = damage;
    if (rocket) p->addComponent<BulletRocket>()->ok = true;
    return c;
}

TEST_F(ArenaTest, HitPointsDecideBetweenTheHitReactionAndDeath) {
    run(1.05);
    ASSERT_EQ(mobs().size(), 1u);
    WeaponManager* m = WeaponManager::instance.get();
    struct Case {
        float hp, damage;
        bool dies;
    };
    // An enemy dies when nothing is left: 10 - 10 = 0 kills and 1 - 25 kills, while 10 - 9.99
    // leaves 0.01 and a hit of 0 on 0.5 changes nothing.
    for (Case c : {Case{10, 10, true}, Case{10, 9.99f, false}, Case{0.5f, 0, false}, Case{1, 25, true}}) {
        newAI* mob = mobs()[0];
        // No time passes between the cases, so the same enemy is still there, and clearing its
        // death flag lets it be hit again.
        mob->death = false;
        mob->hp = c.hp;
        // Taken before the hit, because both totals carry on from case to case and the checks
        // compare the change.
        int kills = m->killCount, x = spawner->x;
        mob->onTriggerEnter(*projectile(engine, c.damage));
        EXPECT_EQ(mob->death, c.dies) << c.hp << " " << c.damage;
        EXPECT_EQ(m->killCount - kills, c.dies ? 1 : 0);
        EXPECT_EQ(x - spawner->x, c.dies ? 1 : 0);
    }
    // Dead: projectiles are ignored and not exploded.
    newAI* mob = mobs()[0];
    mob->death = true;
    Collider* rocket = projectile(engine, 50, true);
    // A Ref turns false once its object is destroyed, which is how the test sees whether the
    // rocket exploded.
    Ref<GameObject> r(&rocket->gameObject());
    int kills = m->killCount;
    mob->onTriggerEnter(*rocket);
    run(0.02);
    EXPECT_TRUE(r);
    EXPECT_EQ(m->killCount, kills);
    // The killing rocket explodes (once) and the body goes 5 s later.
    mob->death = false;
    mob->hp = 1;
    Ref<GameObject> body(&mob->gameObject());
    mob->onTriggerEnter(*rocket);
    run(0.02);
    EXPECT_FALSE(r);
    run(4.9);
    EXPECT_TRUE(body);
    run(0.2);
    EXPECT_FALSE(body);
}

TEST_F(ArenaTest, UncountedAndOneHitEnemiesPayNothing) {
    // Keeps the spawner from adding enemies of its own, which would change the count watched
    // below.
    spawner->mobPrefab.clear();
    run(0.1);
    WeaponManager* m = WeaponManager::instance.get();
    GameObject* a = make("Quiet");
    auto* quiet = a->addComponent<newAI>();
    quiet->noShoot = true;
    quiet->hp = 1;
    GameObject* b = make("OneHit");
    auto* one = b->addComponent<shooterAI_MOB>();
    // Starts above 0 so that a drop can be seen: the quiet enemy's death leaves 5 and the other
    // one's makes it 4.
    spawner->x = 5;
    run(0.02);
    quiet->onTriggerEnter(*projectile(engine, 3));
    EXPECT_TRUE(quiet->death);
    EXPECT_EQ(spawner->x, 5);
    // A hit with no damage still kills this kind of enemy, so its death does not depend on the
    // projectile's strength.
    one->onTriggerEnter(*projectile(engine, 0));
    EXPECT_TRUE(one->death);
    EXPECT_EQ(spawner->x, 4);
    EXPECT_EQ(m->killCount, 0);
    EXPECT_EQ(prefs.getInt("money", 0), 0);
}

TEST_F(ArenaTest, TouchingEnemyBitesAtOnceThenOnceASecondAndIdlePlayerDies) {
    spawner->mobPrefab.clear();
    Image* bar = nullptr;
    engine.forEachObject([&](GameObject& o) { if (o.name() == "HealthFill") bar = o.getComponent<Image>(); }, false);
    GameObject* player = engine.findWithTag("Player1");
    Ref<GameObject> p(player);
    GameObject* biter = make("Biter");
    biter->transform().setPosition(player->transform().position());
    auto* trig = biter->addComponent<SphereCollider>();
    // The biter stands on the player and bites through this trigger.
    trig->isTrigger = true;
    trig->radius = 1.2f;
    auto* mob = biter->addComponent<newAI>();
    mob->hp = 10;
    run(0.1);
    // The bite at first touch takes a tenth of the bar. The second is due a second later, so the
    // bar still reads 0.9 after 0.9 s and 0.8 after 1.2 s.
    EXPECT_NEAR(bar->fillAmount(), 0.9f, 1e-5f);
    run(0.8);
    EXPECT_NEAR(bar->fillAmount(), 0.9f, 1e-5f);
    run(0.3);
    EXPECT_NEAR(bar->fillAmount(), 0.8f, 1e-5f);
    // Out and back in within the second: no extra bite.
    biter->transform().setPosition(player->transform().position() + Vec3{10, 0, 0});
    run(0.1);
    biter->transform().setPosition(player->transform().position());
    run(0.1);
    EXPECT_NEAR(bar->fillAmount(), 0.8f, 1e-5f);
    // The bar holds eight more bites, one a second, so 12 s is enough to empty it.
    run(12);
    EXPECT_FALSE(p);  // bitten to death
}

TEST_F(CombatTest, WithoutTheManagersEachCallIsSkipped) {
    // No weapon manager, spawner, voice, HUD, health hub or advert service in this scene.
    GameObject* range = make("Range");
    auto* gun = range->addComponent<ShootScriptMod>();
    gun->pistol = true;
    gun->scorostrlenost = 0.1f;
    GameObject* tpl = make("Pie");
    tpl->addComponent<Bullet>();
    gun->bullet = tpl;
    gun->point = make("Muzzle");
    auto* mob = make("Mob")->addComponent<newAI>();
    mob->hp = 1;
    auto* one = make("OneHit")->addComponent<shooterAI_MOB>();
    make("Level")->addComponent<LevelManager>();
    auto* timer = make("Timer")->addComponent<TimerBonus>();
    run(1.1);
    gun->pressShootButton = true;
    run(0.5);
    EXPECT_GE(live("Pie"), 4);  // the original and its copies: fired with no ammunition kept
    // These hits kill, and each death would normally be told to the spawner and the weapon
    // manager; without them the enemy must still die.
    mob->onTriggerEnter(*projectile(engine, 5));
    one->onTriggerEnter(*projectile(engine, 5));
    EXPECT_TRUE(mob->death && one->death);
    mob->onTriggerStay(*projectile(engine, 0));
    timer->starttimer();  // no bar: ends at the first tick, no HUD to tell
    // Long enough for both timers: the bonus runs out, and the 120 s interstitial falls due with
    // no service to show it.
    run(121, 0.1);
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(count("interstitial"), 0);
}

// -------------------------------------------------------------------------------- HUD and bonuses

struct Hud {
    // Borrowed pointers, as in Armoury: the engine owns the objects.
    HpBar* bar;
    Image* health;
    TimerBonus* speed;
    Image* speedFill;
    ShootScriptMod* gun;
};

// Builds a health bar, one speed bonus timer with its bar, and the gun that the bonus speeds up.
Hud hud(Engine& e) {
    Hud h;
    GameObject* root = e.createObject("Hud");
    h.bar = root->addComponent<HpBar>();
    h.health = e.createObject("Health")->addComponent<Image>();
    h.bar->barhp = h.health;
    GameObject* t = e.createObject("SpeedTimer");
    // Sits on the timer's own object, because the timer fades that object out when the bonus ends.
    t->addComponent<CanvasGroup>();
    h.speed = t->addComponent<TimerBonus>();
    h.speedFill = e.createObject("SpeedFill")->addComponent<Image>();
    h.speed->timer = h.speedFill;
    h.bar->timebSpeed = h.speed;
    h.gun = e.createObject("BonusGun")->addComponent<ShootScriptMod>();
    // The bonus halves this to 0.15, and the end of the bonus must bring back exactly 0.3.
    h.gun->scorostrlenost = 0.3f;
    h.bar->shootScript = h.gun;
    return h;
}

TEST_F(CombatTest, TimedBonusLastsOneHundredAndOneTicks) {
    Hud h = hud(engine);
    run(0.02);
    h.bar->shootspeedPirogBonus();
    EXPECT_EQ(h.gun->scorostrlenost, 0.15f);
    // A tick comes every 0.1 s and takes a hundredth of the bar. Float rounding leaves a trace
    // above 0 after 100 ticks, so the end comes at tick 101, within the 0.1 s run below.
    run(10.05, 0.01);  // 100 ticks: a remainder of less than a millionth is left
    EXPECT_GT(h.speedFill->fillAmount(), 0);
    EXPECT_LT(h.speedFill->fillAmount(), 1e-6f);
    EXPECT_EQ(h.gun->scorostrlenost, 0.15f);
    run(0.1, 0.01);
    EXPECT_EQ(h.gun->scorostrlenost, 0.3f);
    EXPECT_EQ(h.speed->getComponent<CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(h.speed->running());
}

TEST_F(CombatTest, SecondBonusRefillsTheBarAndTheOneCountdownGoesOn) {
    Hud h = hud(engine);
    run(0.02);
    h.bar->shootspeedPirogBonus();
    run(5, 0.01);
    // The bar is about half empty here. The second bonus fills it again but must not halve the
    // gun's value a second time, to 0.075.
    h.bar->shootspeedPirogBonus();
    EXPECT_EQ(h.speedFill->fillAmount(), 1);
    // A second countdown beside the first would drain the bar twice as fast and end the bonus
    // after about 5 s.
    run(10.0, 0.01);
    EXPECT_EQ(h.gun->scorostrlenost, 0.15f);
    run(0.2, 0.01);
    EXPECT_EQ(h.gun->scorostrlenost, 0.3f);
}

TEST_F(CombatTest, HealthBonusHealsHalfABarUpToFull) {
    Hud h = hud(engine);
    // Each bonus adds 0.5: 0.8 would reach 1.3 and stops at a full bar, while 0.2 becomes 0.7.
    for (auto [from, to] : {std::pair{0.8f, 1.0f}, std::pair{0.2f, 0.7f}}) {
        h.health->setFillAmount(from);
        h.bar->addHP();
        EXPECT_NEAR(h.health->fillAmount(), to, 1e-6f);
    }
}

TEST_F(CombatTest, GameOverKeepsTheBestKillCount) {
    struct Case {
        int stored;  // -1: absent
        int kills;
        int shown;
        bool written;
    };
    // A record is written when it is beaten: equalling 5 writes nothing, and neither do 0 kills
    // with no record stored.
    for (Case c : {Case{-1, 0, 0, false}, Case{-1, 3, 3, true}, Case{5, 5, 5, false}, Case{5, 6, 6, true},
                   Case{9, 2, 9, false}}) {
        prefs.deleteAll();
        if (c.stored >= 0) prefs.setInt("recsht", c.stored);
        Armoury a = armoury(engine, 1);
        a.m->killCount = c.kills;
        GameObject* screen = make("GameOver");
        // The screen stays inactive until its labels are set, because its script fills them in
        // when it is first shown.
        screen->setActive(false);
        auto* over = screen->addComponent<gameOver>();
        over->txt_rec = make("Rec")->addComponent<Text>();
        over->txt_curr = make("Curr")->addComponent<Text>();
        screen->setActive(true);
        run(0.02);
        EXPECT_EQ(over->curr, c.kills);
        EXPECT_EQ(over->rec, c.shown);
        EXPECT_EQ(over->txt_rec.get()->text, std::to_string(c.shown));
        EXPECT_EQ(prefs.hasKey("recsht"), c.stored >= 0 || c.written);
        if (c.written) {
            EXPECT_EQ(prefs.getInt("recsht", 0), c.kills);
        }
        // Clears the scene so that the next case has a single weapon manager; the frame after it
        // carries out the removal.
        for (GameObject* o : engine.roots()) engine.destroy(o);
        run(0.02);
    }
}

TEST_F(CombatTest, InterstitialEveryHundredTwentySecondsOfPlay) {
    // Provides the advert service; without it the level manager's interstitials are skipped.
    make("Ads")->addComponent<InitDeal>();
    make("Level")->addComponent<LevelManager>();
    run(119.5, 0.1);
    EXPECT_EQ(count("interstitial"), 0);
    run(1, 0.1);
    EXPECT_EQ(count("interstitial"), 1);
    // Paused time does not count towards the interval. The first interstitial came at 120 s and
    // play stopped at 120.5 s, so the next is due after another 119.5 s of play: not yet after 119
    // s, but within the 1.5 s that follow.
    Time::setTimeScale(0);  // paused: held back
    run(200, 0.1);
    EXPECT_EQ(count("interstitial"), 1);
    Time::setTimeScale(1);
    run(119, 0.1);
    EXPECT_EQ(count("interstitial"), 1);
    run(1.5, 0.1);
    EXPECT_EQ(count("interstitial"), 2);
}

// ------------------------------------------------------------------------------------------ voices

TEST_F(CombatTest, KillLinesRollFiveInTenWithASixSecondLockout) {
    GameObject* o = make("Voice");
    auto* src = o->addComponent<AudioSource>();
    src->playOnAwake = false;
    auto* v = o->addComponent<TovanVoice>();
    v->aud = src;
    v->clips = {clip("gen:tone:300:0.5"), clip("gen:tone:500:0.5")};
    run(0.02);
    struct Case {
        int roll;
        bool speaks;
    };
    // The roll runs from 0 to 9 and the voice speaks from 5 upwards, so 5 and 4 are the two sides
    // of the border.
    for (Case c : {Case{5, true}, Case{9, true}, Case{4, false}, Case{0, false}}) {
        src->stop();
        Random::queueInts({c.roll, 0});
        v->audPlay();
        run(1);
        v->audPlay();  // inside the lockout: ignored
        // This makes 2.9 s since the first call. The line starts at 3 s, so nothing is heard yet,
        // and at 3.1 s the half-second clip is still playing.
        run(1.9);
        EXPECT_FALSE(src->isPlaying()) << c.roll;
        run(0.2);
        EXPECT_EQ(src->isPlaying(), c.speaks) << c.roll;
        // The lockout holds after a failed roll as well; at 6.1 s it is over in both cases.
        EXPECT_TRUE(v->startLine);
        run(3);
        EXPECT_FALSE(v->startLine);
    }
}

TEST_F(CombatTest, KickSilencesAmbientLinesAndKickLinesWaitFourSeconds) {
    GameObject* o = make("Lizard");
    auto* src = o->addComponent<AudioSource>();
    src->playOnAwake = false;
    auto* liz = o->addComponent<randomVoiceLizard>();
    liz->aud = src;
    liz->timer = 2;
    auto ambient = clip("gen:tone:200:0.3");
    auto kick = clip("gen:tone:900:0.3");
    liz->voices = {ambient};
    liz->voices_kick = {kick};
    run(2.1);
    EXPECT_EQ(src->clip, ambient);
    EXPECT_TRUE(src->isPlaying());
    // Comes while the ambient line is still playing and has to take over the source at once.
    liz->kickv();
    EXPECT_EQ(src->clip, kick);
    run(1);
    // Clearing the clip makes a new line visible: if either kind were started, the field would no
    // longer be null.
    src->clip = nullptr;
    liz->kickv();  // 1 s later: no second kick line
    EXPECT_EQ(src->clip, nullptr);
    // Now 4.1 s after the first kick line, so the next kick may speak. The ambient turn at 4 s
    // fell inside this wait.
    run(3.1);
    EXPECT_EQ(src->clip, nullptr);  // the ambient turn passed in silence
    liz->kickv();
    EXPECT_EQ(src->clip, kick);
}

TEST_F(CombatTest, ScreamerDeathThenACutsceneThenTheDeathScreen) {
    GameObject* player = make("Player1");
    player->setTag("Player1");
    GameObject* scream = make("Screamer");
    scream->setActive(false);
    GameObject* ui = make("DeathUI");
    ui->setActive(false);
    GameObject* cut = make("Cutscene");
    cut->setActive(false);
    // A single cutscene in the list makes the random choice certain.
    make("Deaths")->addComponent<randomDeath>()->death = {Ref<GameObject>(cut)};
    auto* mob = make("Mob")->addComponent<shooterAI_MOB>();
    mob->screamer = scream;
    mob->deathUI = ui;
    run(0.02);
    mob->deathPlayer();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(scream->activeSelf());
    // The screamer lasts 1 s and gives way to the cutscene; the death screen follows 2 s after
    // that.
    run(1.02);
    EXPECT_FALSE(scream->activeSelf());
    EXPECT_TRUE(cut->activeSelf());
    EXPECT_FALSE(ui->activeSelf());
    run(2.02);
    EXPECT_TRUE(ui->activeSelf());
    // An empty cutscene list shows none and does not fail.
    randomDeath::instance.get()->death.clear();
    // Both ways of starting a cutscene must cope with the empty list, where there is no entry to
    // pick.
    randomDeath::instance.get()->deathStart();
    randomDeath::instance.get()->deathStartZoze();
}

}  // namespace
}  // namespace hn::test
