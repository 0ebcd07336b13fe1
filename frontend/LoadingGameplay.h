#pragma once
// An overlay that schedules no interstitial of its own; ShowadInterstital is for the scene's
// controls.
#include "frontend/LoadingOverlay.h"
#include "platform/statics.h"

class LoadingGameplay : public LoadingOverlay {
  KL_TYPE_DERIVED(LoadingGameplay, LoadingOverlay)

  // The overlay of this kind enabled last.
  static inline kl::Static<kl::Ref<LoadingGameplay>> Instance;

  // Shows the interstitial.
  void ShowadInterstital();

  static void Describe(kl::TypeBuilder<LoadingGameplay>& t) {
    t.Op("ShowadInterstital", &LoadingGameplay::ShowadInterstital);
  }

 protected:
  void ClaimInstance() override { Instance = this; }
};
