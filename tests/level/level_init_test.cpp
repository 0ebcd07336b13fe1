// A level scene's set-up: the settings asset applied, the start menu opened unless the player
// arrives through the next-level button.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "level/LevelInit.h"
#include "level_scene.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/audio/AudioPlayer.h"
#include "player/camera/CameraFollow.h"
#include "player/input/InputManager.h"
#include "player/ui/UIManager.h"

namespace {

using level_test::json;
using level_test::Object;

// One way of arriving at a level: the stored Nextbtnclick value and whether the start menu should
// then open.
struct StartMenuCase {
  int nextbtnclick;  // 0: absent
  bool opens;
};

class StartMenuTest : public ::testing::TestWithParam<StartMenuCase> {
 protected:
  kl::test::TestWorld world;
};

TEST_P(StartMenuTest, OpensTheStartMenuUnlessTheNextLevelButtonLedHere) {
  // For 0 nothing is written, so that case tests a missing key and not a stored zero.
  if (GetParam().nextbtnclick) kl::Prefs::SetInt(PrefKeys::Nextbtnclick, GetParam().nextbtnclick);
  // The UIMenus entry ties the menu name StartMenu to object 2, whose own name is StartScreen.
  // LevelInit asks for the menu by the first name, while the check below looks for the object by
  // the second.
  json ui =
      Object("UI", 1, {0, 0, 0},
             json::array(
                 {{{"type", "UIManager"},
                   {"UIMenus", json::array({{{"UI_Name", "StartMenu"}, {"UI_Gameobject", 2}}})}}}));
  json screen = Object("StartScreen", 2, {0, 0, 0});
  json init = Object("Level", 3, {0, 0, 0},
                     json::array({{{"type", "LevelInit"}, {"showMenuAtStart", "StartMenu"}}}));
  level_test::Load(world, {ui, screen, init});
  // Find serves as the test for an open menu, so it must not return the screen while it is closed.
  // The log line marks the opposite branch: each case has exactly one of the two.
  EXPECT_EQ(kl::GameObject::Find("StartScreen") != nullptr, GetParam().opens);
  EXPECT_EQ(kl::Log::Contains("NextBtnClickPlace"), !GetParam().opens);
  EXPECT_EQ(LevelInit::Instance->Get(), kl::FindObjectOfType<LevelInit>());
}

// Values 1 and 3 count as coming from the next-level button. 4 does not, and opens the menu just
// as a missing key does.
INSTANTIATE_TEST_SUITE_P(Arrivals, StartMenuTest,
                         ::testing::Values(StartMenuCase{0, true}, StartMenuCase{1, false},
                                           StartMenuCase{3, false}, StartMenuCase{4, true}));

// The scale is set to 0.5 beforehand so that a value left over from the world's start is not
// mistaken for an applied one. The expectations are read from the asset itself, so its numbers can
// be tuned without touching this test. The scene has no UIManager and does not ask for one, which
// leads to the logged line.
TEST(LevelInitTest, AppliesTheSettingsAssetAndLogsAMissingInterface) {
  kl::test::TestWorld world;
  kl::Time::SetTimeScale(0.5f);
  level_test::Load(
      world, {Object("Level", 3, {0, 0, 0},
                     json::array({{{"type", "LevelInit"}, {"showMenuAtStart", "StartMenu"}}}))});
  auto* init = kl::FindObjectOfType<LevelInit>();
  ASSERT_TRUE(init->settings);
  EXPECT_EQ(kl::Time::TimeScale(), init->settings->timeScale);
  EXPECT_EQ(kl::Time::TargetFrameRate(), init->settings->framerate);
  EXPECT_TRUE(kl::Log::Contains("LevelInit: no UIManager to show StartMenu"));
}

// The scene holds only the LevelInit object, so each service found afterwards was created through
// its create flag. The music object is absent at 0.9 s and present at 1.1 s, which brackets the
// one-second delay.
TEST(LevelInitTest, CreatesTheMissingServicesFromTheirResourcesAndStartsTheMusicASecondLater) {
  kl::test::TestWorld world;
  level_test::Load(world, {Object("Level", 3, {0, 0, 0},
                                  json::array({{{"type", "LevelInit"},
                                                {"createUI", true},
                                                {"createInputManager", true},
                                                {"createAudioPlayer", true},
                                                {"createGameCamera", true}}}))});
  auto* init = kl::FindObjectOfType<LevelInit>();
  ASSERT_TRUE(init->audioplayer);
  EXPECT_NE(init->audioplayer->GetComponent<AudioPlayer>(), nullptr);
  EXPECT_NE(kl::FindObjectOfType<InputManager>(), nullptr);
  EXPECT_NE(kl::FindObjectOfType<UIManager>(), nullptr);
  EXPECT_NE(kl::FindObjectOfType<CameraFollow>(), nullptr);
  world.Seconds(0.9);
  EXPECT_EQ(kl::GameObject::Find("Music"), nullptr);
  world.Seconds(0.2);
  EXPECT_NE(kl::GameObject::Find("Music"), nullptr);
}

// The create flag is set here too, but the scene already has an AudioPlayer. No second one is
// made, and LevelInit's audioplayer field stays empty because it holds only a player that
// LevelInit created. The music start depends on that field, so there is still none at 1.2 s, past
// the usual second.
TEST(LevelInitTest, AScenesOwnServicesAreKept) {
  kl::test::TestWorld world;
  level_test::Load(world,
                   {Object("Sound", 1, {0, 0, 0}, json::array({{{"type", "AudioPlayer"}}})),
                    Object("Level", 3, {0, 0, 0},
                           json::array({{{"type", "LevelInit"}, {"createAudioPlayer", true}}}))});
  EXPECT_FALSE(kl::FindObjectOfType<LevelInit>()->audioplayer);
  EXPECT_EQ(kl::FindObjectsOfType<AudioPlayer>().size(), 1u);
  world.Seconds(1.2);
  EXPECT_EQ(kl::GameObject::Find("Music"), nullptr)
      << "no music without an audio player of its own";
}

}  // namespace
