// The shipped arena (scene 6) played idle: enemies come for the player, bite him to death, the game-over
// screen shows the record and keeps it when it was not beaten, and interstitials come every 120 s of play.

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/text.h"
#include "game/combat/arena_ai.h"
#include "game/combat/arena_hud.h"
#include "game/combat/spawner.h"
#include "game/combat/weapon_manager.h"
#include "tests/game/game_fixture.h"

namespace hn::test {
namespace {

class ShippedArena : public GameTest {};

TEST_F(ShippedArena, IdlePlayerIsChasedAndBittenToDeathAndALowerScoreKeepsTheRecord) {
    prefs.setInt("recsht", 100);
    loadScene(6);
    run(0.1);
    ASSERT_NE(SpawnerKurbos::instance.get(), nullptr);
    ASSERT_NE(WeaponManager::instance.get(), nullptr);
    GameObject* player = engine.findWithTag("Player1");
    ASSERT_NE(player, nullptr);
    Ref<GameObject> alive(player);
    GameObject* fire = WeaponManager::instance.get()->hitButton.get();
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->activeSelf());  // unarmed: no fire button
    run(8);
    std::vector<ArenaEnemy*> enemies;
    for (auto* e : engine.findObjectsOfType<newAI>()) enemies.push_back(e);
    for (auto* e : engine.findObjectsOfType<shooterAI_MOB>()) enemies.push_back(e);
    ASSERT_GE(enemies.size(), 2u);
    Vec3 at = player->transform().position();
    float nearest = 1e9f;
    for (ArenaEnemy* e : enemies) nearest = std::min(nearest, (e->transform().position() - at).length());
    EXPECT_LT(nearest, 12.0f);  // from the far end, 31 m away, towards the player
    run(30);
    EXPECT_FALSE(alive);
    gameOver* over = engine.findObjectOfType<gameOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->curr, 0);
    EXPECT_EQ(over->rec, 100);
    EXPECT_EQ(over->txt_rec.get()->text, "100");
    EXPECT_EQ(prefs.getInt("recsht", 0), 100);
    GameObject* back = engine.find("GameOver/DeathScreen/BackToMenu");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->activeInHierarchy());
}

TEST_F(ShippedArena, InterstitialAtTheStartAndEveryHundredTwentySeconds) {
    loadScene(6);
    run(119, 0.05);
    EXPECT_EQ(count("interstitial"), 1);  // the mode's start
    run(2, 0.05);
    EXPECT_EQ(count("interstitial"), 2);
    run(120, 0.05);
    EXPECT_EQ(count("interstitial"), 3);
}

}  // namespace
}  // namespace hn::test
