// The main menu as the player meets it, built from the game's own "Menu" prefab: the return
// routing by Nextbtnclick, the level panels and their locks, starting a level, the settings
// sliders, pause and the web links.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "engine/core/app_state.h"
#include "frontend/CharSelection.h"
#include "frontend/Links.h"
#include "frontend/MainMenu.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

// An unset reference counts as not shown, so panels that the prefab leaves empty can be checked
// too.
bool Shown(const kl::Ref<kl::GameObject>& object) {
  return object && object->ActiveSelf();
}

// The menu is not built in SetUp: each test calls Build itself, so that it can store keys or put
// up banners before the menu's first frame. Until then menu is null.
class MainMenuTest : public ::testing::Test {
 protected:
  // Builds the menu; `prepare` runs before its first frame (the stored keys it starts from).
  void Build(const std::function<void()>& prepare = [] {}) {
    // This must come before the prefab is instantiated, since the menu reads the stored keys as it
    // starts.
    prepare();
    // The sliders act on the audio sources of the objects named "Sound" and "Music", so both are
    // created before the menu.
    kl::GameObject* sound = kl::GameObject::Create("Sound");
    sound->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject* music = kl::GameObject::Create("Music");
    music->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject* root =
        kl::Instantiate(kl::Resources::Load<kl::Prefab>("Menu"), kl::Vector3::Zero());
    ASSERT_NE(root, nullptr);
    menu = root->GetComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    world.Frames(1);
  }
  std::vector<int> Unlocked() {
    std::vector<int> out;
    for (int g = 0; g < 60; ++g) {
      EXPECT_EQ(Shown(menu->Animation1[g]), !Shown(menu->locklevelbtns[g])) << g;
      if (Shown(menu->Animation1[g])) out.push_back(g);
    }
    return out;
  }

  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
  MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheMenuDataHoldsEveryListTheCodeIndexes) {
  Build();
  EXPECT_EQ(menu->locklevelbtns.size(), 60u);
  EXPECT_EQ(menu->Animation1.size(), 60u);
  EXPECT_EQ(menu->instructions.size(), 3u);
  EXPECT_EQ(menu->backbtnNext.size(), 3u);
  // Building the menu opens no level, not even level 0; that waits until a mode's panel is opened.
  EXPECT_EQ(Unlocked(), std::vector<int>{}) << "every lock overlay is on at first";
  EXPECT_EQ(MainMenu::instance->Get(), menu);
}

struct ReturnCase {
  int next;      // Nextbtnclick
  int selected;  // selectedlevel
  int panel;     // level panel opened (1-3), 0 for the environment selection, -1 for none
};

class MainMenuReturnTest : public MainMenuTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MainMenuReturnTest, ANextButtonReturnOpensThePlayedModesListOrAfterItsLastLevelTheStreets) {
  const ReturnCase& c = GetParam();
  // The banner goes up before the menu is built, so finding it still visible afterwards shows that
  // the menu's start did not take it down.
  AdsManager::Instance()->ShowAdmobAdaptiveBannerTop();
  Build([&] {
    kl::Prefs::SetInt(PrefKeys::Nextbtnclick, c.next);
    kl::Prefs::SetInt(PrefKeys::selectedlevel, c.selected);
  });
  // The list can be made only after Build, because menu is null before it.
  const kl::Ref<kl::GameObject>* panels[] = {&menu->Mode1LevelPanel, &menu->Mode2LevelPanel,
                                             &menu->Mode3LevelPanel};
  // Modes count from 1 and the lists from 0, so mode m is at m - 1. Every mode is checked on each
  // return, which also proves that the other panels stay closed.
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(Shown(*panels[m - 1]), c.panel == m) << "mode " << m;
    EXPECT_EQ(Shown(menu->backbtnNext[m - 1]), c.panel == m) << "mode " << m;
  }
  EXPECT_EQ(Shown(menu->selectenviroment), c.panel == 0);
  if (c.panel >= 0) {
    EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick)) << "the hand-over is consumed";
    EXPECT_FALSE(Shown(menu->Mainmenuplayer));
    EXPECT_TRUE(ads.Visible("adaptive-banner")) << "a return keeps the fresh-entry step out";
  } else {
    EXPECT_TRUE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  }
}

// Each mode is tried on both sides of its end: levels 18, 38 and 58 still have a next level in
// their mode, while 19, 39 and 59 are the last ones. The value 4 is outside the three modes.
INSTANTIATE_TEST_SUITE_P(Routing, MainMenuReturnTest,
                         ::testing::Values(ReturnCase{1, 18, 1}, ReturnCase{1, 19, 0},
                                           ReturnCase{2, 38, 2}, ReturnCase{2, 39, 0},
                                           ReturnCase{3, 58, 3}, ReturnCase{3, 59, 0},
                                           ReturnCase{4, 18, -1}));

TEST_F(MainMenuTest, AModePanelOpensItsOwnButtonsUpToItsFrontierAndSetsTheMode) {
  Build([] {
    kl::Prefs::SetInt(PrefKeys::unlocklevel, 7);
    kl::Prefs::SetInt(PrefKeys::unlocklevelMode2, 21);
    kl::Prefs::SetInt(PrefKeys::unlocklevelMode3, 40);
  });
  menu->mode1levels();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "modes 2 and 3 untouched";
  EXPECT_TRUE(Shown(menu->Mode1LevelPanel));
  EXPECT_TRUE(Shown(menu->Toppanel));
  EXPECT_TRUE(Shown(menu->instructions[0]));
  EXPECT_FALSE(Shown(menu->selectenviroment));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 1);

  // The buttons opened for mode 1 stay open and mode 2 adds 20 and 21. Level 40 remains locked
  // although its frontier is stored, because mode 3's panel was never opened.
  menu->mode2levels();
  EXPECT_TRUE(kl::Log::Contains("we have unlocked mode twos 21"));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 2);
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 20, 21}));
}

struct LoadCase {
  int level;
  const char* logged;  // the info line naming the scheduled loader; nullptr for none
  const char* loader;  // the loader scheduled on the environment selection
};

class MainMenuLoadTest : public MainMenuTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MainMenuLoadTest, ALevelButtonStoresTheLevelAndSchedulesItsModesLoader) {
  const LoadCase& c = GetParam();
  Build();
  // The panel is opened first because it is what stores the mode. Loadlevel leaves that value
  // alone: level 59 schedules mode 3's loader while whichmode still reads 1.
  menu->mode1levels();
  menu->Loadlevel(c.level);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::selectedlevel), c.level);
  EXPECT_FALSE(Shown(menu->Mode1LevelPanel));
  EXPECT_FALSE(Shown(menu->Toppanel));
  EXPECT_TRUE(Shown(menu->loadingpanelmainmenu));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 1)
      << "the mode is the panel's, not the level's";
  if (c.logged) {
    EXPECT_TRUE(kl::Log::Contains(c.logged));
    CharSelection* selection = kl::FindObjectOfType<CharSelection>(true);
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->IsInvoking(c.loader));
  } else {
    // Only the common beginning of the message is searched for, so a log line for any mode would
    // fail the test.
    EXPECT_FALSE(kl::Log::Contains("selectedlevelNO"));
    EXPECT_FALSE(kl::Log::Contains("CharSelection"));
  }
}

// The logged number is the mode digit followed directly by the level: level 0 in mode 1 gives
// "10", 19 gives "119" and 59 gives "359". The values -1 and 60 lie just outside the levels, where
// nothing is scheduled.
INSTANTIATE_TEST_SUITE_P(Ranges, MainMenuLoadTest,
                         ::testing::Values(LoadCase{0, "selectedlevelNO10", "loadMode1"},
                                           LoadCase{19, "selectedlevelNO119", "loadMode1"},
                                           LoadCase{20, "selectedlevelNO220", "loadMode2"},
                                           LoadCase{59, "selectedlevelNO359", "loadMode3"},
                                           LoadCase{60, nullptr, nullptr},
                                           LoadCase{-1, nullptr, nullptr}));

TEST_F(MainMenuTest, TheSlidersSetTheirSourcesAndAreStoredAndReadBack) {
  // The two volumes differ, so a slider reading the other one's key would be noticed.
  Build([] {
    kl::Prefs::SetFloat(PrefKeys::MusicVolume, 0.5f);
    kl::Prefs::SetFloat(PrefKeys::SoundVolume, 0.25f);
  });
  EXPECT_FLOAT_EQ(menu->musicSlider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(menu->soundSlider->Value(), 0.25f);
  // Moving the slider is all that is needed: the same step stores the value and sets the audio
  // source's volume.
  menu->musicSlider->SetValue(0.8f);
  menu->soundSlider->SetValue(0.1f);
  EXPECT_FLOAT_EQ(kl::Prefs::GetFloat(PrefKeys::MusicVolume), 0.8f);
  EXPECT_FLOAT_EQ(kl::Prefs::GetFloat(PrefKeys::SoundVolume), 0.1f);
  EXPECT_FLOAT_EQ(kl::GameObject::Find("Music")->GetComponent<kl::AudioSource>()->volume, 0.8f);
  EXPECT_FLOAT_EQ(kl::GameObject::Find("Sound")->GetComponent<kl::AudioSource>()->volume, 0.1f);
  EXPECT_TRUE(kl::Log::Contains("setting music volume"));
}

TEST_F(MainMenuTest, PauseWaitsUnderTheOverlayThenFreezesTheGameUntilResumed) {
  Build();
  menu->pause();
  EXPECT_TRUE(Shown(menu->PleaseWait));
  EXPECT_FALSE(Shown(menu->Pausepanel)) << "never at once";
  // The waits add up to 1.4, 1.6, 2.9 and 3.1 s, so they bracket the interstitial at about 1.5 s
  // and the pause panel at about 3 s.
  world.GameSeconds(1.4);
  EXPECT_TRUE(ads.Shown().empty());
  world.GameSeconds(0.2);
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"level-interstitial"});
  world.GameSeconds(1.3);
  EXPECT_FALSE(Shown(menu->Pausepanel));
  world.Seconds(0.2);  // the game time stops once the pause has frozen it
  EXPECT_TRUE(Shown(menu->Pausepanel));
  EXPECT_FALSE(Shown(menu->PleaseWait));
  EXPECT_EQ(kl::Time::TimeScale(), 0.0f);
  // Resuming has to restore the time scale as well as close the panel, or the game would stay
  // frozen.
  menu->resume();
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(menu->Pausepanel));
}

TEST_F(MainMenuTest, ALinkOpensOnlyWithTheNetworkAndThenClosesItsPanel) {
  Build();
  const Links* links = Links::Get();
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->crossPromotion.size(), 5u);
  // This is a reference to the live list, so addresses opened later in the test show up in it.
  auto& opened = kl::engine::AppState::Get().opened;
  kl::GameObject* panel = kl::GameObject::Create("RatePanel");
  menu->RateUspanel = panel;

  // Without a network both buttons do nothing but log, and the rating panel stays up for another
  // try.
  kl::Application::SetInternetReachability(kl::Reachability::NotReachable);
  menu->Rateus();
  menu->CustomAds(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(kl::Log::Contains("Error. Check internet connection!"));

  kl::Application::SetInternetReachability(kl::Reachability::ViaCarrierDataNetwork);
  menu->Rateus();
  menu->CustomAds(2);
  // Index 5 is one past the end of the five entries, so it opens nothing and the list below holds
  // just two addresses.
  menu->CustomAds(5);
  EXPECT_EQ(opened, (std::vector<std::string>{links->rateUs, links->crossPromotion[2]}));
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(MainMenuTest, CoinButtonsAskForTheirRewardIndex) {
  Build();
  // The buttons are held as member function pointers, so one loop can press each and compare the
  // index it asked for.
  const std::pair<void (MainMenu::*)(), int> buttons[] = {{&MainMenu::Watchvideoad, 0},
                                                          {&MainMenu::DoubleUpCoins, 4},
                                                          {&MainMenu::WatchvideoadForCharacter, 5},
                                                          {&MainMenu::WatchvideoadForMove, 6},
                                                          {&MainMenu::TwoXCoins, 9},
                                                          {&MainMenu::ThreeXCoins, 10},
                                                          {&MainMenu::FourXCoins, 11},
                                                          {&MainMenu::FiveXCoins, 12}};
  for (const auto& [button, index] : buttons) {
    (menu->*button)();
    // The index changes with every press although the first ad is still on screen and no further
    // one is shown.
    EXPECT_EQ(AdsManager::Instance()->rewardType, index);
  }
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"rewarded"}) << "one ad on screen at a time";
}

TEST_F(MainMenuTest, ASkippedLastLevelOfAModeLandsOnTheStreets) {
  Build();
  // Level 39 is the last of mode 2, so there is no next level to list and the environment
  // selection opens instead.
  kl::Prefs::SetInt(PrefKeys::Nextbtnclick, 2);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, 39);
  menu->AfterCompleteNextBtn();
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  EXPECT_TRUE(Shown(menu->selectenviroment));
  EXPECT_TRUE(Shown(menu->Backbtnmodeselect));
  EXPECT_FALSE(Shown(menu->Mode2LevelPanel));
  EXPECT_TRUE(IsFlagSet(PrefKeys::UnlockEnv3)) << "the last level of mode 2 opens mode 3";
  EXPECT_EQ(kl::Application::SleepTimeout(), -1);

  // The key must be stored again because the first call consumed it. Level 25 is inside mode 2, so
  // this time its level panel opens.
  kl::Prefs::SetInt(PrefKeys::Nextbtnclick, 2);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, 25);
  menu->AfterCompleteNextBtn();
  EXPECT_TRUE(Shown(menu->Mode2LevelPanel));
  // The three buttons are weighted 1, 2 and 4, so each combination gives a different sum. Only the
  // middle button alone gives 2; all three together would give 7.
  EXPECT_EQ(Shown(menu->backbtnNext[0]) + Shown(menu->backbtnNext[1]) * 2 +
                Shown(menu->backbtnNext[2]) * 4,
            2)
      << "only mode 2's back button";
}

}  // namespace
