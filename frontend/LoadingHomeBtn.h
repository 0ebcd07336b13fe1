#pragma once
// The overlay of the way home from a level: as the level start's, with the plain interstitial.
#include "frontend/LoadingOverlay.h"
#include "platform/statics.h"

class LoadingHomeBtn : public LoadingOverlay {
  KL_TYPE_DERIVED(LoadingHomeBtn, LoadingOverlay)

  // The overlay of this kind enabled last.
  static inline kl::Static<kl::Ref<LoadingHomeBtn>> Instance;

  // Schedules ShowadInterstital in 1.5 s.
  void EnableInvoke() { ScheduleInterstitial(); }
  // Shows the interstitial.
  void ShowadInterstital();

  static void Describe(kl::TypeBuilder<LoadingHomeBtn>& t) {
    t.Op("EnableInvoke", &LoadingHomeBtn::EnableInvoke)
        .Op("ShowadInterstital", &LoadingHomeBtn::ShowadInterstital);
  }

 protected:
  void ClaimInstance() override { Instance = this; }
  bool SchedulesInterstitial() const override { return true; }
};
