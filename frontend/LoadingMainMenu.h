#pragma once
// The overlay of a level start: the main menu activates it; the level interstitial follows
// 1.5 s after it is enabled.
#include "frontend/LoadingOverlay.h"
#include "platform/statics.h"

class LoadingMainMenu : public LoadingOverlay {
  KL_TYPE_DERIVED(LoadingMainMenu, LoadingOverlay)

  // The overlay of this kind enabled last.
  static inline kl::Static<kl::Ref<LoadingMainMenu>> Instance;

  // Schedules ShowadInterstital in 1.5 s.
  void EnableInvoke() { ScheduleInterstitial(); }
  // Shows the level interstitial.
  void ShowadInterstital();

  static void Describe(kl::TypeBuilder<LoadingMainMenu>& t) {
    t.Op("EnableInvoke", &LoadingMainMenu::EnableInvoke)
        .Op("ShowadInterstital", &LoadingMainMenu::ShowadInterstital);
  }

 protected:
  void ClaimInstance() override { Instance = this; }
  bool SchedulesInterstitial() const override { return true; }
};
