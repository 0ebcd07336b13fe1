/*
 * Handles the buttons of the result screens, mostly in two steps: a press gives feedback at once
 * and an Invoke runs the real work later. RestartLevel leads to RestartScene, Next to
 * NextLevelLoad, and OnContinueButtonHome loads the menu scene itself, then has loadHomeMode
 * rebuild the menu. The stored mode decides which level scene is loaded and which ad reward is
 * asked for. The menu is looked up again in each step, and a missing one costs only the steps that
 * need it.
 */
#include "level/GameOverScrn.h"

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/AnimationScenecontroller.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuPeer.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/ui/ButtonFlicker.h"
#include "player/ui/UIManager.h"

KL_REGISTER(GameOverScrn);

namespace {

constexpr const char* kWho = "GameOverScrn";
constexpr const char* kAnimationScene = "AnimationScene";

// The menu's single instance, or nullptr with an error log line naming the step skipped.
MainMenu* Menu(const char* step) {
  // For example, Menu("hiding the pause panel") without a menu logs "GameOverScrn: no MainMenu
  // instance: hiding the pause panel skipped". Callers must still test the result.
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) kl::Log::Error(std::string(kWho) + ": no MainMenu instance: " + step + " skipped");
  return menu;
}

// Returns the stored mode if it is 1 to 3 and 0 for anything else, so callers can use the result
// as a condition: a stored 4 counts as no mode.
int Mode() {
  int m = kl::Prefs::GetInt(PrefKeys::whichmode);
  return m >= 1 && m <= 3 ? m : 0;
}

// Leaving the cut-scene scene: every screen closes and its environment is hidden.
void LeaveAnimationScene(UIManager& ui) {
  ui.DisableAllScreens();
  if (AnimationScenecontroller* scene = AnimationScenecontroller::Instance->Get()) {
    scene->EnviromentAnimation();
  } else {
    kl::Log::Error(
        "GameOverScrn: no AnimationScenecontroller instance: EnviromentAnimation skipped");
  }
}

void SwapBannersForPlay() {
  AdsManager::Instance()->HideAdmobBannerRectangle();
  AdsManager::Instance()->ShowBannerTop();
}

}  // namespace

void GameOverScrn::Describe(kl::TypeBuilder<GameOverScrn>& t) {
  t.Field("Home", &GameOverScrn::Home)
      .Field("ContinueButtonSFXOnClick", &GameOverScrn::ContinueButtonSFXOnClick)
      .Field("restartInProgress", &GameOverScrn::restartInProgress)
      .Field("Loading", &GameOverScrn::Loading)
      .Field("LoadingNextBtn", &GameOverScrn::LoadingNextBtn)
      .Op("RestartLevel", &GameOverScrn::RestartLevel)
      .Op("RestartScene", &GameOverScrn::RestartScene)
      .Op("OnContinueButtonHome", &GameOverScrn::OnContinueButtonHome)
      .Op("loadHomeMode", &GameOverScrn::loadHomeMode)
      .Op("Next", &GameOverScrn::Next)
      .Op("NextLevelLoad", &GameOverScrn::NextLevelLoad)
      .Op("Skiplevel", &GameOverScrn::Skiplevel)
      .Op("InterstitalShow", &GameOverScrn::InterstitalShow);
}

void GameOverScrn::OnEnable() {
  // Without a menu there is no help to close (the screens are built before the menu wakes).
  if (MainMenu* menu = MainMenu::instance->Get()) SetShown(menu->instructionsfirstpanel, false);
}

void GameOverScrn::RestartLevel() {
  // The flag goes up before the delayed call, so a second press during the 3 seconds returns here
  // and cannot queue another reload.
  if (restartInProgress) return;
  kl::Time::SetTimeScale(1);
  restartInProgress = true;
  SetShown(Loading, true);
  if (MainMenu* menu = Menu("hiding the pause panel")) SetShown(menu->Pausepanel, false);
  GlobalAudioPlayer::PlaySFX("ButtonStart");
  if (auto* flicker = GetComponentInChildren<ButtonFlicker>()) flicker->StartButtonFlicker();
  Invoke("RestartScene", kRestartDelay);
}

void GameOverScrn::RestartScene() {
  if (int mode = Mode()) {
    if (kl::SceneManager::ActiveSceneName() == kAnimationScene) {
      if (UIManager* ui = kl::FindObjectOfType<UIManager>()) LeaveAnimationScene(*ui);
      // This object can outlive the scene load, so the flag and the overlay are reset by hand; a
      // flag left set would make RestartLevel ignore the next press.
      restartInProgress = false;
      SetShown(Loading, false);
      // The cut-scene is not reloaded; the mode picks the level's build index instead: mode 1
      // gives 2 + 1 - 1 = 2, mode 3 gives 4.
      kl::SceneManager::LoadScene(kFirstLevelScene + mode - 1);
    } else {
      restartInProgress = false;
      SetShown(Loading, false);
      kl::SceneManager::LoadScene(kl::SceneManager::ActiveSceneName());
    }
  }
  SwapBannersForPlay();
}

// Without a UIManager only the click sound plays. The menu is rebuilt by a delayed call, after the
// load has been requested, not in this call.
void GameOverScrn::OnContinueButtonHome() {
  GlobalAudioPlayer::PlaySFX(ContinueButtonSFXOnClick);
  if (!kl::FindObjectOfType<UIManager>()) return;
  kl::Time::SetTimeScale(1);
  MainMenu* menu = Menu("the pause panel and top bar");
  if (menu) SetShown(menu->Pausepanel, false);
  kl::SceneManager::LoadScene(Home);
  if (menu) SetShown(menu->Toppanel, true);
  Invoke("loadHomeMode", kHomeMenuDelay);
}

void GameOverScrn::loadHomeMode() {
  if (Home.empty()) {
    kl::Log::Info("please define a level to load on character selection screen exit");
    return;
  }
  if (MainMenu* menu = Menu("rebuilding the main panel")) {
    SetShown(menu->Mainmenuplayer, true);
    menu->InitMainMenu();
  }
}

void GameOverScrn::Next() {
  SetShown(LoadingNextBtn, true);
  Invoke("NextLevelLoad", kNextDelay);
}

void GameOverScrn::NextLevelLoad() {
  int mode = Mode();
  if (!mode) return;
  if (kl::SceneManager::ActiveSceneName() == kAnimationScene) {
    if (UIManager* ui = kl::FindObjectOfType<UIManager>()) LeaveAnimationScene(*ui);
  }
  // Saved before the menu scene loads, because LevelInit::ShowMenuAtStart reads this key and does
  // not open its start screen when it holds 1 to 3.
  kl::Prefs::SetInt(PrefKeys::Nextbtnclick, mode);
  if (MainMenu* menu = Menu("showing the top bar")) SetShown(menu->Toppanel, true);
  kl::SceneManager::LoadScene(kMenuScene);
  MenuPeer::Call(kWho, "AnimationAbility", "CheckAnimationlLock");
}

void GameOverScrn::Skiplevel() {
  // The mode goes along with the request; with no valid mode no ad is asked for.
  if (int mode = Mode()) AdsManager::Instance()->ShowRewardBasedVideo(mode);
}

void GameOverScrn::InterstitalShow() {
  AdsManager::Instance()->ShowInterstitial();
}
