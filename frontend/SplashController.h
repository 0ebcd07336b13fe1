#pragma once
// The start scene: on the first run the privacy panel asks the player to accept the privacy
// policy (taken as accepted after 25 s); once accepted, the loading panel shows at once. The
// app-open ad is requested 9 s after the scene starts in either case.
#include "platform/component.h"

class SplashController : public kl::Component {
  KL_TYPE(SplashController)

  kl::Ref<kl::GameObject> loadingPanel;   ///< the loading bar's panel (carries Loading)
  kl::Ref<kl::GameObject> privacyPolicy;  ///< the privacy panel with its accept and read buttons

  static constexpr float kAutomaticAcceptDelay = 25.0f;  ///< s without an answer until accepted
  static constexpr float kAppOpenDelay = 9.0f;           ///< s from the first run to the ad

  void Start() override;
  // Writes the first-run defaults (levels 20 and 40 open, both volumes half), sets `privacy`
  // and swaps the privacy panel for the loading panel.
  void AcceptPrivacyPolicy();
  // The same as AcceptPrivacyPolicy, for the player who did not answer.
  void Automaticaccept();
  // Hands the privacy policy's address (the "Links" asset) to the system.
  void ReadPrivacyPolicy();
  void ShowAppOpen();

  static void Describe(kl::TypeBuilder<SplashController>& t) {
    t.Field("loadingPanel", &SplashController::loadingPanel)
        .Field("privacyPolicy", &SplashController::privacyPolicy)
        .Op("AcceptPrivacyPolicy", &SplashController::AcceptPrivacyPolicy)
        .Op("Automaticaccept", &SplashController::Automaticaccept)
        .Op("ReadPrivacyPolicy", &SplashController::ReadPrivacyPolicy)
        .Op("ShowAppOpen", &SplashController::ShowAppOpen);
  }

 private:
  void ShowPanels(bool loading);
};
