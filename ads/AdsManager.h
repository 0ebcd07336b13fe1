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
  // The remote switch of the menu's cross-promotion row; "Yes" shows it.
  std::string CustomAds;

  void ShowInterstitial();
  void ShowLevelInterstitial();
  void ShowBannerTop();
  void HideAdmobBannerTop();
  void HideAdaptiveBannerTop();
  void ShowBannerRectangle();
  void HideAdmobBannerRectangle();
  void HideAllBannerAds();
  // A rewarded ad paying reward `myrewardType`; recorded as "ShowRewardBasedVideo <index>".
  void ShowRewardBasedVideo(int myrewardType);

  void Awake() override;

  static void Describe(kl::TypeBuilder<AdsManager>& t) {
    t.Field("CustomAds", &AdsManager::CustomAds)
        .Op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Op("ShowLevelInterstitial", &AdsManager::ShowLevelInterstitial)
        .Op("ShowBannerTop", &AdsManager::ShowBannerTop)
        .Op("HideAdmobBannerTop", &AdsManager::HideAdmobBannerTop)
        .Op("HideAdaptiveBannerTop", &AdsManager::HideAdaptiveBannerTop)
        .Op("ShowBannerRectangle", &AdsManager::ShowBannerRectangle)
        .Op("HideAdmobBannerRectangle", &AdsManager::HideAdmobBannerRectangle)
        .Op("HideAllBannerAds", &AdsManager::HideAllBannerAds)
        .Op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
  }

 private:
  void Record(const std::string& request);
};
