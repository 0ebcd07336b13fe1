// Every shipped fighter's figure faces the way it fights: the camera looks across the street
// (screen right is world -x), so a fighter turned towards a foe shows its profile towards it.
#include <gtest/gtest.h>

#include <string>

#include "level/EnemyActions.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "player/PlayerMovement.h"
#include "support/test_world.h"

namespace {

// The x part of the figure's forward direction in the world: 1 or -1 is a full profile, 0 is no
// profile at all. A unit without a figure also gives 0, which fails both expected values.
float FigureFacingX(kl::GameObject& unit) {
  auto* figure = unit.GetComponentInChildren<kl::FigureRenderer>();
  return figure ? figure->transform().Forward().x : 0.0f;
}

// The floor is 1 thick and centred at y -0.5, so its top is at 0, where the unit is placed. The
// prefab name goes into the JSON unescaped and must be plain text.
void LoadUnit(kl::test::TestWorld& w, const std::string& prefab) {
  w.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 6]}]},
    {"prefab": ")" +
                  prefab + R"(", "position": [0, 0, 0]}]})");
  w.Frames(2);
}

TEST(FighterFacing, HeroesShowTheirProfileTowardsTheWayTheyFace) {
  for (int n = 1; n <= 6; ++n) {
    const std::string name = "Hero" + std::to_string(n);
    kl::test::TestWorld w;
    LoadUnit(w, name);
    kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr) << name;
    auto* movement = hero->GetComponent<PlayerMovement>();
    for (auto [dir, x] : {std::pair{DIRECTION::Right, -1.0f}, std::pair{DIRECTION::Left, 1.0f}}) {
      // The direction is given again before every frame, leaving 60 frames for the turn to finish.
      // The second direction starts from the first one's end, so it is a half turn. The 0.05
      // tolerance allows about 18 degrees off the full profile.
      for (int i = 0; i < 60; ++i) {
        movement->SetDirection(dir);
        w.Frames(1);
      }
      EXPECT_NEAR(FigureFacingX(*hero), x, 0.05f) << name << " facing " << static_cast<int>(dir);
    }
  }
}

TEST(FighterFacing, EnemiesShowTheirProfileTowardsTheHero) {
  for (const char* name : {"Thug", "Runner", "Brawler", "Bruiser", "Boss1", "Boss2", "Boss3"}) {
    kl::test::TestWorld w;
    LoadUnit(w, name);
    auto* enemy = kl::FindObjectOfType<EnemyActions>();
    ASSERT_NE(enemy, nullptr) << name;
    kl::GameObject* foe = kl::GameObject::Create("Foe");
    // The enemy stands at x 0, so the sign of the foe's x is the facing expected.
    for (float at : {-3.0f, 3.0f}) {
      foe->transform().SetPosition({at, 0, 0});
      enemy->LookAtTarget(foe);
      // Uses the direction as it stands after LookAtTarget, so that call comes first. No frame
      // runs before the check: the turn must be complete when this returns.
      enemy->TurnToDir(enemy->currentDirection);
      EXPECT_NEAR(FigureFacingX(enemy->gameObject()), at > 0 ? 1.0f : -1.0f, 0.05f)
          << name << " with its foe at x " << at;
    }
  }
}

}  // namespace
