/*
 * Switches the menu's panels and keeps level progress in preferences. InitMainMenu fills the
 * controls, then reads Nextbtnclick: 1 to 3 means a return from a level of that mode and leads to
 * its level panel or to the mode choice. OpenLevels shows a mode's unlocked levels; Loadlevel
 * stores the chosen one, covers the screen and schedules the load. Levels are numbered through all
 * three modes, kLevelsPerMode to each, so the mode follows from the number. InitMainMenu and
 * AfterCompleteNextBtn both delete Nextbtnclick, so whichever runs first handles the return.
 */
#include "frontend/MainMenu.h"

#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/AdRewardScreens.h"
#include "frontend/LoadingMainMenu.h"
#include "frontend/MenuPeer.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"

KL_REGISTER(MainMenu);

namespace {

constexpr const char* kWhoMainMenu = "MainMenu";

// The frontier key of mode 1-3.
const char* FrontierKey(int mode) {
  // A mode other than 2 or 3 falls through to the first mode's key.
  if (mode == 2) return PrefKeys::unlocklevelMode2;
  if (mode == 3) return PrefKeys::unlocklevelMode3;
  return PrefKeys::unlocklevel;
}

}  // namespace

void MainMenu::OnEnable() {
  // Only the exact text "Yes" shows the entries; any other value hides them each time the menu is
  // enabled.
  bool shown = AdsManager::Instance()->CustomAds == "Yes";
  for (const kl::Ref<kl::GameObject>& entry : CustomAdsHome)
    SetShown(entry, shown);
}

void MainMenu::Update() {
  // Read afresh each frame, so a change made elsewhere, such as the deduction in
  // HeroStageBase::Buy, shows without anyone telling the menu.
  if (cointext) cointext->text = std::to_string(kl::Prefs::GetInt(PrefKeys::coins));
}

// Loading3 runs this by its reflected name after a completed level. Everything up to the check of
// Nextbtnclick happens on each call; the rest depends on whether the player is returning from a
// level.
void MainMenu::InitMainMenu() {
  instance = this;
  InstallAdRewardScreens();
  if (musicSlider) musicSlider->SetValue(kl::Prefs::GetFloat(PrefKeys::MusicVolume));
  if (kl::AudioSource* music = NamedSource("Music", "the menu music")) music->Play();
  if (soundSlider) soundSlider->SetValue(kl::Prefs::GetFloat(PrefKeys::SoundVolume));
  std::string coins = std::to_string(kl::Prefs::GetInt(PrefKeys::coins));
  if (cointext) cointext->text = coins;
  if (CoinTextSpin) CoinTextSpin->text = coins;

  int next = kl::Prefs::GetInt(PrefKeys::Nextbtnclick);
  // Any value outside 1 to 3 counts as a fresh entry, and the key is then left as it is.
  bool returning = next >= 1 && next <= 3;
  if (Mainmenupanel && !returning) {
    AdsManager::Instance()->HideAdaptiveBannerTop();
    // The menu hierarchy is created with the top bar and the hero on show hidden, since it may
    // be created inside a level; a fresh entry into the menu scene shows them.
    if (kl::SceneManager::ActiveSceneBuildIndex() == kMenuScene) {
      SetShown(Toppanel, true);
      SetShown(Mainmenuplayer, true);
    }
  }
  if (!returning) return;

  int s = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  if (next == 1)
    MenuPeer::Call(kWhoMainMenu, "UIManager", "CloseMenu", std::string("Mainmenupanel"));
  // Deleted once read, so that the next call is a fresh entry and does not open the level panel
  // again.
  kl::Prefs::DeleteKey(PrefKeys::Nextbtnclick);
  // Mode 1 has its main panel closed through UIManager above; modes 2 and 3 switch it off
  // directly.
  if (next != 1) SetShown(Mainmenupanel, false);
  SetShown(Mainmenuplayer, false);
  // The right side is the last level of mode `next`: for mode 2 it is 2 * kLevelsPerMode - 1.
  // Having played that one, the player gets the mode choice; after an earlier level, the same
  // mode's level panel.
  if (s >= next * kLevelsPerMode - 1) {
    SetShown(Backbtnmodeselect, true);
    SetShown(selectenviroment, true);
  } else {
    // Modes count from 1 and the list from 0; the size check covers a list with fewer than three
    // entries.
    if (static_cast<size_t>(next - 1) < backbtnNext.size()) SetShown(backbtnNext[next - 1], true);
    if (kl::GameObject* panel = LevelPanel(next)) panel->SetActive(true);
  }
}

// Gives nullptr both for a mode outside 1 to 3 and for a panel that is not set, so callers test
// the result before using it.
kl::GameObject* MainMenu::LevelPanel(int mode) const {
  if (mode == 1) return Mode1LevelPanel.Get();
  if (mode == 2) return Mode2LevelPanel.Get();
  if (mode == 3) return Mode3LevelPanel.Get();
  return nullptr;
}

// Opens levels `first` to `last` as far as `frontier`, which is itself included: with first 0 and
// frontier 2, levels 0, 1 and 2 open. A frontier below `first` opens none. Locks are only taken
// off here, never put back.
void MainMenu::UnlockRange(int first, int last, int frontier) {
  for (int g = first; g <= frontier && g <= last; ++g) {
    size_t i = static_cast<size_t>(g);
    // Both lists are indexed by the level number across all modes, so each needs an entry for the
    // level. The first gap ends the run with one error line instead of one for each later level.
    if (i >= locklevelbtns.size() || i >= Animation1.size()) {
      kl::Log::Error("MainMenu: no level button for level " + std::to_string(g));
      return;
    }
    SetShown(locklevelbtns[i], false);
    SetShown(Animation1[i], true);
  }
}

void MainMenu::CheckUnlockLevel() {
  for (int mode = 1; mode <= 3; ++mode) {
    // Mode 1 starts at 0, mode 2 at kLevelsPerMode and mode 3 at twice that. The frontiers are
    // stored as numbers on this same scale, not counted from the start of their mode.
    int first = (mode - 1) * kLevelsPerMode;
    UnlockRange(first, first + kLevelsPerMode - 1, kl::Prefs::GetInt(FrontierKey(mode)));
  }
}

void MainMenu::mode2levels() {
  kl::Log::Info("we have unlocked mode twos " +
                std::to_string(kl::Prefs::GetInt(PrefKeys::unlocklevelMode2)));
  OpenLevels(2);
}

// Expects a mode from 1 to 3. The locks are brought up to date before the panel is activated, so
// the panel opens with the current progress. The mode is also stored in whichmode.
void MainMenu::OpenLevels(int mode) {
  int first = (mode - 1) * kLevelsPerMode;
  UnlockRange(first, first + kLevelsPerMode - 1, kl::Prefs::GetInt(FrontierKey(mode)));
  if (kl::GameObject* panel = LevelPanel(mode)) panel->SetActive(true);
  SetShown(selectenviroment, false);
  SetShown(Toppanel, true);
  kl::Prefs::SetInt(PrefKeys::whichmode, mode);
  // The first instruction entry belongs to mode 1; a mode without an entry opens without
  // instructions.
  if (static_cast<size_t>(mode - 1) < instructions.size()) SetShown(instructions[mode - 1], true);
}

// Takes a level number counted across all modes. The number is stored before anything else, and
// the load itself comes later through a scheduled call, so the overlay has time to cover the
// screen.
void MainMenu::Loadlevel(int i) {
  kl::Prefs::SetInt(PrefKeys::selectedlevel, i);
  SetShown(Mainmenupanel, false);
  SetShown(Mainmenuplayer, false);
  // Must come before the lookup below: the overlay claims its Instance in the routine it starts
  // when enabled.
  SetShown(loadingpanelmainmenu, true);
  if (LoadingMainMenu* overlay = LoadingMainMenu::Instance->Get()) {
    overlay->EnableInvoke();
  } else {
    kl::Log::Error("MainMenu: no LoadingMainMenu instance: EnableInvoke skipped");
  }
  for (int mode = 1; mode <= 3; ++mode) {
    if (kl::GameObject* panel = LevelPanel(mode)) panel->SetActive(false);
  }
  SetShown(Toppanel, false);

  int stored = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  // A number outside the three modes has no loader, so only the click sounds; the panels stay
  // switched off and the number stays stored.
  if (stored < 0 || stored >= 3 * kLevelsPerMode) {
    PlayClick();
    return;
  }
  // Integer division finds the mode: level kLevelsPerMode - 1 gives 0 + 1 = 1, and level
  // kLevelsPerMode gives 1 + 1 = 2.
  int mode = stored / kLevelsPerMode + 1;
  // The operation name is built from the mode, "loadMode1" to "loadMode3", so CharSelection must
  // keep operations with exactly these names.
  MenuPeer::Schedule(kWhoMainMenu, "CharSelection", "loadMode" + std::to_string(mode),
                     kLevelLoadDelay);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, i);
  kl::Log::Info("selectedlevelNO" + std::to_string(mode) + std::to_string(i));
  PlayClick();
}

// Handles the return from a level much as InitMainMenu does, but also sets every back button and,
// after a mode's last level, calls on CharSelection for the next mode. Without a pending
// Nextbtnclick only the sleep timeout is set.
void MainMenu::AfterCompleteNextBtn() {
  int s = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  int n = kl::Prefs::GetInt(PrefKeys::Nextbtnclick);
  if (n >= 1 && n <= 3) {
    kl::Prefs::DeleteKey(PrefKeys::Nextbtnclick);
    SetShown(Mainmenupanel, false);
    SetShown(Mainmenuplayer, false);
    // True for each level of mode n but its last, so there are levels left on this mode's panel.
    if (s < n * kLevelsPerMode - 1) {
      if (kl::GameObject* panel = LevelPanel(n)) panel->SetActive(true);
      // Leaves just one back button on: for n = 2 that is index 1, and the others go off.
      for (size_t b = 0; b < backbtnNext.size(); ++b)
        SetShown(backbtnNext[b], static_cast<int>(b) == n - 1);
    } else {
      // Mode 1 leads on to the second environment and mode 2 to the third; mode 3 has none after
      // it, so nothing is called.
      if (n == 1) MenuPeer::Call(kWhoMainMenu, "CharSelection", "Enviroment2SelectionLevel");
      if (n == 2) MenuPeer::Call(kWhoMainMenu, "CharSelection", "Enviroment3SelectionLevel");
      // The mode choice uses Backbtnmodeselect, so the level panels' own back buttons all go off
      // first.
      for (const kl::Ref<kl::GameObject>& b : backbtnNext)
        SetShown(b, false);
      SetShown(Backbtnmodeselect, true);
      SelectMode();
    }
  }
  kl::Application::SetSleepTimeout(-1);
}

// The strings are what callers by name look up: Loading3 finds InitMainMenu through FindOp.
// Changing one here still compiles but breaks such callers at run time.
void MainMenu::Describe(kl::TypeBuilder<MainMenu>& t) {
  t.Field("selectenviroment", &MainMenu::selectenviroment)
      .Field("characterselectionpanel", &MainMenu::characterselectionpanel)
      .Field("Mainmenupanel", &MainMenu::Mainmenupanel)
      .Field("CharSelectionpanel", &MainMenu::CharSelectionpanel)
      .Field("Toppanel", &MainMenu::Toppanel)
      .Field("Abilitypanel", &MainMenu::Abilitypanel)
      .Field("Mode1LevelPanel", &MainMenu::Mode1LevelPanel)
      .Field("Mode2LevelPanel", &MainMenu::Mode2LevelPanel)
      .Field("Mode3LevelPanel", &MainMenu::Mode3LevelPanel)
      .Field("Abilityanimationplayer", &MainMenu::Abilityanimationplayer)
      .Field("Cancelpanel", &MainMenu::Cancelpanel)
      .Field("abilityinstructionpanel", &MainMenu::abilityinstructionpanel)
      .Field("Settingpanel", &MainMenu::Settingpanel)
      .Field("Pausepanel", &MainMenu::Pausepanel)
      .Field("Animationcongratulationpanel", &MainMenu::Animationcongratulationpanel)
      .Field("RateUspanel", &MainMenu::RateUspanel)
      .Field("Privacypolicypanel", &MainMenu::Privacypolicypanel)
      .Field("Moregamespanel", &MainMenu::Moregamespanel)
      .Field("Skipbtn", &MainMenu::Skipbtn)
      .Field("locklevelbtns", &MainMenu::locklevelbtns)
      .Field("Animation1", &MainMenu::Animation1)
      .Field("musicSlider", &MainMenu::musicSlider)
      .Field("soundSlider", &MainMenu::soundSlider)
      .Field("Fullgarage", &MainMenu::Fullgarage)
      .Field("congratulationimage", &MainMenu::congratulationimage)
      .Field("levelfailimage", &MainMenu::levelfailimage)
      .Field("Mainmenuplayer", &MainMenu::Mainmenuplayer)
      .Field("PleaseWait", &MainMenu::PleaseWait)
      .Field("cointext", &MainMenu::cointext)
      .Field("CoinTextSpin", &MainMenu::CoinTextSpin)
      .Field("instructions", &MainMenu::instructions)
      .Field("instructionsfirstpanel", &MainMenu::instructionsfirstpanel)
      .Field("backbtnNext", &MainMenu::backbtnNext)
      .Field("Backbtnmodeselect", &MainMenu::Backbtnmodeselect)
      .Field("CustomAdsHome", &MainMenu::CustomAdsHome)
      .Field("CharacterBack", &MainMenu::CharacterBack)
      .Field("mode1levelback", &MainMenu::mode1levelback)
      .Field("loadingpanelmainmenu", &MainMenu::loadingpanelmainmenu)
      .Field("CheckInternet", &MainMenu::CheckInternet)
      .Field("CongratulationAward", &MainMenu::CongratulationAward)
      .Op("InitMainMenu", &MainMenu::InitMainMenu)
      .Op("mode1levels", &MainMenu::mode1levels)
      .Op("mode2levels", &MainMenu::mode2levels)
      .Op("mode3levels", &MainMenu::mode3levels)
      .Op("CheckUnlockLevel", &MainMenu::CheckUnlockLevel)
      .Op("Loadlevel", &MainMenu::Loadlevel)
      .Op("AfterCompleteNextBtn", &MainMenu::AfterCompleteNextBtn)
      .Op("Play", &MainMenu::Play)
      .Op("SelectMode", &MainMenu::SelectMode)
      .Op("SelectModeBack", &MainMenu::SelectModeBack)
      .Op("LevelModeBack", &MainMenu::LevelModeBack)
      .Op("levelpanel", &MainMenu::levelpanel)
      .Op("abilitybtn", &MainMenu::abilitybtn)
      .Op("Abilityback", &MainMenu::Abilityback)
      .Op("Abilitybackmainmenu", &MainMenu::Abilitybackmainmenu)
      .Op("Characterbackbackmainmenu", &MainMenu::Characterbackbackmainmenu)
      .Op("FirstInstructionspanel", &MainMenu::FirstInstructionspanel)
      .Op("setting", &MainMenu::setting)
      .Op("Exit", &MainMenu::Exit)
      .Op("yes", &MainMenu::yes)
      .Op("skipbtnfunctionOn", &MainMenu::skipbtnfunctionOn)
      .Op("skipbtnfunctionOff", &MainMenu::skipbtnfunctionOff)
      .Op("OffInternet", &MainMenu::OffInternet)
      .Op("DisableAds", &MainMenu::DisableAds)
      .Op("ShowLoading", &MainMenu::ShowLoading)
      .Op("pause", &MainMenu::pause)
      .Op("showPausePanel", &MainMenu::showPausePanel)
      .Op("resume", &MainMenu::resume)
      .Op("SkipBeforeLevelComplete", &MainMenu::SkipBeforeLevelComplete)
      .Op("SetMusicVolume", &MainMenu::SetMusicVolume)
      .Op("SetSoundVolume", &MainMenu::SetSoundVolume)
      .Op("Rateus", &MainMenu::Rateus)
      .Op("privacypolicy", &MainMenu::privacypolicy)
      .Op("moregames", &MainMenu::moregames)
      .Op("CustomAds", &MainMenu::CustomAds)
      .Op("ShowInterstitalAd", &MainMenu::ShowInterstitalAd)
      .Op("ShowLevelInterstitalAd", &MainMenu::ShowLevelInterstitalAd)
      .Op("RectangleBannershow", &MainMenu::RectangleBannershow)
      .Op("BannerHide", &MainMenu::BannerHide)
      .Op("HideAdsCoins", &MainMenu::HideAdsCoins)
      .Op("ShowandHideBanner", &MainMenu::ShowandHideBanner)
      .Op("HideBannerTop", &MainMenu::HideBannerTop)
      .Op("Watchvideoad", &MainMenu::Watchvideoad)
      .Op("DoubleUpCoins", &MainMenu::DoubleUpCoins)
      .Op("WatchvideoadForCharacter", &MainMenu::WatchvideoadForCharacter)
      .Op("WatchvideoadForMove", &MainMenu::WatchvideoadForMove)
      .Op("TwoXCoins", &MainMenu::TwoXCoins)
      .Op("ThreeXCoins", &MainMenu::ThreeXCoins)
      .Op("FourXCoins", &MainMenu::FourXCoins)
      .Op("FiveXCoins", &MainMenu::FiveXCoins);
}
