// The benchmark arena: as many enemies as asked for (none when asked for none, the scene's own
// count when not asked), all in the one wave, which is out and fighting once the scene runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/lib/bot/arena_settings.h"
#include "level/EnemyWaveSystem.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

TEST(Arena, CreatesTheAskedNumberOfEnemiesAsOneWave) {
  struct Case {
    std::optional<int> asked;
    size_t created;
  };
  for (Case c : {Case{7, 7}, Case{std::nullopt, 20}, Case{0, 0}, Case{-3, 0}}) {
    SCOPED_TRACE("asked " + (c.asked ? std::to_string(*c.asked) : "nothing"));
    kl::test::TestWorld w;
    kl::bot::SetArenaEnemyCount(c.asked);
    kl::SceneManager::LoadScene("Arena");
    w.Frames(3);
    ASSERT_EQ(kl::SceneManager::ActiveSceneName(), "Arena");
    EXPECT_EQ(kl::GameObject::FindGameObjectsWithTag("Enemy").size(), c.created);
    auto* waves = kl::FindObjectOfType<EnemyWaveSystem>();
    ASSERT_NE(waves, nullptr);
    ASSERT_EQ(waves->EnemyWaves.size(), 1u);
    EXPECT_EQ(waves->EnemyWaves[0].EnemyList.size(), c.created);
    EXPECT_NE(kl::GameObject::FindWithTag("Player"), nullptr);
  }
}

TEST(Arena, ASetupWithoutAWaveControllerSaysSo) {
  kl::test::TestWorld w;
  w.LoadSceneJson(R"({"objects": [{"name": "Crowd", "components": [
    {"type": "ArenaSetup", "enemyTypes": ["Thug"]}]}]})");
  w.Frames(1);
  EXPECT_TRUE(kl::GameObject::FindGameObjectsWithTag("Enemy").empty());
  ASSERT_EQ(w.ErrorLines().size(), 1u);
  EXPECT_NE(w.ErrorLines()[0].find("ArenaSetup: needs a wave controller"), std::string::npos);
}

}  // namespace
