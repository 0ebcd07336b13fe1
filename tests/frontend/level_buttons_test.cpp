// The menu's level buttons follow the unlock frontiers of the three modes, and the ad requests
// that level play makes reach the single ad manager.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

// Each test gets a bare menu with only the two button lists filled. The lists run in parallel:
// index g in both is level g, with the lock on and the open button off at the start.
class LevelButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = kl::GameObject::Create("Menu")->AddComponent<MainMenu>();
    for (int g = 0; g < 60; ++g) {
      menu->locklevelbtns.emplace_back(kl::GameObject::Create("Lock" + std::to_string(g)));
      kl::GameObject* open = kl::GameObject::Create("Open" + std::to_string(g));
      open->SetActive(false);
      menu->Animation1.emplace_back(open);
    }
  }
  // The levels whose button shows unlocked.
  std::vector<int> Unlocked() {
    std::vector<int> out;
    for (int g = 0; g < 60; ++g) {
      bool open = menu->Animation1[g]->ActiveSelf();
      // Exactly one object of each pair may be on; a level showing both or neither fails here with
      // its number.
      EXPECT_EQ(open, !menu->locklevelbtns[g]->ActiveSelf()) << g;
      if (open) out.push_back(g);
    }
    return out;
  }
  // Both ends are included: Span(0, 3) is 0, 1, 2, 3.
  static std::vector<int> Span(int first, int last) {
    std::vector<int> out;
    for (int g = first; g <= last; ++g)
      out.push_back(g);
    return out;
  }

  kl::test::TestWorld world;
  MainMenu* menu = nullptr;
};

TEST_F(LevelButtonsTest, EachModeOpensItsOwnButtonsUpToItsFrontier) {
  menu->CheckUnlockLevel();
  EXPECT_EQ(Unlocked(), std::vector<int>{0}) << "level 0 is always open; modes 2 and 3 read 0";

  // Frontiers are level numbers over all 60 levels, not counts within a mode. Mode 2 starts at 20,
  // so 21 opens 20 and 21; mode 3 starts at 40, so 40 opens that one button.
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 3);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode2, 21);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode3, 40);
  menu->CheckUnlockLevel();
  std::vector<int> expected = Span(0, 3);
  for (int g : {20, 21, 40})
    expected.push_back(g);
  EXPECT_EQ(Unlocked(), expected);
}

TEST_F(LevelButtonsTest, FrontiersPastTheirModeOpenNothingBeyondIt) {
  // Each value lies past its mode's last level (19, 39 and 59). The value 60 is also past the end
  // of both lists and must not be used as an index.
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 20);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode2, 45);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode3, 60);
  menu->CheckUnlockLevel();
  EXPECT_EQ(Unlocked(), Span(0, 59));
}

TEST_F(LevelButtonsTest, NothingIsLockedAgain) {
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 5);
  menu->CheckUnlockLevel();
  // The frontier goes back from 5 to 1, but levels 2 to 5 stay open: the check only opens buttons.
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 1);
  menu->CheckUnlockLevel();
  EXPECT_EQ(Unlocked(), Span(0, 5));
}

TEST_F(LevelButtonsTest, AMenuWithTooFewButtonsLogsInsteadOfFailing) {
  // Levels 0 to 4 are due to open but only 0 and 1 have buttons, so level 2 is the first one
  // missing. The buttons that do exist must still open.
  menu->locklevelbtns.resize(2);
  menu->Animation1.resize(2);
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 4);
  menu->CheckUnlockLevel();
  EXPECT_TRUE(kl::Log::Contains("MainMenu: no level button for level 2"));
  EXPECT_TRUE(menu->Animation1[1]->ActiveSelf());
}

TEST_F(LevelButtonsTest, TheSkipButtonFollowsItsSwitches) {
  menu->Skipbtn = kl::GameObject::Create("Skip");
  menu->skipbtnfunctionOff();
  EXPECT_FALSE(menu->Skipbtn->ActiveSelf());
  menu->skipbtnfunctionOn();
  EXPECT_TRUE(menu->Skipbtn->ActiveSelf());
}

TEST(AdRequests, TheSingleManagerIsMadeOnFirstUseAndShowsWhatIsAsked) {
  kl::test::TestWorld world;
  kl::test::AdScreen screen(world);
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject().Name(), "AdsManager");
  // A second call returns the same object and does not make another manager.
  EXPECT_EQ(AdsManager::Instance(), ads);
  ads->ShowBannerRectangle();
  ads->ShowInterstitial();
  world.Frames(1);
  EXPECT_EQ(screen.Shown(), std::vector<std::string>{"interstitial"});
  EXPECT_TRUE(screen.Visible("rect-banner"));
  EXPECT_FALSE(screen.Visible("banner"));
}

}  // namespace
