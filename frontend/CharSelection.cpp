/*
 * Runs the screen on which the player picks a mode: it sells environments 2 and 3, opens a mode's
 * level list, loads the mode's scene and moves the selection between portraits. Stored flags say
 * which environments are owned, and the lock buttons and images follow them. Continuing stores the
 * mode number, and the loadMode operations load the scene as a separate step. Input comes from two
 * static events while the component is enabled and from the Return key in Update.
 */
#include "frontend/CharSelection.h"

#include <string>

#include "ads/AdsManager.h"
#include "core/Economy.h"
#include "core/GlobalPlayerData.h"
#include "core/InputEvents.h"
#include "core/PrefKeys.h"
#include "frontend/AdRewardScreens.h"
#include "frontend/AnimationAbility.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuPeer.h"
#include "frontend/UICharSelectionPortrait.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"

KL_REGISTER(CharSelection);

namespace {
constexpr const char* kWhoCharSelection = "CharSelection";
// Environment 2 owns images 0 to 2 and environment 3 images 3 to 5, so the first image of each
// must stay this far apart.
constexpr size_t kImagesPerEnviroment = 3;
}  // namespace

// The values are the ownership key, the index of the lock button and the index of the first image.
// The lock index also selects the price in the economy's environment table, so both lists must
// keep the same order.
const CharSelection::Enviroment CharSelection::kEnviroment2{PrefKeys::UnlockEnv2, 0, 0};
const CharSelection::Enviroment CharSelection::kEnviroment3{PrefKeys::UnlockEnv3, 1, 3};

void CharSelection::Describe(kl::TypeBuilder<CharSelection>& t) {
  t.Field("loadLevelOnExit", &CharSelection::loadLevelOnExit)
      .Field("loadLevelOnExit1", &CharSelection::loadLevelOnExit1)
      .Field("loadLevelOnExit2", &CharSelection::loadLevelOnExit2)
      .Field("rightButtonDown", &CharSelection::rightButtonDown)
      .Field("leftButtonDown", &CharSelection::leftButtonDown)
      .Field("portraits", &CharSelection::portraits)
      .Field("Loading", &CharSelection::Loading)
      .Field("lockEnviromentbtn", &CharSelection::lockEnviromentbtn)
      .Field("Animationimage", &CharSelection::Animationimage)
      .Field("ability", &CharSelection::ability)
      .Field("EnoughModeCoinspanel", &CharSelection::EnoughModeCoinspanel)
      .Op("Checkunlockenviroment", &CharSelection::Checkunlockenviroment)
      .Op("Enviroment2Selection", &CharSelection::Enviroment2Selection)
      .Op("Enviroment3Selection", &CharSelection::Enviroment3Selection)
      .Op("Enviroment2SelectionLevel", &CharSelection::Enviroment2SelectionLevel)
      .Op("Enviroment3SelectionLevel", &CharSelection::Enviroment3SelectionLevel)
      .Op("OnContinueButtonClickmode1", &CharSelection::OnContinueButtonClickmode1)
      .Op("OnContinueButtonClickmode2", &CharSelection::OnContinueButtonClickmode2)
      .Op("OnContinueButtonClickmode3", &CharSelection::OnContinueButtonClickmode3)
      .Op("loadMode1", &CharSelection::loadMode1)
      .Op("loadMode2", &CharSelection::loadMode2)
      .Op("loadMode3", &CharSelection::loadMode3)
      .Op("Instructionpanel", &CharSelection::Instructionpanel)
      .Op("ShowBanner", &CharSelection::ShowBanner);
}

void CharSelection::OnEnable() {
  // Each subscription has its counterpart in OnDisable, so a disabled screen gets no input and
  // enabling it again does not subscribe it twice.
  InputEvents::onInputEvent->Subscribe(this, &CharSelection::InputEvent);
  InputEvents::onCombatInputEvent->Subscribe(this, &CharSelection::CombatInputEvent);
  Instance = this;
}

void CharSelection::OnDisable() {
  InputEvents::onInputEvent->Unsubscribe(this, &CharSelection::InputEvent);
  InputEvents::onCombatInputEvent->Unsubscribe(this, &CharSelection::CombatInputEvent);
}

void CharSelection::Start() {
  Instance = this;
  InstallAdRewardScreens();
  // Whatever the field held is replaced by the portraits found among the children, and the order
  // they are found in is the order left and right step through.
  portraits.clear();
  for (UICharSelectionPortrait* p :
       gameObject().GetComponentsInChildren<UICharSelectionPortrait>(true))
    portraits.emplace_back(p);
  if (MenuPeer::Find("InputManager")) {
    bool pad = MenuPeer::BoolField(kWhoCharSelection, "InputManager", "UseJoypadInput", false);
    bool keyboard =
        MenuPeer::BoolField(kWhoCharSelection, "InputManager", "UseKeyboardInput", false);
    // Pad and keyboard players need a portrait to start from, because InputEvent does nothing
    // while none is selected.
    if ((pad || keyboard) && !portraits.empty()) Click(0);
  }
  Checkunlockenviroment();
  if (AnimationAbility* a = ability.Get())
    a->Checkunlockanimation();
  else
    kl::Log::Error("CharSelection: no ability component");
}

void CharSelection::Update() {
  if (kl::Input::GetKeyDown(kl::KeyCode::Return)) ContinueAll();
  coins_.Show(kWhoCharSelection);
}

void CharSelection::ShowUnlocked(const Enviroment& env, bool unlocked) {
  // The lock button follows the state both ways, but the images are only ever switched on; for a
  // locked environment they stay as they were.
  if (env.lock < lockEnviromentbtn.size() && lockEnviromentbtn[env.lock])
    lockEnviromentbtn[env.lock]->SetActive(!unlocked);
  if (!unlocked) return;
  for (size_t i = env.firstImage; i < env.firstImage + kImagesPerEnviroment; ++i) {
    if (i < Animationimage.size() && Animationimage[i]) Animationimage[i]->SetActive(true);
  }
}

void CharSelection::Checkunlockenviroment() {
  for (const Enviroment* env : {&kEnviroment2, &kEnviroment3})
    ShowUnlocked(*env, IsFlagSet(env->key));
}

void CharSelection::Buy(const Enviroment& env) {
  const Economy* economy = Economy::Get();
  if (!economy) return;
  const int price = economy->environments[env.lock].price;
  int coins = kl::Prefs::GetInt(PrefKeys::coins);
  // Too few coins change nothing in the store: with 300 coins and a price of 500 the lock stays,
  // the panel opens and the banners are hidden. With 500 coins the environment is granted and 0
  // remain.
  if (coins < price) {
    if (env.lock < lockEnviromentbtn.size() && lockEnviromentbtn[env.lock])
      lockEnviromentbtn[env.lock]->SetActive(true);
    if (EnoughModeCoinspanel) EnoughModeCoinspanel->SetActive(true);
    AdsManager::Instance()->HideAllBannerAds();
    return;
  }
  Grant(env);
  kl::Prefs::SetInt(PrefKeys::coins, coins - price);
}

void CharSelection::Grant(const Enviroment& env) {
  // Grants without looking at coins. Buy calls it after its price check, while the two
  // SelectionLevel operations call it directly and so unlock for free.
  SetFlag(env.key);
  ShowUnlocked(env, true);
}

void CharSelection::Enviroment2Selection() {
  Buy(kEnviroment2);
}
void CharSelection::Enviroment3Selection() {
  Buy(kEnviroment3);
}
void CharSelection::Enviroment2SelectionLevel() {
  Grant(kEnviroment2);
}
void CharSelection::Enviroment3SelectionLevel() {
  Grant(kEnviroment3);
}

// `levels` is the menu method that opens the level list of the mode, which lets the three buttons
// share this code.
void CharSelection::Continue(void (MainMenu::*levels)(), int mode) {
  // Without a UIManager nothing happens at all, and the stored mode stays as it was. A missing
  // menu, in contrast, skips just the panel and the level list.
  if (!MenuPeer::Find("UIManager")) return;
  if (MainMenu* menu = MenuLinks::Menu(kWhoCharSelection)) {
    if (menu->Toppanel) menu->Toppanel->SetActive(false);
    (menu->*levels)();
  }
  kl::Prefs::SetInt(PrefKeys::whichmode, mode);
}

void CharSelection::OnContinueButtonClickmode1() {
  Continue(&MainMenu::mode1levels, 1);
}
void CharSelection::OnContinueButtonClickmode2() {
  Continue(&MainMenu::mode2levels, 2);
}
void CharSelection::OnContinueButtonClickmode3() {
  Continue(&MainMenu::mode3levels, 3);
}

void CharSelection::ContinueAll() {
  // Only into modes the player may enter: the cards of modes not bought hide their continue
  // buttons, and a key or action must not open their levels either.
  OnContinueButtonClickmode1();
  // Each call overwrites the stored mode, so the last one allowed decides: with neither
  // environment owned it ends as 1, with just environment 2 as 2, and with environment 3 as 3.
  if (IsFlagSet(kEnviroment2.key)) OnContinueButtonClickmode2();
  if (IsFlagSet(kEnviroment3.key)) OnContinueButtonClickmode3();
}

void CharSelection::LoadMode(const std::string& scene, int firstLevel) {
  // An unset scene name ends the call before the loading panel or the banners are touched.
  if (scene.empty()) {
    kl::Log::Info("please define a level to load on character selection screen exit");
    return;
  }
  kl::SceneManager::LoadScene(scene);
  if (Loading) Loading->SetActive(false);
  // Levels are numbered across the modes, which start at 0, 20 and 40. In mode 2 a selected level
  // of 20 schedules the instructions one second later, and 21 does not.
  if (kl::Prefs::GetInt(PrefKeys::selectedlevel) == firstLevel) Invoke("Instructionpanel", 1.0f);
  AdsManager* ads = AdsManager::Instance();
  ads->ShowBannerTop();
  ads->HideAdmobBannerRectangle();
}

void CharSelection::loadMode1() {
  LoadMode(loadLevelOnExit, 0);
}
void CharSelection::loadMode2() {
  LoadMode(loadLevelOnExit1, 20);
}
void CharSelection::loadMode3() {
  LoadMode(loadLevelOnExit2, 40);
}

void CharSelection::Instructionpanel() {
  int level = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  // The level is read again because this is also an operation that can be called by itself,
  // without the test in LoadMode.
  if (level != 0 && level != 20 && level != 40) return;
  if (MainMenu* menu = MenuLinks::Menu(kWhoCharSelection)) menu->FirstInstructionspanel();
}

// Gives the first selected portrait, or -1 when none is; callers must test for that before using
// it as an index.
int CharSelection::SelectedPortrait() const {
  for (size_t i = 0; i < portraits.size(); ++i) {
    if (portraits[i] && portraits[i]->Selected) return static_cast<int>(i);
  }
  return -1;
}

void CharSelection::Click(size_t portrait) {
  // An index past the end or an empty slot is ignored.
  if (portrait < portraits.size() && portraits[portrait]) portraits[portrait]->OnClick();
}

void CharSelection::InputEvent(kl::Vector2 direction) {
  // A centred stick or released key re-arms both directions. Until then a held direction counts as
  // one step, however many events it sends.
  if (direction.x == 0) {
    leftButtonDown = false;
    rightButtonDown = false;
    return;
  }
  if (direction.x < 0 && !leftButtonDown) {
    leftButtonDown = true;
    int i = SelectedPortrait();
    // The selection does not wrap: at index 0, or at -1 with nothing selected, it stays put. The
    // old buttons are reset before the click so that the reset cannot undo the new selection.
    if (i > 0) {
      portraits[static_cast<size_t>(i)]->ResetAllButtons();
      Click(static_cast<size_t>(i - 1));
    }
  } else if (direction.x > 0 && !rightButtonDown) {
    rightButtonDown = true;
    int i = SelectedPortrait();
    // With four portraits, index 3 gives 4 < 4 and the selection stays on the last one. The sign
    // is tested first because casting -1 to size_t would give a huge number.
    if (i >= 0 && static_cast<size_t>(i) + 1 < portraits.size()) {
      portraits[static_cast<size_t>(i)]->ResetAllButtons();
      Click(static_cast<size_t>(i + 1));
    }
  }
}

void CharSelection::CombatInputEvent(INPUTACTION action) {
  // NONE is what the release of an on-screen button sends; it is no action.
  if (action != INPUTACTION::NONE) ContinueAll();
}

void CharSelection::SelectPlayer(const std::shared_ptr<kl::Prefab>& player) {
  GlobalPlayerData::Player1Prefab = player;
}

void CharSelection::ShowBanner() {
  AdsManager::Instance()->ShowBannerTop();
}
