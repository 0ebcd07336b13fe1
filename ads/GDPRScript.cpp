/*
 * Runs the consent flow as a chain of callbacks: update the consent information, load a form if
 * one is available, show it if consent is required, then load again once the show has ended. The
 * chain stops when the status is no longer Required, when there is no form, or when a step reports
 * an error.
 */
#include "ads/GDPRScript.h"

#include "platform/log.h"

KL_REGISTER(GDPRScript);

namespace {
kl::Ads::Consent* Module() {
  return kl::Ads::Installed().consent;
}
}  // namespace

void GDPRScript::Start() {
  kl::Ads::Consent* consent = Module();
  if (!consent) return;
  kl::Ads::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.geography = kl::Ads::DebugGeography::EEA;
  request.debugSettings.testDeviceHashedIds = {"Test-111111"};
  kl::Ref<GDPRScript> self = this;
  consent->Update(request, [self](std::optional<kl::Ads::AdError> error) {
    if (GDPRScript* s = self.Get()) s->OnConsentInfoUpdated(error);
  });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<kl::Ads::AdError>& error) {
  if (error) {
    kl::Log::Error(error->message);
    return;
  }
  // The module is not tested for null again: this step is reached only after Start found one.
  if (Module()->IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
  kl::Ref<GDPRScript> self = this;
  Module()->LoadForm(
      [self](std::shared_ptr<kl::Ads::ConsentForm> form, std::optional<kl::Ads::AdError> error) {
        if (GDPRScript* s = self.Get()) s->OnLoadConsentForm(std::move(form), error);
      });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<kl::Ads::ConsentForm> form,
                                   const std::optional<kl::Ads::AdError>& error) {
  if (error) {
    kl::Log::Error(error->message);
    return;
  }
  // Held in a member so that the form outlives this call while it is shown.
  _consentForm = std::move(form);
  if (Module()->Status() != kl::Ads::ConsentStatus::Required || !_consentForm) return;
  kl::Ref<GDPRScript> self = this;
  _consentForm->Show([self](std::optional<kl::Ads::AdError> e) {
    if (GDPRScript* s = self.Get()) s->OnShowForm(e);
  });
}

void GDPRScript::OnShowForm(const std::optional<kl::Ads::AdError>& error) {
  if (error) {
    kl::Log::Error(error->message);
    return;
  }
  // OnLoadConsentForm reads the status afresh and shows the new form only if consent is still
  // required.
  LoadConsentForm();
}
