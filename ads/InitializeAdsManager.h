#pragma once
// Starts the ad system once remote configuration has loaded: one second after each load it hands
// the ad managers their unit ids, banner positions and remote gates, initialises the ad system
// (the first time only) and hides every banner. The ids and positions are scene data.
#include <string>

#include "platform/ads.h"
#include "platform/component.h"

class InitializeAdsManager : public kl::Component {
  KL_TYPE(InitializeAdsManager)
 public:
  std::string AppOpenID, RemoteSmallBannerID, SmallBannerID, AdaptiveBannerID, NativeAdvanceID,
      RectBannerID, InterstitialID, LevelInterstitialID, RewardedInterstitialID, RewardedID;
  kl::Ads::AdPosition SmallBannerPosition = kl::Ads::AdPosition::Top;
  kl::Ads::AdPosition AdaptiveBannerPosition = kl::Ads::AdPosition::Top;
  kl::Ads::AdPosition RectBannerPosition = kl::Ads::AdPosition::Bottom;

  void OnEnable() override;
  void OnDisable() override;
  void OnRemoteConfigLoad();
  void Start111();

  static void Describe(kl::TypeBuilder<InitializeAdsManager>& t) {
    using C = InitializeAdsManager;
    t.Field("AppOpenID", &C::AppOpenID)
        .Field("RemoteSmallBannerID", &C::RemoteSmallBannerID)
        .Field("SmallBannerID", &C::SmallBannerID)
        .Field("SmallBannerPosition", &C::SmallBannerPosition)
        .Field("AdaptiveBannerID", &C::AdaptiveBannerID)
        .Field("AdaptiveBannerPosition", &C::AdaptiveBannerPosition)
        .Field("NativeAdvanceID", &C::NativeAdvanceID)
        .Field("RectBannerID", &C::RectBannerID)
        .Field("RectBannerPosition", &C::RectBannerPosition)
        .Field("InterstitialID", &C::InterstitialID)
        .Field("LevelInterstitialID", &C::LevelInterstitialID)
        .Field("RewardedInterstitialID", &C::RewardedInterstitialID)
        .Field("RewardedID", &C::RewardedID)
        .Op("Start111", &C::Start111);
  }
};
