// Kill volumes: whatever enters is destroyed; the hero or an enemy entering may restart the
// level (the active scene reloads by name, 0.7 s later when the scene has an interface).
#include <gtest/gtest.h>

#include "level/EnemyActions.h"
#include "level/EnemyManager.h"
#include "level/KillBox.h"
#include "level_scene.h"
#include "platform/scene.h"

namespace {

using level_test::json;

struct KillCase {
  const char* name;
  const char* tag;
  bool restartOnPlayer, restartOnEnemy, withInterface;
  bool restarts;
  double restartAfter;  // seconds after the entry
};

class KillBoxTest : public ::testing::TestWithParam<KillCase> {
 protected:
  kl::test::TestWorld world;
};

bool ReloadRequested(kl::test::TestWorld& world) {
  // The test scene is not in the build list, so its reload is refused with this line.
  for (const std::string& line : world.ErrorLines()) {
    if (line.find("Scene 'Test' couldn't be loaded") != std::string::npos) return true;
  }
  return false;
}

TEST_P(KillBoxTest, DestroysWhatEntersAndRestartsOnlyForTheChosenTags) {
  const KillCase& c = GetParam();
  json box = level_test::Object(
      "Pit", 1, {0, 1, 0},
      json::array(
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", level_test::At({4, 2, 4})}},
           {{"type", "KillBox"},
            {"RestartOnPlayerKill", c.restartOnPlayer},
            {"RestartOnEnemyKill", c.restartOnEnemy}}}));
  json faller = level_test::Unit("Faller", 10, c.tag, {0, 5, 0});
  std::vector<json> objects = {box, faller};
  if (c.withInterface) {
    objects.push_back(
        level_test::Object("UI", 20, {0, 0, 0}, json::array({{{"type", "UIManager"}}})));
  }
  level_test::Load(world, objects);
  ASSERT_TRUE(world.RunUntil([] { return kl::GameObject::Find("Faller") == nullptr; }, 3.0))
      << "the entering object is destroyed";
  EXPECT_EQ(ReloadRequested(world), c.restarts && c.restartAfter == 0);
  world.Seconds(0.75);
  EXPECT_EQ(ReloadRequested(world), c.restarts);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, KillBoxTest,
    ::testing::Values(KillCase{"HeroRestarts", "Player", true, false, false, true, 0},
                      KillCase{"HeroRestartsLater", "Player", true, false, true, true, 0.7},
                      KillCase{"EnemyRestarts", "Enemy", false, true, false, true, 0},
                      KillCase{"EnemyOnly", "Enemy", true, false, false, false, 0},
                      KillCase{"HeroOnly", "Player", false, true, false, false, 0},
                      KillCase{"Untagged", "Untagged", true, true, false, false, 0}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST(KillBoxEnemy, AnEnemyThatFallsInCountsAsDeadForItsWaveAndTheSlots) {
  kl::test::TestWorld world;
  std::vector<kl::GameObject*> destroyed;
  EnemyActions::OnUnitDestroy->Subscribe(&destroyed,
                                         [&](kl::GameObject* g) { destroyed.push_back(g); });
  json box = level_test::Object(
      "Pit", 1, {0, 1, 0},
      json::array(
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", level_test::At({4, 2, 4})}},
           {{"type", "KillBox"}}}));
  // An idle enemy holds its height, so this one stands in the volume from the start.
  level_test::Load(world, {box, level_test::Enemy("Faller", 10, {0, 0.5f, 0})});
  kl::GameObject* faller = kl::GameObject::Find("Faller");
  ASSERT_NE(faller, nullptr);
  ASSERT_EQ(EnemyManager::enemyList->size(), 1u) << "it registered when it first ran";
  ASSERT_TRUE(world.RunUntil([] { return kl::GameObject::Find("Faller") == nullptr; }, 3.0));
  EXPECT_EQ(destroyed, std::vector<kl::GameObject*>{faller}) << "reported once, as it went";
  EXPECT_TRUE(EnemyManager::enemyList->empty()) << "its attack slot is free";
}

}  // namespace
