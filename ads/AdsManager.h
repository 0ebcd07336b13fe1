#pragma once
// The single entry point for advertisements. Until the ad system exists, each request writes
// an info log line naming it and is recorded in `requests`, so the flow that asks for ads can
// be followed and tested.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

class AdsManager : public kl::Component {
  KL_TYPE(AdsManager)

  // The single manager.
  static inline kl::Static<kl::Ref<AdsManager>> instance;
  // The manager; on first use creates a persistent scene object named "AdsManager" carrying it.
  // Main thread.
  static AdsManager* Instance();

  // The requests made so far, by operation name, in order.
  std::vector<std::string> requests;

  void ShowInterstitial();
  void HideAdmobBannerTop();
  void ShowBannerRectangle();

  void Awake() override;

  static void Describe(kl::TypeBuilder<AdsManager>& t) {
    t.Op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Op("HideAdmobBannerTop", &AdsManager::HideAdmobBannerTop)
        .Op("ShowBannerRectangle", &AdsManager::ShowBannerRectangle);
  }

 private:
  void Record(const char* request);
};
