// Heroes and enemies share one ground: a fighter standing on a crate is knocked down and gets up
// again, lands on it and walks off it, as on the street.
#include <gtest/gtest.h>

#include <string>

#include "core/UnitState.h"
#include "level/EnemyActions.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "support/test_world.h"

namespace {

// A floor, a crate at x 0 (its top at 0.9), the hero's feet at `hero` and, unless `enemy` is
// empty, that enemy's at `foe`.
void LoadStreet(kl::test::TestWorld& w, const std::string& enemy, kl::Vector3 hero,
                kl::Vector3 foe) {
  auto at = [](kl::Vector3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           "]";
  };
  std::string enemyObject =
      enemy.empty() ? "" : R"(, {"prefab": ")" + enemy + R"(", "position": )" + at(foe) + "}";
  w.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 6]}]},
    {"prefab": "Crate", "position": [0, 0, 0]},
    {"prefab": "Hero1", "position": )" +
                  at(hero) + "}" + enemyObject + "]}");
  w.Frames(20);
}

// Whether a flight ended only by its time limit.
bool GaveUpWaiting(kl::test::TestWorld& w) {
  for (const std::string& line : w.ErrorLines())
    if (line.find("gave up waiting") != std::string::npos) return true;
  return false;
}

DamageObject Knockdown(kl::GameObject* inflictor) {
  DamageObject d;
  d.knockDown = true;
  d.DefenceOverride = true;
  d.inflictor = inflictor;
  return d;
}

TEST(StandingOnProps, AHeroKnockedDownOnACrateGetsUpAgain) {
  kl::test::TestWorld w;
  LoadStreet(w, "", {0, 0.95f, 0}, {});
  kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
  auto* state = hero->GetComponent<UnitState>();
  hero->GetComponent<PlayerCombat>()->Hit(Knockdown(nullptr));
  ASSERT_EQ(state->currentState, UNITSTATE::KNOCKDOWN);
  EXPECT_TRUE(w.RunUntil([&] { return state->currentState == UNITSTATE::IDLE; }, 6))
      << "still in state " << static_cast<int>(state->currentState);
  EXPECT_FALSE(GaveUpWaiting(w));
}

TEST(StandingOnProps, EveryEnemyKnockedDownOntoACrateLandsThereAndStandsUp) {
  for (const char* name : {"Thug", "Runner", "Brawler", "Bruiser", "Boss1", "Boss2", "Boss3"}) {
    SCOPED_TRACE(name);
    kl::test::TestWorld w;
    LoadStreet(w, name, {-30, 0, 0}, {0, 0.95f, 0});
    auto* enemy = kl::FindObjectOfType<EnemyActions>();
    ASSERT_NE(enemy, nullptr);
    enemy->KnockbackForce = 0;  // straight up and back onto the crate
    enemy->Hit(Knockdown(kl::GameObject::FindWithTag("Player")));
    EXPECT_TRUE(w.RunUntil([&] { return enemy->enemyState == UNITSTATE::KNOCKDOWNGROUNDED; }, 3))
        << "still in state " << static_cast<int>(enemy->enemyState);
    EXPECT_NEAR(enemy->transform().Position().y, 0.9f, 0.1f) << "it lies on the crate";
    EXPECT_TRUE(w.RunUntil([&] { return enemy->enemyState == UNITSTATE::IDLE; }, 6));
    EXPECT_FALSE(GaveUpWaiting(w));
  }
}

TEST(StandingOnProps, AnEnemyOnACrateWalksOffItTowardsTheHero) {
  kl::test::TestWorld w;
  LoadStreet(w, "Thug", {-5, 0, 0}, {0, 0.95f, 0});
  kl::GameObject* enemy = &kl::FindObjectOfType<EnemyActions>()->gameObject();
  EXPECT_TRUE(w.RunUntil([&] { return enemy->transform().Position().y < 0.1f; }, 5))
      << "still at " << enemy->transform().Position().x << ", " << enemy->transform().Position().y;
  EXPECT_LT(enemy->transform().Position().x, -0.5f) << "it stepped off towards the hero";
}

}  // namespace
