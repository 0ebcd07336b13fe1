// The environment selection: buying and granting modes 2 and 3, the continue actions, the mode
// scene loaders and their first-level help, stepping over hero portraits with a stick, and what
// a portrait click chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GlobalPlayerData.h"
#include "core/InputEvents.h"
#include "core/PrefKeys.h"
#include "engine/input/input_device.h"
#include "frontend/AnimationAbility.h"
#include "frontend/CharSelection.h"
#include "frontend/UICharSelectionPortrait.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "player/input/InputManager.h"
#include "player/ui/UIManager.h"
#include "support/ad_screen.h"
#include "support/menu_stand.h"
#include "support/test_world.h"

namespace {

using kl::GameObject;

// Tests set the preferences, call Build and then Open, because the selection reads its stored
// state when it opens. Build fills in the parts that a scene would provide, and the ad screen
// records which banners are up.
class EnvironmentSelectionTest : public ::testing::Test {
 protected:
  // The selection on an inactive holder, with `portraitCount` portraits below it; activate it
  // with Open().
  void Build(int portraitCount = 0) {
    holder = GameObject::Create("Selection");
    // The holder is switched off before the component is added, so the selection cannot start
    // while its lists are still empty.
    holder->SetActive(false);
    // The mode loaders change the scene, and the selection has to survive that so it can be
    // checked afterwards.
    kl::DontDestroyOnLoad(holder);
    selection = holder->AddComponent<CharSelection>();
    // Lock 0 belongs to environment 2 and lock 1 to environment 3.
    for (int i = 0; i < 2; ++i)
      selection->lockEnviromentbtn.emplace_back(GameObject::Create("Lock" + std::to_string(i)));
    // Images 0 to 2 belong to environment 2 and 3 to 5 to environment 3. They start switched off,
    // so an image found on was switched on by the selection.
    for (int i = 0; i < 6; ++i) {
      GameObject* image = GameObject::Create("Open" + std::to_string(i));
      image->SetActive(false);
      selection->Animationimage.emplace_back(image);
    }
    GameObject* loading = GameObject::Create("Loading");
    // Below the holder, the loading screen survives scene loads together with it.
    loading->transform().SetParent(&holder->transform());
    selection->Loading = loading;
    selection->EnoughModeCoinspanel = GameObject::Create("NotEnoughCoins");
    selection->EnoughModeCoinspanel->SetActive(false);
    selection->ability = GameObject::Create("Abilities")->AddComponent<AnimationAbility>();
    for (int i = 0; i < portraitCount; ++i) {
      GameObject* p = GameObject::Create("Portrait" + std::to_string(i));
      // The portraits must hang below the holder before it opens, as the selection's own list is
      // filled from there.
      p->transform().SetParent(&holder->transform());
      auto* portrait = p->AddComponent<UICharSelectionPortrait>();
      portrait->PlayerPrefab = kl::Resources::Load<kl::Prefab>("Hero" + std::to_string(i + 1));
      portrait->Border = p->AddComponent<kl::Image>();
    }
  }
  void Open() {
    holder->SetActive(true);
    world.Frames(1);
  }
  bool LockOn(size_t i) { return selection->lockEnviromentbtn[i]->ActiveSelf(); }
  // Counts the active images in one environment's group of three. first must be 0 or 3, since the
  // list has six entries.
  int ImagesOn(size_t first) {
    int n = 0;
    for (size_t i = first; i < first + 3; ++i)
      n += selection->Animationimage[i]->ActiveSelf() ? 1 : 0;
    return n;
  }
  kl::test::TestWorld world;
  // Declared after world because it is built from it: members are initialised in this order and
  // destroyed in reverse.
  kl::test::AdScreen ads{world};
  GameObject* holder = nullptr;
  CharSelection* selection = nullptr;
};

TEST_F(EnvironmentSelectionTest, AnEnvironmentIsBoughtAtExactlyItsPriceAndNotOneCoinShort) {
  // The last two fields are indices into the lock list and the image list. Environment 3 uses lock
  // 1 and the images from 3 on.
  struct Case {
    std::function<void(CharSelection&)> buy;
    const char* key;
    int price;
    size_t lock;
    size_t firstImage;
  } cases[] = {{&CharSelection::Enviroment2Selection, PrefKeys::UnlockEnv2, 10000, 0, 0},
               {&CharSelection::Enviroment3Selection, PrefKeys::UnlockEnv3, 20000, 1, 3}};
  Build();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Two banners are put up first, so that the empty list further down proves they were hidden.
    ads.ShowOnly({"banner", "rect-banner"});
    // With 9999 coins for a price of 10000 nothing may change: the coins stay, the lock stays and
    // the panel opens.
    kl::Prefs::SetInt(PrefKeys::coins, c.price - 1);
    c.buy(*selection);
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), c.price - 1);
    EXPECT_FALSE(IsFlagSet(c.key));
    EXPECT_TRUE(LockOn(c.lock));
    EXPECT_EQ(ImagesOn(c.firstImage), 0);
    EXPECT_TRUE(selection->EnoughModeCoinspanel->ActiveSelf());
    EXPECT_EQ(ads.Seen(), std::vector<std::string>{}) << "every banner hidden";

    // The panel is closed by hand, so finding it closed later shows that a successful purchase
    // does not open it again.
    selection->EnoughModeCoinspanel->SetActive(false);
    // Five coins more than the price show that the price is subtracted: 10005 becomes 5.
    kl::Prefs::SetInt(PrefKeys::coins, c.price + 5);
    c.buy(*selection);
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 5);
    EXPECT_TRUE(IsFlagSet(c.key));
    EXPECT_FALSE(LockOn(c.lock));
    EXPECT_EQ(ImagesOn(c.firstImage), 3);
    EXPECT_FALSE(selection->EnoughModeCoinspanel->ActiveSelf());
  }
}

TEST_F(EnvironmentSelectionTest, LocksFollowTheKeysAndAGrantCostsNothing) {
  // The flag is set before the selection opens, because the locks are brought in line with the
  // keys at that point.
  SetFlag(PrefKeys::UnlockEnv3);
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 20);
  Build();
  Open();
  EXPECT_TRUE(LockOn(0)) << "completing mode 1 does not open environment 2";
  EXPECT_FALSE(LockOn(1));
  EXPECT_EQ(ImagesOn(3), 3);

  // Three coins are far below the price of 10000, so the unlock cannot have come from a purchase.
  kl::Prefs::SetInt(PrefKeys::coins, 3);
  selection->Enviroment2SelectionLevel();
  EXPECT_TRUE(IsFlagSet(PrefKeys::UnlockEnv2));
  EXPECT_FALSE(LockOn(0));
  EXPECT_EQ(ImagesOn(0), 3);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 3);
}

TEST_F(EnvironmentSelectionTest, EachModeLoaderLoadsItsSceneAndOffersHelpOnItsFirstLevel) {
  struct Case {
    std::function<void(CharSelection&)> load;
    // A pointer to the string member that holds this mode's scene name, so the loop can replace
    // only the name the loader under test should read.
    std::string CharSelection::*scene;
    // The modes begin at levels 0, 20 and 40, and help is due only at the mode's own first level.
    // That is why level 20 gives help in mode 2 but not in mode 3.
    int level;
    bool help;
  } cases[] = {{&CharSelection::loadMode1, &CharSelection::loadLevelOnExit, 0, true},
               {&CharSelection::loadMode2, &CharSelection::loadLevelOnExit1, 20, true},
               {&CharSelection::loadMode3, &CharSelection::loadLevelOnExit2, 40, true},
               {&CharSelection::loadMode1, &CharSelection::loadLevelOnExit, 5, false},
               {&CharSelection::loadMode3, &CharSelection::loadLevelOnExit2, 20, false}};
  Build();
  Open();
  // The default names are checked before the loop overwrites them.
  EXPECT_EQ(selection->loadLevelOnExit, "Game");
  EXPECT_EQ(selection->loadLevelOnExit1, "Game");
  EXPECT_EQ(selection->loadLevelOnExit2, "Game");
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    kl::test::MenuStand stand;
    GameObject* help = stand.Panel("instructionsfirstpanel");
    // Each round first goes to another scene. Otherwise the second round would start in the target
    // scene, and its check would pass without any load.
    kl::SceneManager::LoadScene("SampleTiming");
    world.Frames(2);
    // The previous round left the loading screen off, so it is switched on again to show that this
    // load switches it off.
    selection->Loading->SetActive(true);
    ads.ShowOnly({"rect-banner"});
    kl::Prefs::SetInt(PrefKeys::selectedlevel, c.level);
    selection->*c.scene = "SampleTimingNext";
    c.load(*selection);
    world.Frames(2);
    EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "SampleTimingNext");
    EXPECT_FALSE(selection->Loading->ActiveSelf());
    EXPECT_EQ(ads.Seen(), std::vector<std::string>{"+banner"});
    // The help is a delayed call looked up by name, so a pending call shows that it was scheduled
    // before the panel opens.
    EXPECT_EQ(selection->IsInvoking("Instructionpanel"), c.help);
    world.Seconds(0.9);
    EXPECT_EQ(selection->IsInvoking("Instructionpanel"), c.help) << "help comes 1 s after the load";
    world.Seconds(0.2);
    EXPECT_FALSE(selection->IsInvoking("Instructionpanel"));
    // The stand may have no such panel. The pending call is then the only sign that is checked.
    if (help) {
      EXPECT_EQ(help->ActiveSelf(), c.help);
    }
    // The next round builds its own stand, so this menu has to go first. The frame lets the
    // destruction take effect.
    kl::Destroy(&stand.menu().gameObject());
    world.Frames(1);
  }
}

TEST_F(EnvironmentSelectionTest, AModeWithoutASceneNameLoadsNothing) {
  Build();
  Open();
  selection->loadLevelOnExit1 = "";
  std::string before = kl::SceneManager::ActiveSceneName();
  ads.ShowOnly({"rect-banner"});
  selection->loadMode2();
  // A load would only show after some frames, so checking the scene's name at once would prove
  // nothing.
  world.Frames(2);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), before);
  EXPECT_TRUE(selection->Loading->ActiveSelf());
  std::vector<std::string> log = world.LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "please define a level to load on character selection screen exit"),
            log.end());
  EXPECT_EQ(ads.Seen(), std::vector<std::string>{"+rect-banner"})
      << "the banners stay as they were";
}

TEST_F(EnvironmentSelectionTest, ReturnOrAnyCombatActionRunsTheOpenModesContinueActionsInOrder) {
  Build();
  Open();
  kl::test::MenuStand stand;
  GameObject* mode1 = stand.Panel("Mode1LevelPanel");
  GameObject* mode3 = stand.Panel("Mode3LevelPanel");
  ASSERT_TRUE(mode1 && mode3);
  // Each continue action writes its own mode here, so 0 means that none has run and any other
  // value names the one that ran last.
  kl::Prefs::SetInt(PrefKeys::whichmode, 0);
  kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Return);
  world.Frames(2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 0) << "nothing without an interface manager";

  GameObject::Create("UI")->AddComponent<UIManager>();
  kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Return);
  world.Frames(2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 1) << "modes 2 and 3 are not bought";
  EXPECT_TRUE(mode1->ActiveSelf());
  EXPECT_FALSE(mode3->ActiveSelf()) << "a locked mode's levels stay closed";

  // With both flags set all three actions run, and each overwrites the mode. Ending at 3 therefore
  // also checks their order.
  SetFlag(PrefKeys::UnlockEnv2);
  SetFlag(PrefKeys::UnlockEnv3);
  kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Return);
  world.Frames(2);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 3) << "mode 3's continue runs last";
  EXPECT_TRUE(mode3->ActiveSelf());

  // The value is still 3 from the step before, so without this reset a wrongly handled release
  // would go unnoticed.
  kl::Prefs::SetInt(PrefKeys::whichmode, 0);
  InputEvents::onCombatInputEvent->Raise(INPUTACTION::NONE);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 0) << "a button's release is no action";
  InputEvents::onCombatInputEvent->Raise(INPUTACTION::PUNCH);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 3);

  // The event is global and is raised all the same, so the selection has to stop listening when it
  // is switched off.
  holder->SetActive(false);
  kl::Prefs::SetInt(PrefKeys::whichmode, 0);
  InputEvents::onCombatInputEvent->Raise(INPUTACTION::PUNCH);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 0) << "a closed selection does not listen";
}

TEST_F(EnvironmentSelectionTest, TheStickStepsOnePortraitPerPush) {
  auto* input = GameObject::Create("Input")->AddComponent<InputManager>();
  world.Frames(1);
  input->UseKeyboardInput = true;  // after its first run, which forces the touch controls
  // Built after keyboard input is on, because opening the selection with it clicks the first
  // portrait.
  Build(3);
  Open();
  // Lists every selected portrait and not just the first, so two selected at once would fail the
  // comparison.
  auto selected = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < selection->portraits.size(); ++i) {
      if (selection->portraits[i]->Selected) on.push_back(static_cast<int>(i));
    }
    return on;
  };
  // Reads the hero from the global player data, which shows that a step also makes the choice and
  // does not only move the highlight.
  auto chosen = [&] {
    const auto& hero = *GlobalPlayerData::Player1Prefab;
    return hero ? hero->Name() : std::string("none");
  };
  ASSERT_EQ(selection->portraits.size(), 3u);
  EXPECT_EQ(selected(), std::vector<int>{0}) << "keyboard input clicks the first portrait";
  EXPECT_EQ(chosen(), "Hero1");
  const kl::Color highlight = selection->portraits[0]->BorderColorHighlight;
  EXPECT_EQ(selection->portraits[0]->Border->color, highlight);

  selection->InputEvent({-1, 0});
  EXPECT_EQ(selected(), std::vector<int>{0}) << "left of the first portrait is nothing";
  // The push to the left found no portrait and does not block this one, although the stick was not
  // released in between. The first call steps from 0 to 1, and the two repeats do nothing.
  for (int held = 0; held < 3; ++held)
    selection->InputEvent({1, 0});
  EXPECT_EQ(selected(), std::vector<int>{1}) << "a held push is one step";
  EXPECT_EQ(chosen(), "Hero2");
  EXPECT_EQ(selection->portraits[0]->Border->color, selection->portraits[0]->BorderColorDefault);
  // A zero direction counts as letting go of the stick, and the next push may step again. The
  // first push goes from 1 to 2, and the second finds no portrait further right.
  selection->InputEvent({0, 0});
  selection->InputEvent({1, 0});
  selection->InputEvent({0, 0});
  selection->InputEvent({1, 0});
  EXPECT_EQ(selected(), std::vector<int>{2}) << "the last portrait stays selected";
  selection->InputEvent({0, 0});
  for (int held = 0; held < 3; ++held)
    selection->InputEvent({-1, 0});
  EXPECT_EQ(selected(), std::vector<int>{1}) << "a held push left is one step too";
  EXPECT_EQ(chosen(), "Hero2");
}

TEST(PortraitTest, APortraitChoosesItsHeroOnlyWhereAnEnvironmentSelectionExists) {
  kl::test::TestWorld world;
  // Both portraits get the same HUD sprite but different heroes, each with a border of its own
  // whose colour can be checked.
  auto make = [](const char* name, const char* hero) {
    GameObject* o = GameObject::Create(name);
    auto* p = o->AddComponent<UICharSelectionPortrait>();
    p->PlayerPrefab = kl::Resources::Load<kl::Prefab>(hero);
    p->HUDPortrait = kl::Resources::Load<kl::Sprite>("Hero2Portrait");
    p->Border = o->AddComponent<kl::Image>();
    return p;
  };
  UICharSelectionPortrait* first = make("First", "Hero1");
  UICharSelectionPortrait* second = make("Second", "Hero2");
  // Without this, two null sprites would compare equal further down and the check would pass for
  // nothing.
  ASSERT_TRUE(second->HUDPortrait);

  second->OnClick();
  EXPECT_TRUE(second->Selected);
  EXPECT_EQ(second->Border->color, second->BorderColorHighlight);
  EXPECT_FALSE(*GlobalPlayerData::Player1Prefab) << "no environment selection: no play template";
  // The HUD portrait is set even without an environment selection. Only the hero template depends
  // on one.
  EXPECT_EQ(GlobalPlayerData::PlayerHUDPortrait->get(), second->HUDPortrait.get());

  // Select and Deselect only change how the border looks under the focus. OnClick is what marks a
  // portrait as selected.
  first->Select();
  EXPECT_EQ(first->Border->color, first->BorderColorOver);
  second->Select();
  EXPECT_EQ(second->Border->color, second->BorderColorHighlight) << "a selected border stays";
  first->Deselect();
  EXPECT_EQ(first->Border->color, first->BorderColorDefault);

  GameObject::Create("Selection")->AddComponent<CharSelection>();
  // The click also clears the other portrait's selected mark and border, so one choice replaces
  // the other.
  first->OnClick();
  EXPECT_FALSE(second->Selected);
  EXPECT_EQ(second->Border->color, second->BorderColorDefault);
  EXPECT_EQ((*GlobalPlayerData::Player1Prefab)->Name(), "Hero1");
}

}  // namespace
