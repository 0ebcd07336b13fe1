// The rewards of watched ads by index: what the progress store and the screens show after a
// rewarded ad was watched to the end, and that an ad closed early pays nothing.
#include <gtest/gtest.h>

#include "ads/AdRewards.h"
#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/ad_screen.h"

namespace {

struct RewardCase {
  int index;
  int coins;         // "coins" after the payout, from 0
  const char* key;   // an unlock key that moves by one, or nullptr
  const char* step;  // the screen step that ran last (with the hand-over it saw), or ""
};

// Records the screen steps as they run.
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

void InstallRecordingSteps() {
  Steps().clear();
  AdRewardSteps& s = *installedAdRewardSteps;
  auto record = [](const char* name) {
    return [name] {
      Steps().push_back(name);
      return true;
    };
  };
  s.hideAbilityCoinsPanel = record("hideAbilityCoinsPanel");
  s.checkUnlockLevel = [] {
    Steps().push_back("checkUnlockLevel nextbtnclick=" +
                      std::to_string(kl::Prefs::GetInt(PrefKeys::Nextbtnclick)));
    return true;
  };
  s.showTopPanel = record("showTopPanel");
  s.afterCompleteNextBtn = [] {
    Steps().push_back("afterCompleteNextBtn nextbtnclick=" +
                      std::to_string(kl::Prefs::GetInt(PrefKeys::Nextbtnclick)));
    return true;
  };
  s.showCongratulationAward = record("showCongratulationAward");
  s.showLevelComplete = record("showLevelComplete");
  s.hideHeroCoinsPanel = record("hideHeroCoinsPanel");
  s.useHeroOnce = record("useHeroOnce");
  s.hideModeCoinsPanel = record("hideModeCoinsPanel");
  s.enableFreeSpin = record("enableFreeSpin");
}

// The menu scene (build index 1) was asked for: it is active, or its load's error line shows
// where the scene is not part of the test build.
bool MenuAsked(kl::test::TestWorld& world) {
  if (kl::SceneManager::ActiveSceneName() == "CharacterSelection") return true;
  for (const std::string& line : world.ErrorLines())
    if (line.find("CharacterSelection") != std::string::npos) return true;
  return false;
}

TEST(AdRewards, EachIndexPaysItsRowWhenWatchedToTheEnd) {
  const RewardCase cases[] = {
      {0, 1000, nullptr, "hideAbilityCoinsPanel"},
      {1, 0, PrefKeys::unlocklevel, "afterCompleteNextBtn nextbtnclick=1"},
      {2, 0, PrefKeys::unlocklevelMode2, "afterCompleteNextBtn nextbtnclick=2"},
      {3, 0, PrefKeys::unlocklevelMode3, "afterCompleteNextBtn nextbtnclick=3"},
      {4, 1000, nullptr, "showLevelComplete"},
      {5, 1000, nullptr, "hideHeroCoinsPanel"},
      {6, 1000, nullptr, "hideModeCoinsPanel"},
      {7, 0, nullptr, ""},
      {8, 0, nullptr, "useHeroOnce"},
      {9, 1000, nullptr, "showCongratulationAward"},
      {10, 2000, nullptr, "showCongratulationAward"},
      {11, 3000, nullptr, "showCongratulationAward"},
      {12, 4000, nullptr, "showCongratulationAward"},
      {13, 0, nullptr, "enableFreeSpin"},
      {99, 0, nullptr, ""},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE("reward " + std::to_string(c.index));
    kl::test::TestWorld world;
    kl::test::AdScreen ads(world);
    InstallRecordingSteps();
    AdsManager::Instance()->ShowRewardBasedVideo(c.index);
    world.Seconds(4.9);
    EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::coins)) << "nothing before the end";
    world.Seconds(0.2);
    EXPECT_TRUE(kl::Log::Contains("Give reward to player !!"));
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), c.coins);
    for (const char* key :
         {PrefKeys::unlocklevel, PrefKeys::unlocklevelMode2, PrefKeys::unlocklevelMode3})
      EXPECT_EQ(kl::Prefs::GetInt(key), c.key && std::string(c.key) == key ? 1 : 0) << key;
    EXPECT_EQ(Steps().empty() ? "" : Steps().back(), std::string(c.step));
    world.Frames(2);
    EXPECT_EQ(MenuAsked(world), (c.index >= 1 && c.index <= 3) || c.index == 7);
  }
}

TEST(AdRewards, ModeOneWritesTheHandOverBeforeTheMenuRefreshTheOthersAfter) {
  for (int mode : {1, 2}) {
    kl::test::TestWorld world;
    kl::test::AdScreen ads(world);
    InstallRecordingSteps();
    AdsManager::Instance()->ShowRewardBasedVideo(mode);
    world.Seconds(5.1);
    ASSERT_FALSE(Steps().empty());
    EXPECT_EQ(Steps().front(),
              "checkUnlockLevel nextbtnclick=" + std::to_string(mode == 1 ? 1 : 0));
  }
}

TEST(AdRewards, AMissingScreenStopsThePayoutAtItsStepAndTheStoreWritesStay) {
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world);
  AdsManager::Instance()->ShowRewardBasedVideo(2);  // no menu in this world
  world.Seconds(5.1);
  world.Frames(2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::unlocklevelMode2), 1);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  EXPECT_FALSE(MenuAsked(world));
}

TEST(AdRewards, ARewardedAdClosedBeforeItsEndPaysNothing) {
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world);
  AdsManager::Instance()->ShowRewardBasedVideo(10);
  world.Seconds(4.5);
  ASSERT_TRUE(ads.network().Close());
  world.Seconds(1);
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::coins));
  EXPECT_FALSE(kl::Log::Contains("Give reward to player !!"));
  EXPECT_TRUE(kl::Log::Contains("Rewarded ad full screen content closed."));
}

}  // namespace
