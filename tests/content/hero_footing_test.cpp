// Every shipped hero stands on what the street puts under its feet: the floor and the props on
// it, so a jump onto a crate lands there and the hero can jump again.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "player/PlayerMovement.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

TEST(HeroFooting, EveryHeroStandsOnACrateAndLandsOnItAfterAJump) {
  for (int n = 1; n <= 6; ++n) {
    const std::string hero = "Hero" + std::to_string(n);
    kl::test::TestWorld w;
    w.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 6]}]},
      {"prefab": "Crate", "position": [0, 0, 0]},
      {"prefab": ")" +
                    hero + R"(", "position": [0, 0.95, 0]}]})");
    w.Frames(20);
    kl::GameObject* object = kl::GameObject::FindWithTag("Player");
    ASSERT_NE(object, nullptr) << hero;
    auto* movement = object->GetComponent<PlayerMovement>();
    ASSERT_NE(movement, nullptr) << hero;
    EXPECT_TRUE(movement->IsGrounded()) << hero << " does not stand on the crate";
    InputManager::CombatInputEvent(INPUTACTION::JUMP);
    EXPECT_TRUE(movement->jumpInProgress) << hero;
    ASSERT_TRUE(w.RunUntil([&] { return !movement->jumpInProgress; }, 3)) << hero << " never lands";
    EXPECT_NEAR(object->transform().Position().y, 0.9f, 0.1f) << hero << " landed on the crate";
  }
}

}  // namespace
