// Every special move of the shipped heroes hurts a standing enemy it reaches, the energy ball of
// the sixth as much as the blows of the others.
#include <gtest/gtest.h>

#include <string>

#include "core/HealthSystem.h"
#include "level/EnemyAI.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

struct SpecialCase {
  INPUTACTION action;
  float gap;      // from the hero to the enemy, along his facing
  int minDamage;  // health the enemy loses at least
};

TEST(SpecialMoves, EachHurtsAStandingEnemyWithinItsReach) {
  const SpecialCase cases[] = {
      {INPUTACTION::BUYANIMATION1, 1.0f, 6},
      {INPUTACTION::BUYANIMATION2, 1.0f, 5},
      {INPUTACTION::BUYANIMATION3, 1.0f, 5},
      {INPUTACTION::BUYANIMATION4, 1.0f, 6},
      {INPUTACTION::BUYANIMATION5, 1.0f, 2},
      {INPUTACTION::BUYANIMATION6, 4.0f, 6},  // beyond the blow: only the energy ball reaches
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE("special " + std::to_string(static_cast<int>(c.action) -
                                             static_cast<int>(INPUTACTION::BUYANIMATION1) + 1));
    kl::test::TestWorld w;
    w.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [60, 1, 6]}]},
      {"prefab": "Hero1", "position": [0, 0, 0]},
      {"prefab": "Thug", "position": [)" +
                    std::to_string(c.gap) + R"(, 0, 0]}]})");
    w.Frames(20);
    kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
    hero->GetComponent<PlayerCombat>()->currentDirection = DIRECTION::Left;
    auto* enemy = kl::FindObjectOfType<EnemyAI>();
    enemy->enableAI = false;
    auto* health = enemy->GetComponent<HealthSystem>();
    health->MaxHp = health->CurrentHp = 1000;
    InputManager::CombatInputEvent(c.action);
    w.Seconds(1.5);
    EXPECT_GE(1000 - health->CurrentHp, c.minDamage);
  }
}

}  // namespace
