#pragma once
// The overlay of the way back from a completed level: it closes the "LevelComplete" screen
// after 3 s and a second later hands over to the main menu, which opens the level panel the
// result screen asked for. CompleteLevel_ADlogic shows an interstitial after every
// `levelCountFix`-th level.
#include "frontend/LoadingOverlay.h"
#include "platform/statics.h"

class Loading3 : public LoadingOverlay {
  KL_TYPE_DERIVED(Loading3, LoadingOverlay)

  // Levels between interstitials: an interstitial follows the levels whose number is a multiple
  // of this; 0 selects level 0 only, -1 every level.
  int levelCountFix = 0;
  kl::Ref<kl::GameObject> AdLoading;  ///< the ad-loading caption
  kl::Ref<kl::GameObject> Loading;    ///< the plain-loading caption

  static constexpr float kMainMenuDelay = 1.0f;  ///< s from closing the screen to the menu

  // The overlay of this kind enabled last.
  static inline kl::Static<kl::Ref<Loading3>> Instance;

  // Closes the overlay and runs the main menu's InitMainMenu.
  void MainMenuStart();
  // Shows the interstitial and swaps the captions when `selectedlevel` is one of the selected
  // levels; otherwise nothing.
  void CompleteLevel_ADlogic();

  static void Describe(kl::TypeBuilder<Loading3>& t) {
    t.Field("levelCountFix", &Loading3::levelCountFix)
        .Field("AdLoading", &Loading3::AdLoading)
        .Field("Loading", &Loading3::Loading)
        .Op("MainMenuStart", &Loading3::MainMenuStart)
        .Op("CompleteLevel_ADlogic", &Loading3::CompleteLevel_ADlogic);
  }

 protected:
  void ClaimInstance() override { Instance = this; }
  void BeforeRoutine() override;
  void AfterWait() override;
};
