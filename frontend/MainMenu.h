#pragma once
// The controller of the menu screens: the main panel, the ways into hero selection, the ability
// screen and the environment selection, the three level panels of twenty buttons, settings,
// pause, exit confirmation, the link panels, the cross-promotion row and the buttons that trade
// a rewarded ad for coins. It lives in the interface hierarchy that survives scene loads, so it
// exists once per run; level play reaches it through `instance`.
//
// Where it lives: the prefab "Menu" (this component, the level panels, the hero on show, the
// top bar, settings, pause and the overlays) is a child of the interface prefab "UI", so the
// menu exists wherever the interface does, also in a level started on its own, and survives
// scene loads with it. The main panel and the dialogs it opens sit in "UI" itself, because the
// main panel is also the interface manager's screen "Mainmenupanel"; "UI" sets this
// component's references to them, and to the skip button of its game-over screen.
//
// Its operations are split by concern: life cycle and level selection (MainMenu.cpp), panel
// navigation and pause (MainMenuPanels.cpp), settings, links and rewarded ads
// (MainMenuServices.cpp).
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/statics.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphic.h"

class MainMenu : public kl::Component {
  KL_TYPE(MainMenu)

  kl::Ref<kl::GameObject> selectenviroment;         ///< environment (mode) selection panel
  kl::Ref<kl::GameObject> characterselectionpanel;  ///< hero-selection panel (buttons)
  kl::Ref<kl::GameObject> Mainmenupanel;       ///< main panel; the interface screen "Mainmenupanel"
  kl::Ref<kl::GameObject> CharSelectionpanel;  ///< second hero-selection panel (the hero stage)
  kl::Ref<kl::GameObject> Toppanel;            ///< top bar with the coin display
  kl::Ref<kl::GameObject> Abilitypanel;        ///< ability screen
  kl::Ref<kl::GameObject> Mode1LevelPanel;     ///< level panel of mode 1
  kl::Ref<kl::GameObject> Mode2LevelPanel;     ///< level panel of mode 2
  kl::Ref<kl::GameObject> Mode3LevelPanel;     ///< level panel of mode 3
  kl::Ref<kl::GameObject> Abilityanimationplayer;        ///< hero model that demonstrates abilities
  kl::Ref<kl::GameObject> Cancelpanel;                   ///< exit confirmation
  kl::Ref<kl::GameObject> abilityinstructionpanel;       ///< help shown with the ability screen
  kl::Ref<kl::GameObject> Settingpanel;                  ///< music and sound sliders
  kl::Ref<kl::GameObject> Pausepanel;                    ///< pause panel
  kl::Ref<kl::GameObject> Animationcongratulationpanel;  ///< a newly unlocked ability
  kl::Ref<kl::GameObject> RateUspanel;                   ///< link panel: rate this game
  kl::Ref<kl::GameObject> Privacypolicypanel;            ///< link panel: privacy policy
  kl::Ref<kl::GameObject> Moregamespanel;                ///< link panel: the maker's games
  kl::Ref<kl::GameObject> Skipbtn;  ///< skip-level button of the game-over screen
  std::vector<kl::Ref<kl::GameObject>> locklevelbtns;  ///< lock overlay per global level (60)
  std::vector<kl::Ref<kl::GameObject>> Animation1;     ///< unlocked visual per global level (60)
  kl::Ref<kl::Slider> musicSlider;                     ///< music volume, 0 silent .. 1 full
  kl::Ref<kl::Slider> soundSlider;                     ///< click-sound volume, 0 .. 1
  kl::Ref<kl::GameObject> Fullgarage;                  ///< 3D hero stage (the garage)
  kl::Ref<kl::GameObject> congratulationimage;         ///< level-complete congratulation image
  kl::Ref<kl::GameObject> levelfailimage;              ///< level-fail image
  kl::Ref<kl::GameObject> Mainmenuplayer;              ///< hero model on the main panel
  kl::Ref<kl::GameObject> PleaseWait;                  ///< waiting overlay before the pause panel
  kl::Ref<kl::Text> cointext;                          ///< coin count on the top bar
  kl::Ref<kl::Text> CoinTextSpin;                      ///< coin count on the spin-wheel panel
  std::vector<kl::Ref<kl::GameObject>> instructions;   ///< per-mode help (3)
  kl::Ref<kl::GameObject> instructionsfirstpanel;      ///< first-level help panel
  std::vector<kl::Ref<kl::GameObject>>
      backbtnNext;                            ///< level panels' back buttons after a return (3)
  kl::Ref<kl::GameObject> Backbtnmodeselect;  ///< back button of the environment selection
  std::vector<kl::Ref<kl::GameObject>> CustomAdsHome;  ///< cross-promotion buttons
  kl::Ref<kl::GameObject> CharacterBack;               ///< back button of hero selection
  kl::Ref<kl::GameObject> mode1levelback;              ///< back button of the mode-1 level panel
  kl::Ref<kl::GameObject> loadingpanelmainmenu;        ///< loading overlay while a level loads
  kl::Ref<kl::GameObject> CheckInternet;               ///< internet-check panel
  kl::Ref<kl::GameObject> CongratulationAward;         ///< award panel of a paid coin reward

  // The single instance, set when the menu is initialised.
  static inline kl::Static<kl::Ref<MainMenu>> instance;

  static constexpr int kLevelsPerMode = 20;
  static constexpr float kLevelLoadDelay = 3.0f;     ///< s from a level button to the loader
  static constexpr float kPauseInterstitial = 1.5f;  ///< s from pause to the level interstitial
  static constexpr float kPausePanelDelay = 3.0f;    ///< s from pause to the pause panel
  static constexpr int kMenuScene = 1;               ///< build index of the menu scene

  // Life cycle and level selection (MainMenu.cpp).
  void OnEnable() override;
  void Start() override { InitMainMenu(); }
  void Update() override;
  void InitMainMenu();
  void mode1levels() { OpenLevels(1); }
  void mode2levels();
  void mode3levels() { OpenLevels(3); }
  // Unlocks every level button up to each mode's frontier (unlocklevel, unlocklevelMode2,
  // unlocklevelMode3). Nothing ever locks a button again.
  void CheckUnlockLevel();
  void Loadlevel(int i);
  void AfterCompleteNextBtn();

  // Navigation and pause (MainMenuPanels.cpp).
  void Play();
  void SelectMode();
  void SelectModeBack();
  void LevelModeBack();
  void levelpanel();
  void abilitybtn();
  void Abilityback();
  void Abilitybackmainmenu();
  void Characterbackbackmainmenu();
  void FirstInstructionspanel();
  void setting();
  void Exit();
  void yes();
  void skipbtnfunctionOn();
  void skipbtnfunctionOff();
  void OffInternet();
  void DisableAds();
  void ShowLoading();
  void pause();
  void showPausePanel();
  void resume();
  void SkipBeforeLevelComplete();

  // Settings, links and ads (MainMenuServices.cpp).
  void SetMusicVolume();
  void SetSoundVolume();
  void Rateus();
  void privacypolicy();
  void moregames();
  void CustomAds(int i);
  void ShowInterstitalAd();
  void ShowLevelInterstitalAd();
  void RectangleBannershow();
  void BannerHide();
  void HideAdsCoins();
  void ShowandHideBanner();
  void HideBannerTop();
  void Watchvideoad() { RequestReward(0); }
  void DoubleUpCoins() { RequestReward(4); }
  void WatchvideoadForCharacter() { RequestReward(5); }
  void WatchvideoadForMove() { RequestReward(6); }
  void TwoXCoins() { RequestReward(9); }
  void ThreeXCoins() { RequestReward(10); }
  void FourXCoins() { RequestReward(11); }
  void FiveXCoins() { RequestReward(12); }

  static void Describe(kl::TypeBuilder<MainMenu>& t);

 private:
  // Applies the unlocking rule to the buttons first..last (global levels) up to `frontier`.
  void UnlockRange(int first, int last, int frontier);
  // Opens the level panel of `mode` (1-3) after refreshing that mode's buttons.
  void OpenLevels(int mode);
  // The level panel of `mode` (1-3).
  kl::GameObject* LevelPanel(int mode) const;
  // Turns the level bootstrap's camera on or off (skipped with a log line without one).
  void BootstrapCamera(bool on);
  // Plays the click sound of the "Sound" object.
  void PlayClick();
  // The audio source on the scene object called `name` ("Music", "Sound"), or nullptr after a
  // log line saying what it was wanted `for`.
  static kl::AudioSource* NamedSource(const char* name, const char* purpose);
  // Hands `address` to the system when the device can reach the network, then closes `panel`.
  void OpenLink(const std::string& address, kl::GameObject* panel);
  void RequestReward(int index);
};

// Switches an object on or off; an unset reference is skipped.
inline void SetShown(const kl::Ref<kl::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
