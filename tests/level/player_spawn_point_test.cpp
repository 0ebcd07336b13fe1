// Placing the hero when a level starts.
#include <gtest/gtest.h>

#include "core/GlobalPlayerData.h"
#include "engine/scene/build_settings.h"
#include "level/PlayerSpawnPoint.h"
#include "support/test_world.h"

namespace {

// The world is held by pointer because it may be built only after the assets folder has been
// switched to the fixtures; a plain member would be constructed before SetUp runs.
class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(KL_TEST_FIXTURES_DIR "/assets"), "");
    world = std::make_unique<kl::test::TestWorld>();
  }
  // The world goes first, while its own assets folder is still set. The folder setting outlives
  // the test, so it is put back for those that follow.
  void TearDown() override {
    world.reset();
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
  }
  // A null prefab leaves the field out of the scene data entirely.
  void Load(const char* defaultPrefab) {
    std::string fields =
        defaultPrefab ? std::string(", \"defaultPlayerPrefab\": \"") + defaultPrefab + "\"" : "";
    world->LoadSceneJson(R"({"objects": [{"name": "Spawn", "position": [4, 0, -2],
      "components": [{"type": "PlayerSpawnPoint")" +
                         fields + "}]}]}");
    world->Frames(1);
  }
  std::unique_ptr<kl::test::TestWorld> world;
};

TEST_F(SpawnTest, WithNoHeroChosenTheDefaultTemplateIsPlacedAtThePoint) {
  Load("Crate");
  kl::GameObject* hero = kl::GameObject::Find("Crate");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->transform().Position(), kl::Vector3(4, 0, -2));
  EXPECT_EQ(PlayerSpawnPoint::Instance->Get(), kl::FindObjectOfType<PlayerSpawnPoint>());
}

// The choice must be set before the scene loads. No default is given, so the Crate found can only
// come from Player1Prefab.
TEST_F(SpawnTest, TheChosenHeroWinsOverTheDefault) {
  GlobalPlayerData::Player1Prefab = kl::Resources::Load<kl::Prefab>("Crate");
  Load(nullptr);
  EXPECT_NE(kl::GameObject::Find("Crate"), nullptr);
}

TEST_F(SpawnTest, WithoutAnyTemplateNothingSpawnsAndALineIsLogged) {
  Load(nullptr);
  EXPECT_EQ(kl::GameObject::Find("Crate"), nullptr);
  // This must be the last line logged, and the double space is part of the text compared.
  EXPECT_EQ(world->LogLines().back(),
            "Please assign a default player prefab in the  playerSpawnPoint");
}

}  // namespace
