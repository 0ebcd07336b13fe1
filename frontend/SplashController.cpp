/*
 * Chooses the start scene's panel from the stored privacy answer and schedules the delayed steps
 * by operation name. Accepting, by button or by timeout, runs the same code and brings up the
 * loading panel.
 */
#include "frontend/SplashController.h"

#include "ads/AppopenManager.h"
#include "core/PrefKeys.h"
#include "frontend/Links.h"
#include "frontend/SwitchObject.h"
#include "platform/app.h"
#include "platform/prefs.h"

KL_REGISTER(SplashController);

void SplashController::Start() {
  const bool accepted = kl::Prefs::GetInt(PrefKeys::privacy) == 1;
  ShowPanels(accepted);
  // The names passed to Invoke are those given to Op in Describe, so renaming one means changing
  // both.
  if (!accepted) Invoke("Automaticaccept", kAutomaticAcceptDelay);
  Invoke("ShowAppOpen", kAppOpenDelay);
}

void SplashController::ShowPanels(bool loading) {
  SwitchObject(loadingPanel, loading, "SplashController.loadingPanel");
  SwitchObject(privacyPolicy, !loading, "SplashController.privacyPolicy");
}

void SplashController::AcceptPrivacyPolicy() {
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode2, 20);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode3, 40);
  kl::Prefs::SetFloat(PrefKeys::MusicVolume, 0.5f);
  kl::Prefs::SetFloat(PrefKeys::SoundVolume, 0.5f);
  // Start compares with this 1, so later runs go straight to the loading panel.
  kl::Prefs::SetInt(PrefKeys::privacy, 1);
  ShowPanels(true);
}

void SplashController::Automaticaccept() {
  AcceptPrivacyPolicy();
}

void SplashController::ReadPrivacyPolicy() {
  // Without the Links asset nothing is opened.
  if (const Links* links = Links::Get()) kl::Application::OpenURL(links->privacyPolicy);
}

void SplashController::ShowAppOpen() {
  AppopenManager::Instance().ShowAdIfAvailable();
}
