// The mode 1 level scene as the level data tool writes it: the selected level's layout is the
// only one switched on, the hero spawns in it, and its waves are fightable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "engine/core/world.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_loader.h"
#include "frontend/gamecontrol.h"
#include "level/EnemyAI.h"
#include "level/EnemyWaveSystem.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/PlayerMovement.h"
#include "player/ui/HandPointer.h"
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

// Whether any part of a box, or of a box collider's object, lies in the main camera's view.
bool InView(const kl::Bounds& bounds) {
  return kl::GeometryUtility::TestPlanesAABB(
      kl::GeometryUtility::CalculateFrustumPlanes(*kl::Camera::Main()), bounds);
}
bool InView(kl::Vector3 point) {
  return InView(kl::Bounds{point, {0.05f, 0.05f, 0.05f}});
}
bool InView(const char* name) {
  kl::GameObject* object = kl::GameObject::Find(name);
  auto* box = object ? object->GetComponent<kl::BoxCollider>() : nullptr;
  if (!box) {
    ADD_FAILURE() << "no box " << name;
    return false;
  }
  return InView(kl::Bounds{object->transform().Position() + box->center, box->size / 2});
}

void KillWave(EnemyWaveSystem& waves, int wave) {
  for (const auto& enemy : std::vector(waves.EnemyWaves[wave].EnemyList))
    enemy->GetComponent<HealthSystem>()->SubstractHealth(1000);
}

// The camera frames the current arena: pressed against its far side, the hero sees neither the
// next arena nor, in the last one, the wall closing the street; nor the wall behind the start.
TEST(GameScene, TheViewKeepsToTheCurrentArenaAndTheStreetsEnds) {
  kl::test::TestWorld w;
  LoadGame(w, 1, 0);  // two arenas, 14 long: boxes at x = -14 and -28, walls beyond 5 and -32
  EnemyWaveSystem* waves = kl::FindObjectOfType<EnemyWaveSystem>();
  kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
  for (EnemyAI* enemy : kl::FindObjectsOfType<EnemyAI>(true))
    enemy->enableAI = false;
  auto standAt = [&](float x) {
    hero->transform().SetPosition({x, 0, 0});
    w.Seconds(3);
  };
  standAt(4.5f);
  EXPECT_FALSE(InView("Start Wall"));
  standAt(-13.5f);
  EXPECT_TRUE(InView({-12.5f, 1, 0})) << "the first arena's far end";
  EXPECT_FALSE(InView({-14.5f, 1, 0})) << "the next arena, along the street's middle";

  KillWave(*waves, 0);
  standAt(-14);  // through the gate: the last wave starts
  ASSERT_EQ(waves->currentWave, 1);
  for (EnemyAI* enemy : kl::FindObjectsOfType<EnemyAI>())
    enemy->enableAI = false;
  standAt(-31);
  EXPECT_FALSE(InView("End Wall"));
  EXPECT_FALSE(hero->GetComponent<PlayerMovement>()->PlayerInsideCamViewArea());
}

// Between waves a hand pulses to send the player on, from a second after the wave is cleared
// until the hero walks through the gate.
TEST(GameScene, BetweenWavesAHandPointsTheWayOn) {
  kl::test::TestWorld w;
  LoadGame(w, 1, 0);
  kl::GameObject* object = kl::GameObject::Find("HandPointer");
  ASSERT_NE(object, nullptr) << "the interface has a hand pointer";
  ASSERT_TRUE(object->ActiveInHierarchy());
  auto* image = object->GetComponent<kl::Image>();
  ASSERT_NE(image->ActiveSprite(), nullptr) << "drawn with its picture";
  EXPECT_FALSE(image->Enabled()) << "not while the first wave is out";

  EnemyWaveSystem* waves = kl::FindObjectOfType<EnemyWaveSystem>();
  KillWave(*waves, 0);
  w.Seconds(0.95);
  EXPECT_FALSE(image->Enabled());
  float lowest = 1, highest = 0;
  for (int frame = 0; frame < 75; ++frame) {  // one pulse of 1.25 s
    w.Frames(1);
    EXPECT_TRUE(image->Enabled() || frame < 6) << frame;
    lowest = std::min(lowest, image->color.a);
    highest = std::max(highest, image->color.a);
  }
  EXPECT_LT(lowest, 0.2f) << "it fades in and out";
  EXPECT_GT(highest, 0.9f);
  w.Seconds(1.25);
  EXPECT_TRUE(image->Enabled()) << "and pulses again";

  kl::GameObject::FindWithTag("Player")->transform().SetPosition({-14, 0, 0});
  w.Seconds(1.3);
  EXPECT_EQ(waves->currentWave, 1);
  EXPECT_FALSE(image->Enabled()) << "gone once the next wave is out";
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

// A wave comes out as figures standing apart as the camera sees them: from wherever the camera
// stands on the street before them (it comes from the start of the street), no two enemies of a
// wave are drawn over one another, whatever their depths.
TEST(LevelLayouts, TheEnemiesOfAWaveStartApartOnTheScreen) {
  constexpr float kFigureHalfWidth = 0.5f;  // a figure with its guard up, fists included
  std::string error;
  const nlohmann::json camera =
      kl::engine::ParseJsonFile(std::string(KL_ASSETS_DIR) + "/prefabs/GameCamera.json", error);
  ASSERT_EQ(error, "");
  const float cameraZ = camera.at("components")[0].at("distanceToTarget");
  for (const char* file : {"Game.json", "Game2.json", "Game3.json"}) {
    nlohmann::json scene =
        kl::engine::ParseJsonFile(std::string(KL_ASSETS_DIR) + "/scenes/" + file, error);
    ASSERT_EQ(error, "") << file;
    for (const nlohmann::json& root : scene.at("objects")) {
      if (!root.contains("children")) continue;
      std::map<int, kl::Vector3> at;
      for (const nlohmann::json& child : root.at("children")) {
        if (!child.contains("prefab")) continue;
        const nlohmann::json& p = child.at("position");
        at[child.at("id")] = {p[0], p[1], p[2]};
      }
      for (const nlohmann::json& child : root.at("children")) {
        if (!child.contains("components")) continue;
        for (const nlohmann::json& c : child.at("components")) {
          if (c.at("type") != "EnemyWaveSystem") continue;
          for (const nlohmann::json& wave : c.at("EnemyWaves")) {
            std::vector<kl::Vector3> enemies;
            float nearest = -1e9f;  // the enemy nearest the street's start
            for (int id : wave.at("EnemyList")) {
              enemies.push_back(at[id]);
              nearest = std::max(nearest, at[id].x);
            }
            for (float back : {0.0f, 2.0f, 4.0f, 7.0f, 10.0f}) {
              const float cameraX = nearest + back;
              // Where each figure's edges fall across the screen (tangents of the view angle).
              auto span = [&](kl::Vector3 e, float side) {
                return (e.x + side * kFigureHalfWidth - cameraX) / (cameraZ - e.z);
              };
              for (size_t a = 0; a < enemies.size(); ++a)
                for (size_t b = a + 1; b < enemies.size(); ++b)
                  EXPECT_TRUE(span(enemies[a], 1) < span(enemies[b], -1) ||
                              span(enemies[b], 1) < span(enemies[a], -1))
                      << file << " " << root.at("name") << " " << wave.at("WaveName") << ", camera "
                      << back << " before the wave";
            }
          }
        }
      }
    }
  }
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
