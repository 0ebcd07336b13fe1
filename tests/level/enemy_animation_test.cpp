// An enemy template of the game with its animation front and controller: hit reactions and
// death play their states, a dead enemy stays dead, and its body blinks away.
#include <gtest/gtest.h>

#include "level/EnemyAI.h"
#include "level_scene.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "player/UnitAnimator.h"

namespace {

using level_test::json;

// Loads the Thug prefab instead of an enemy put together by the helper, so the state names checked
// here are those of its own animation controller. Each test lands one blow, lets two frames pass
// for the controller to change state and then asks for the state's name.
class EnemyAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    json thug = {{"prefab", "Thug"},
                 {"id", 200},
                 {"name", "Enemy"},
                 {"position", level_test::At({0, 0, 0})}};
    level_test::Load(world, {level_test::Ground(), level_test::Hero({30, 0, 0}), thug});
    enemy = kl::GameObject::Find("Enemy")->GetComponent<EnemyAI>();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->animator.Get(), nullptr);
    controller = enemy->animator->animator.Get();
    ASSERT_NE(controller, nullptr);
    // With a chance of zero no blow is blocked; a random block would leave out the hit states the
    // tests wait for.
    enemy->defendChance = 0;
  }
  DamageObject Blow(int damage) { return DamageObject(damage, kl::GameObject::Find("Hero")); }

  kl::test::TestWorld world;
  EnemyAI* enemy = nullptr;
  kl::Animator* controller = nullptr;
};

TEST_F(EnemyAnimationTest, AFlinchPlaysOneOfTheTwoHitStates) {
  enemy->Hit(Blow(1));
  world.Frames(2);
  std::string state = controller->CurrentStateName();
  EXPECT_TRUE(state == "Hit1" || state == "Hit2") << state;
}

TEST_F(EnemyAnimationTest, ADeadEnemyStaysInItsDeathStateAndBlinksAwayAfterwards) {
  enemy->Hit(Blow(100));
  world.Frames(2);
  EXPECT_EQ(controller->CurrentStateName(), "Death");
  EXPECT_TRUE(controller->GetBool("isDead"));
  world.Seconds(1.5);
  EXPECT_EQ(controller->CurrentStateName(), "Death");
  // About 3.8 s have passed since the blow, just short of the 4 s at which the body goes. The next
  // 0.4 s carry the clock past that moment.
  world.Seconds(2.3);
  EXPECT_NE(kl::GameObject::Find("Enemy"), nullptr) << "2 s before the blink, 2 s of blinking";
  world.Seconds(0.4);
  EXPECT_EQ(kl::GameObject::Find("Enemy"), nullptr);
}

}  // namespace
