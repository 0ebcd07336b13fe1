#pragma once
// An overlay with two captions, the ad-loading one and the plain-loading one; it restores the
// normal time scale when enabled and shows the top banner again when it closes.
#include "frontend/LoadingOverlay.h"
#include "platform/statics.h"

class Loading2 : public LoadingOverlay {
  KL_TYPE_DERIVED(Loading2, LoadingOverlay)

  kl::Ref<kl::GameObject> AdLoading;  ///< the ad-loading caption
  kl::Ref<kl::GameObject> Loading;    ///< the plain-loading caption

  // The overlay of this kind enabled last.
  static inline kl::Static<kl::Ref<Loading2>> Instance;

  // Shows the interstitial and swaps the ad-loading caption for the plain one.
  void ShowadInterstital();

  static void Describe(kl::TypeBuilder<Loading2>& t) {
    t.Field("AdLoading", &Loading2::AdLoading)
        .Field("Loading", &Loading2::Loading)
        .Op("ShowadInterstital", &Loading2::ShowadInterstital);
  }

 protected:
  void ClaimInstance() override { Instance = this; }
  void BeforeRoutine() override;
  void AfterWait() override;
};
