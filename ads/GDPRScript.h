#pragma once
// The ad network's privacy-consent flow: refresh the consent information when first run, load a
// form when one is available, and show it for as long as consent is required.
#include <memory>
#include <optional>

#include "platform/ads.h"
#include "platform/component.h"

class GDPRScript : public kl::Component {
  KL_TYPE(GDPRScript)
 public:
  std::shared_ptr<kl::Ads::ConsentForm> _consentForm;

  void Start() override;
  void OnConsentInfoUpdated(const std::optional<kl::Ads::AdError>& error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<kl::Ads::ConsentForm> form,
                         const std::optional<kl::Ads::AdError>& error);
  void OnShowForm(const std::optional<kl::Ads::AdError>& error);

  static void Describe(kl::TypeBuilder<GDPRScript>& t) { (void)t; }
};
