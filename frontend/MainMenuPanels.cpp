// The menu's navigation between its panels, and pause.
#include "ads/AdsManager.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuPeer.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

// The first argument of every MenuPeer call in the methods below.
constexpr const char* kWhoMenuPanels = "MainMenu";

// Dereferences the result unchecked, so an ads manager must be available before a panel method
// that shows or hides a banner runs.
AdsManager& Ads() {
  return *AdsManager::Instance();
}

}  // namespace

// In the panel methods that call this, the value is the opposite of what Fullgarage gets: the hero
// stage and this camera take turns. Keep the two in step when adding a screen.
void MainMenu::BootstrapCamera(bool on) {
  if (kl::GameObject* camera = MenuPeer::ObjectField(kWhoMenuPanels, "LevelInit", "Camera")) {
    camera->SetActive(on);
  }
}

void MainMenu::PlayClick() {
  if (kl::AudioSource* sound = NamedSource("Sound", "the click")) sound->Play();
}

// Hero selection is spread over characterselectionpanel, CharSelectionpanel and Fullgarage, so the
// three are switched on together here and off together on leaving.
void MainMenu::Play() {
  SetShown(CharacterBack, true);
  SetShown(mode1levelback, false);
  SetShown(Fullgarage, true);
  SetShown(characterselectionpanel, true);
  SetShown(CharSelectionpanel, true);
  SetShown(Mainmenupanel, false);
  SetShown(Mainmenuplayer, false);
  BootstrapCamera(false);
}

// Switches off both the main panel and the hero-selection objects, so it works from either screen.
void MainMenu::SelectMode() {
  SetShown(selectenviroment, true);
  SetShown(Mainmenupanel, false);
  SetShown(characterselectionpanel, false);
  SetShown(Fullgarage, false);
  SetShown(CharSelectionpanel, false);
  Ads().HideAdaptiveBannerTop();
  Ads().HideAdmobBannerRectangle();
  BootstrapCamera(true);
}

// Leads back to hero selection, not to the main panel.
void MainMenu::SelectModeBack() {
  SetShown(selectenviroment, false);
  SetShown(characterselectionpanel, true);
  SetShown(Fullgarage, true);
  SetShown(CharSelectionpanel, true);
  BootstrapCamera(false);
  // Clears the loading object of hero selection, which may still be on from the way forward.
  if (kl::GameObject* loading = MenuPeer::ObjectField(kWhoMenuPanels, "CharSelection", "Loading")) {
    loading->SetActive(false);
  }
}

// Closes all three level panels, so it need not know which mode was open.
void MainMenu::LevelModeBack() {
  SetShown(selectenviroment, true);
  for (int mode = 1; mode <= 3; ++mode) {
    if (kl::GameObject* panel = LevelPanel(mode)) panel->SetActive(false);
  }
}

// Only clears hero selection away; the level panel itself is opened elsewhere, by OpenLevels.
void MainMenu::levelpanel() {
  SetShown(characterselectionpanel, false);
  SetShown(Fullgarage, false);
  SetShown(CharSelectionpanel, false);
  BootstrapCamera(true);
}

// The hero stage stays on behind the ability screen while both selection panels go.
void MainMenu::abilitybtn() {
  SetShown(Abilitypanel, true);
  SetShown(Abilityanimationplayer, true);
  SetShown(abilityinstructionpanel, true);
  BootstrapCamera(false);
  SetShown(Fullgarage, true);
  SetShown(characterselectionpanel, false);
  SetShown(CharSelectionpanel, false);
  Ads().HideAdmobBannerTop();
}

// Leaves Fullgarage and the bootstrap camera alone, because abilitybtn already put both in the
// state hero selection needs.
void MainMenu::Abilityback() {
  SetShown(characterselectionpanel, true);
  SetShown(CharSelectionpanel, true);
  SetShown(Abilitypanel, false);
  SetShown(Abilityanimationplayer, false);
}

void MainMenu::Abilitybackmainmenu() {
  SetShown(Mainmenupanel, true);
  SetShown(Mainmenuplayer, true);
  SetShown(Fullgarage, false);
  SetShown(Abilitypanel, false);
  SetShown(Abilityanimationplayer, false);
}

void MainMenu::Characterbackbackmainmenu() {
  SetShown(Mainmenupanel, true);
  SetShown(Mainmenuplayer, true);
  SetShown(Fullgarage, false);
  SetShown(characterselectionpanel, false);
  SetShown(CharSelectionpanel, false);
  // The fallback of -1 means no hero index could be read, and the check below then skips the
  // lookup. With an index of 2, the model in Players[2] is hidden.
  int shown =
      MenuPeer::IntField(kWhoMenuPanels, "CharacterSelectionController1", "currentplayer", -1);
  if (shown >= 0) {
    if (kl::GameObject* model = MenuPeer::ObjectField(
            kWhoMenuPanels, "CharacterSelectionController1", "Players", shown)) {
      model->SetActive(false);
    }
  }
  Ads().HideAdmobBannerTop();
}

void MainMenu::FirstInstructionspanel() {
  SetShown(instructionsfirstpanel, true);
}

void MainMenu::setting() {
  SetShown(Settingpanel, true);
  PlayClick();
}

void MainMenu::Exit() {
  SetShown(Cancelpanel, true);
}

void MainMenu::yes() {
  kl::Application::Quit();
}

void MainMenu::skipbtnfunctionOn() {
  SetShown(Skipbtn, true);
}

void MainMenu::skipbtnfunctionOff() {
  SetShown(Skipbtn, false);
}

void MainMenu::OffInternet() {
  SetShown(CheckInternet, false);
}

// Hides just the rectangle banner before the loading overlay appears; no lasting ad setting
// changes here.
void MainMenu::DisableAds() {
  Ads().HideAdmobBannerRectangle();
  SetShown(loadingpanelmainmenu, true);
}

void MainMenu::ShowLoading() {
  SetShown(loadingpanelmainmenu, true);
}

// Shows the waiting overlay at once, then schedules the interstitial after 1.5 s and the pause
// panel after 3 s. Both methods are found by their names as text, so renaming either means
// changing the string too.
void MainMenu::pause() {
  SetShown(PleaseWait, true);
  Invoke("ShowLevelInterstitalAd", kPauseInterstitial);
  Invoke("showPausePanel", kPausePanelDelay);
}

void MainMenu::showPausePanel() {
  SetShown(PleaseWait, false);
  // Time stops here and not in pause(), so the game keeps running during the 3 s wait.
  kl::Time::SetTimeScale(0);
  SetShown(Pausepanel, true);
  Ads().ShowBannerRectangle();
  Ads().HideAdmobBannerTop();
}

// Undoes showPausePanel: time runs again and the top banner replaces the rectangle one. The scale
// is set to 1 whatever it was before the pause.
void MainMenu::resume() {
  kl::Time::SetTimeScale(1);
  SetShown(Pausepanel, false);
  PlayClick();
  Ads().HideAdmobBannerRectangle();
  Ads().ShowBannerTop();
}

void MainMenu::SkipBeforeLevelComplete() {
  MenuPeer::Call(kWhoMenuPanels, "UIManager", "ShowMenu", std::string("LevelComplete"));
}
