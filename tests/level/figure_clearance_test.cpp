// What is drawn of a unit stays on the street side of walls: a figure knocked down against a
// wall flies and lies with its head out of it, hero and enemies of every size alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/DamageObject.h"
#include "level/EnemyAI.h"
#include "level_scene.h"
#include "platform/animation.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"

namespace {

using level_test::json;

constexpr float kWallFace = -2.5f;  // the wall fills x < -2.5

// The smallest x that the figure of `unit` reaches: its head, fists and feet.
float DrawnLeftmost(kl::GameObject& unit) {
  auto* figure = unit.GetComponentInChildren<kl::FigureRenderer>();
  auto* animator = figure->gameObject().GetComponent<kl::Animator>();
  kl::PoseSkeleton s =
      kl::SolvePose(animator->Pose(), kl::FigureProportions{}.Scaled(figure->height));
  float x = 1e9f;
  for (kl::Vector3 joint : {s.headTop, s.handL, s.handR, s.footL, s.footR})
    x = std::min(x, figure->transform().TransformPoint(joint).x);
  return x;
}

json Wall() {
  return level_test::Object("Wall", 9100, {-4, 2, 0},
                            json::array({{{"type", "BoxCollider"}, {"size", {3, 4, 10}}}}));
}

TEST(FigureClearance, AFigureKnockedDownAgainstAWallKeepsOutOfIt) {
  struct Case {
    const char* what;
    const char* prefab;
    float x;  ///< where it stands when hit
  };
  for (const Case& c : {Case{"an enemy that gets up", "Thug", -1.6f},
                        Case{"a big enemy", "Bruiser", -1.6f}, Case{"the hero", "Hero1", -1.6f}}) {
    SCOPED_TRACE(c.what);
    kl::test::TestWorld world;
    const bool hero = std::string(c.prefab) == "Hero1";
    json unit = {{"prefab", c.prefab}, {"name", "Unit"}, {"position", level_test::At({c.x, 0, 0})}};
    json other = hero ? json{{"name", "Inflictor"}, {"position", level_test::At({0, 0, 0})}}
                      : level_test::Hero({0, 0, 0});
    if (!hero) other["name"] = "Inflictor";
    level_test::Load(world, {level_test::Ground(), Wall(), unit, other});
    kl::GameObject* body = kl::GameObject::Find("Unit");
    ASSERT_NE(body, nullptr);
    if (auto* ai = body->GetComponent<EnemyAI>()) ai->defendChance = 0;
    world.Seconds(0.5);
    DamageObject blow(1, kl::GameObject::Find("Inflictor"));
    blow.knockDown = true;
    blow.DefenceOverride = true;
    if (hero) {
      body->GetComponent<PlayerCombat>()->Hit(blow);
    } else {
      body->GetComponent<EnemyAI>()->Hit(blow);
    }
    float leftmost = 1e9f;
    for (int frame = 0; frame < 180; ++frame) {
      world.Frames(1);
      leftmost = std::min(leftmost, DrawnLeftmost(*body));
    }
    EXPECT_GE(leftmost, kWallFace - 0.02f);
    EXPECT_LT(leftmost, kWallFace + 0.3f) << "it did fall against the wall";
  }
}

}  // namespace
