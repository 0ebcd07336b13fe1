// The result screens' buttons: restart (once however often it is pressed), next (the hand-over
// to the menu and the menu scene), home (the menu scene, then the main panel again) and the skip
// request with the mode as its reward index. The screen and the menu live under the interface
// manager, which survives the scene loads.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "level/GameOverScrn.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

// The result screen and the menu are siblings under one UIManager object, and the numeric ids wire
// the component fields to the child objects. Pause starts active while Top, Hero, Help and both
// loading overlays start inactive, so a panel found in the opposite state later was switched by
// the code under test.
constexpr const char* kResultScene = R"({"objects": [
  {"id": 10, "name": "Interface", "components": [{"type": "UIManager"}], "children": [
    {"id": 1, "name": "Result", "components": [
      {"type": "GameOverScrn", "id": 2, "Loading": 3, "LoadingNextBtn": 4}],
     "children": [{"id": 3, "name": "Loading", "active": false},
                  {"id": 4, "name": "LoadingNextBtn", "active": false}]},
    {"id": 20, "name": "Menu", "components": [
      {"type": "MainMenu", "Pausepanel": 21, "Toppanel": 22, "Mainmenuplayer": 23,
       "instructionsfirstpanel": 24}],
     "children": [{"id": 21, "name": "Pause"}, {"id": 22, "name": "Top", "active": false},
                  {"id": 23, "name": "Hero", "active": false},
                  {"id": 24, "name": "Help", "active": false}]}]}
]})";

class GameOverScrnTest : public ::testing::Test {
 protected:
  // One frame runs first so the components have started before they are looked up. A failed
  // assertion here makes gtest skip the test body, so the tests use both pointers unchecked.
  void SetUp() override {
    world.LoadSceneJson(kResultScene);
    world.Frames(1);
    screen = kl::FindObjectOfType<GameOverScrn>();
    menu = MainMenu::instance->Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(menu, nullptr);
  }
  // Counts the refused loads of the active scene. The refusal leaves the scene in place, so the
  // screen can still be inspected afterwards, and a count tells one reload from two where a yes or
  // no could not.
  int Reloads() {
    int n = 0;
    for (const std::string& line : world.ErrorLines())
      n += line.find("Scene 'Test' couldn't be loaded") != std::string::npos;
    return n;
  }

  // Declared before the ad screen, which is built from it and has to be destroyed first.
  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
  GameOverScrn* screen = nullptr;
  MainMenu* menu = nullptr;
};

// Time starts stopped, so the scale of 1 after the press comes from RestartLevel itself. The first
// press is at 0 s and the second at 1 s; nothing has reloaded at 2.9 s and exactly one reload is
// there at 3.1 s.
TEST_F(GameOverScrnTest, RestartPressedTwiceReloadsTheLevelOnceAfterThreeSeconds) {
  kl::Prefs::SetInt(PrefKeys::whichmode, 2);
  kl::Time::SetTimeScale(0);
  screen->RestartLevel();
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(screen->Loading->ActiveSelf());
  EXPECT_FALSE(menu->Pausepanel->ActiveSelf());
  world.Seconds(1);
  screen->RestartLevel();
  world.Seconds(1.9);
  EXPECT_EQ(Reloads(), 0);
  world.Seconds(0.2);
  EXPECT_EQ(Reloads(), 1) << "the active scene reloads by its name";
  EXPECT_FALSE(screen->restartInProgress);
  EXPECT_FALSE(screen->Loading->ActiveSelf());
  // Now at 6.6 s, well past the 4 s at which a wait begun by the second press would have ended.
  world.Seconds(3.5);
  EXPECT_EQ(Reloads(), 1);
}

// No whichmode is stored, so after the three seconds the banners have changed places but no load
// was asked for.
TEST_F(GameOverScrnTest, RestartWithoutAModeOnlySwapsTheBannersAndLeavesTheOverlayUp) {
  screen->RestartLevel();
  world.Seconds(3.1);
  EXPECT_EQ(Reloads(), 0);
  EXPECT_TRUE(screen->Loading->ActiveSelf());
  EXPECT_FALSE(ads.Visible("rect-banner"));
  EXPECT_TRUE(ads.Visible("banner"));
}

// The stored mode, 1, becomes the value of Nextbtnclick. The key must still be absent at 2.9 s and
// present at 3.1 s, which pins the write to the end of the wait and not to the press.
TEST_F(GameOverScrnTest, NextHandsTheModeToTheMenuAndLoadsTheMenuScene) {
  kl::Prefs::SetInt(PrefKeys::whichmode, 1);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, 12);
  screen->Next();
  EXPECT_TRUE(screen->LoadingNextBtn->ActiveSelf());
  world.Seconds(2.9);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  world.Seconds(0.2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::Nextbtnclick), 1);
  // The scene change needs frames of its own after the key is written.
  world.Frames(2);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "CharacterSelection");
  EXPECT_TRUE(menu->Toppanel->ActiveSelf());
}

TEST_F(GameOverScrnTest, NextWithoutAModeDoesNothing) {
  screen->Next();
  world.Seconds(3.5);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "Test");
}

// The panels switch at once on the press, but the menu's hero is still hidden when the new scene
// is active and appears only after the further 0.1 s.
TEST_F(GameOverScrnTest, HomeLoadsTheMenuSceneAndRebuildsTheMainPanelATenthLater) {
  kl::Time::SetTimeScale(0);
  screen->OnContinueButtonHome();
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(menu->Pausepanel->ActiveSelf());
  EXPECT_TRUE(menu->Toppanel->ActiveSelf());
  world.Frames(2);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "CharacterSelection");
  EXPECT_FALSE(menu->Mainmenuplayer->ActiveSelf());
  world.Seconds(0.1);
  EXPECT_TRUE(menu->Mainmenuplayer->ActiveSelf());
}

TEST_F(GameOverScrnTest, AResultScreenClosesTheFirstLevelsHelp) {
  // The help opened over a mode's first level would otherwise stay over the result screen and
  // over the menu the next button returns to.
  menu->FirstInstructionspanel();
  // The screen is already active from the scene data, so it has to go off before switching it on
  // counts as a fresh activation. The help is still open while the screen is off, which shows that
  // activation is what closes it.
  screen->gameObject().SetActive(false);
  world.Frames(1);
  EXPECT_TRUE(menu->instructionsfirstpanel->ActiveSelf());
  screen->gameObject().SetActive(true);
  world.Frames(1);
  EXPECT_FALSE(menu->instructionsfirstpanel->ActiveSelf());
}

// The modes that must ask for nothing come first, because the final check compares the whole list
// of shown ads: a late ad from mode 0 or 4 would make it longer than one entry.
TEST_F(GameOverScrnTest, SkipAsksForARewardedAdPayingTheModesSkip) {
  for (int mode : {0, 4}) {
    kl::Prefs::SetInt(PrefKeys::whichmode, mode);
    screen->Skiplevel();
    world.Frames(1);
    EXPECT_TRUE(ads.Shown().empty()) << "mode " << mode << " asks for no ad";
  }
  kl::Prefs::SetInt(PrefKeys::whichmode, 3);
  screen->Skiplevel();
  world.Frames(1);
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(AdsManager::Instance()->rewardType, 3);
}

}  // namespace
