// Timed actions of the shipped fighters end once, when their time is over, with the animation
// clips really playing: a chained punch follows the first without passing through IDLE, and a
// block ends with its animation while the enemy waits in reach.
#include <gtest/gtest.h>

#include <string>

#include "core/HealthSystem.h"
#include "core/UnitState.h"
#include "level/EnemyAI.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

class TimedActions : public ::testing::Test {
 protected:
  // Hero1 at x 0 facing +x and a Thug `gap` further along, which keeps its health.
  void Load(float gap) {
    world.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [60, 1, 6]}]},
      {"prefab": "Hero1", "position": [0, 0, 0]},
      {"prefab": "Thug", "position": [)" +
                        std::to_string(gap) + R"(, 0, 0]}]})");
    world.Frames(20);
    hero = kl::GameObject::FindWithTag("Player");
    combat = hero->GetComponent<PlayerCombat>();
    state = hero->GetComponent<UnitState>();
    combat->currentDirection = DIRECTION::Left;
    enemy = kl::FindObjectOfType<EnemyAI>();
    auto* health = enemy->GetComponent<HealthSystem>();
    health->MaxHp = health->CurrentHp = 1000;
  }

  kl::test::TestWorld world;
  kl::GameObject* hero = nullptr;
  PlayerCombat* combat = nullptr;
  UnitState* state = nullptr;
  EnemyAI* enemy = nullptr;
};

TEST_F(TimedActions, AChainedPunchFollowsTheFirstInPunchEvenWhenItsClipEndsInTheSameFrame) {
  Load(0.9f);
  enemy->enableAI = false;
  InputManager::CombatInputEvent(INPUTACTION::PUNCH);
  ASSERT_EQ(state->currentState, UNITSTATE::PUNCH);
  float started = kl::Time::GameTime();
  world.Frames(5);
  InputManager::CombatInputEvent(INPUTACTION::PUNCH);
  while (kl::Time::GameTime() < started + combat->PunchCombo[0].duration - 0.05f)
    world.Frames(1);
  // One slow frame passes both the first punch's time and the end of its clip.
  world.LongFrame(0.1);
  ASSERT_EQ(combat->attackNum, 1) << "the queued punch follows";
  float chained = kl::Time::GameTime();
  while (kl::Time::GameTime() < chained + combat->PunchCombo[1].duration - 0.05f) {
    ASSERT_EQ(state->currentState, UNITSTATE::PUNCH)
        << "at " << kl::Time::GameTime() - chained << " s into the chained punch";
    world.Frames(1);
  }
  InputManager::CombatInputEvent(INPUTACTION::PUNCH);
  EXPECT_EQ(combat->attackNum, 1) << "a press during the chained punch queues, it does not start";
}

TEST_F(TimedActions, AnEnemyBlockingWhileItWaitsInReachEndsTheBlockWithItsAnimation) {
  Load(1.0f);
  enemy->defendChance = 100;
  enemy->attackInterval = 5;
  world.Frames(10);
  ASSERT_EQ(enemy->enemyState, UNITSTATE::IDLE) << "it waits in reach for its attack timer";
  InputManager::CombatInputEvent(INPUTACTION::PUNCH);
  ASSERT_TRUE(world.RunUntil([&] { return enemy->enemyState == UNITSTATE::DEFEND; }, 1))
      << "the punch is blocked";
  float blocked = kl::Time::GameTime();
  ASSERT_TRUE(world.RunUntil([&] { return enemy->enemyState != UNITSTATE::DEFEND; }, 2))
      << "still blocking";
  EXPECT_NEAR(kl::Time::GameTime() - blocked, enemy->defendTime, 0.05f);
  EXPECT_TRUE(world.RunUntil([&] { return enemy->enemyState == UNITSTATE::ATTACK; }, 6))
      << "it attacks once its timer allows";
}

}  // namespace
