// The mode 1 level scene as the level data tool writes it: the selected level's layout is the
// only one switched on, the hero spawns in it, and its waves are fightable.
#include <gtest/gtest.h>

#include <string>

#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "frontend/gamecontrol.h"
#include "level/EnemyActions.h"
#include "level/EnemyWaveSystem.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

int ActiveLevelRoots() {
  int active = 0;
  for (int g = 0; g < 20; ++g) {
    kl::GameObject* root = kl::GameObject::Find("Level " + std::to_string(g));
    if (root && root->ActiveInHierarchy()) ++active;
  }
  return active;
}

void LoadGame(kl::test::TestWorld& w, int mode, int level) {
  kl::Prefs::SetInt(PrefKeys::whichmode, mode);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, level);
  kl::SceneManager::LoadScene("Game");
  w.Frames(3);
}

TEST(GameScene, EveryLevelOfModeOneStartsItsOwnLayoutWithTheHeroAndAFirstWave) {
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    kl::test::TestWorld w;
    LoadGame(w, 1, level);
    ASSERT_EQ(kl::SceneManager::ActiveSceneName(), "Game");
    kl::GameObject* root = kl::GameObject::Find("Level " + std::to_string(level));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(ActiveLevelRoots(), 1);

    kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Name(), "Hero1");

    EnemyWaveSystem* waves = kl::FindObjectOfType<EnemyWaveSystem>();
    ASSERT_NE(waves, nullptr);
    ASSERT_GE(waves->EnemyWaves.size(), 2u);
    for (const EnemyWave& wave : waves->EnemyWaves) {
      EXPECT_FALSE(wave.EnemyList.empty()) << wave.WaveName;
      EXPECT_TRUE(wave.AreaCollider) << wave.WaveName;
    }
    // The first wave is out, the later ones wait for their gate.
    for (const auto& enemy : waves->EnemyWaves[0].EnemyList)
      EXPECT_TRUE(enemy->ActiveInHierarchy());
    for (const auto& enemy : waves->EnemyWaves[1].EnemyList)
      EXPECT_FALSE(enemy->ActiveInHierarchy());
  }
}

// The HUD is up from the start: the hero's portrait and full health bar; the enemy bar follows
// the enemy whose health changed last, with its name, and goes when that enemy is dead.
TEST(GameScene, TheHudShowsTheHeroAndTheEnemyLastHurt) {
  kl::test::TestWorld w;
  LoadGame(w, 1, 0);
  kl::GameObject* hud = kl::GameObject::Find("HUD");
  ASSERT_NE(hud, nullptr) << "the HUD is open";
  ASSERT_NE(kl::GameObject::Find("TouchScreenControls"), nullptr) << "and the controls with it";
  kl::GameObject* portrait = kl::GameObject::Find("Portrait");
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(portrait->GetComponent<kl::Image>()->ActiveSprite(), nullptr);
  EXPECT_EQ(portrait->GetComponent<kl::Image>()->ActiveSprite()->width, 128);

  auto bar = [](const char* name) {
    kl::GameObject* root = kl::GameObject::Find(name);
    return root ? root->GetComponentInChildren<kl::Slider>() : nullptr;
  };
  ASSERT_NE(bar("HeroHealth"), nullptr);
  EXPECT_EQ(bar("HeroHealth")->Value(), 1.0f);

  kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
  hero->GetComponent<HealthSystem>()->SubstractHealth(25);
  EXPECT_NEAR(bar("HeroHealth")->Value(), 0.75f, 1e-4f);

  EnemyWaveSystem* waves = kl::FindObjectOfType<EnemyWaveSystem>();
  kl::GameObject* enemy = waves->EnemyWaves[0].EnemyList[0].Get();
  auto* health = enemy->GetComponent<HealthSystem>();
  health->SubstractHealth(1);
  ASSERT_NE(bar("EnemyHealth"), nullptr);
  EXPECT_LT(bar("EnemyHealth")->Value(), 1.0f);
  kl::Transform* label = kl::GameObject::Find("EnemyHealth")->transform().Find("Name");
  ASSERT_NE(label, nullptr);
  auto* name = label->gameObject().GetComponent<kl::Text>();
  EXPECT_EQ(name->text, enemy->GetComponent<EnemyActions>()->enemyName);
  EXPECT_FALSE(name->text.empty());
  health->SubstractHealth(health->CurrentHp);
  w.Seconds(2.5);
  EXPECT_EQ(bar("EnemyHealth"), nullptr) << "the dead enemy's bar is gone";
  EXPECT_NEAR(bar("HeroHealth")->Value(), 0.75f, 1e-4f) << "the hero's bar ignores enemies";
}

TEST(GameScene, BossLevelEndsWithTheBoss) {
  kl::test::TestWorld w;
  LoadGame(w, 1, 19);
  EnemyWaveSystem* waves = kl::FindObjectOfType<EnemyWaveSystem>();
  ASSERT_NE(waves, nullptr);
  bool boss = false;
  for (const auto& enemy : waves->EnemyWaves.back().EnemyList)
    boss = boss || enemy->Name().rfind("Boss1", 0) == 0;
  EXPECT_TRUE(boss);
}

TEST(LevelLayouts, LayoutsOfModesTwoAndThreeBuild) {
  for (const char* file : {"Game2.json", "Game3.json"}) {
    kl::test::TestWorld w;
    kl::engine::BuildResult built =
        kl::engine::BuildSceneFile(std::string(KL_ASSETS_DIR) + "/scenes/" + file);
    EXPECT_EQ(built.error, "") << file;
    EXPECT_EQ(built.roots.size(), 23u) << file;  // set-up, lighting, switch, twenty layouts
    for (kl::GameObject* root : built.roots)
      w.world().Discard(root);
  }
}

}  // namespace
