#pragma once
// The single entry point for advertisements: loads the banners and the full-screen formats of
// the ad network ahead, shows and hides them at the game's fixed points behind the gates
// (internet reachable, the ad system initialised, the remote switches copied in at start-up),
// reloads after use, pays rewarded formats by reward index, and keeps `Showappopenad`, which
// keeps an app-open ad from following another full-screen ad. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/statics.h"

// The outcome reported to callers of ShowRewardVideo.
enum class AdsResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };

class AdsManager : public kl::Component {
  KL_TYPE(AdsManager)
 public:
  kl::Ads::AdPosition Banner_Position = kl::Ads::AdPosition::Top;
  kl::Ads::AdPosition AdaptiveBanner_Position = kl::Ads::AdPosition::Top;
  kl::Ads::AdPosition RectBanner_Position = kl::Ads::AdPosition::Bottom;

  // Gates, copied in from remote configuration at start-up; open only when "Yes".
  std::string RemoteSmallLeftBannerString;   ///< the remote top banner
  std::string RemoteSmallRightBannerString;  ///< the small top banner
  std::string RemoteAppOpenString;
  std::string RemoteRectBannerString;
  std::string RemoteInterstitialString;
  std::string RemoteLevelInterstitialString;
  // The remote switch of the menu's cross-promotion row; "Yes" shows it.
  std::string CustomAds;

  // Ad unit ids, copied in at start-up.
  std::string AdmobRemoteBannerID, AdmobBannerID, AdmobAdaptiveBannerID, RectBannerID,
      AdmobNativeAdvanceID, AdmobIntersID, AdmobLevelInterstitialID, AdmobRewardedIntersID,
      myAdmobRewardedID;

  std::shared_ptr<kl::Ads::BannerView> RemotebannerView, bannerView, adaptivebannerView,
      rectBannerView;
  std::shared_ptr<kl::Ads::FullScreenAd> interstitialAd, levelInterstitialAd,
      _rewardedInterstitialAd, rewardedAd;

  // The single manager.
  static inline kl::Static<kl::Ref<AdsManager>> instance;
  // Set once by InitializeAds; every show and hide needs it.
  static inline kl::Static<bool> isInitialized{false};
  // The reward index of the rewarded request in progress.
  int32_t rewardType = 0;
  // False while a full-screen ad is open and for 3 s of game time after it closes.
  bool Showappopenad = true;

  // The manager; on first use creates a persistent scene object named "AdsManager" carrying it.
  static AdsManager* Instance();
  // Whether the device reports any network reachability.
  static bool InternetReachable();

  void InitializeAds();
  void RequestBanner();
  void RequestInterstitial();
  void RequestLevelInterstitial();
  void RequestRewardedInterstitial();
  void RequestRewardBasedVideo();

  void ShowBannerTop();
  void ShowBannerRectangle();
  void ShowAdmobAdaptiveBannerTop();
  void ShowRemoteBanner();
  void HideAdmobBannerTop();
  void HideAdmobBannerRectangle();
  void HideAdaptiveBannerTop();
  void HideRemoteBannerTop();
  void HideAllBannerAds();
  void DestroyAdmobBannerTop();
  void DestroyAdaptiveBanner();
  void DestroyAdmobRectangle();
  void DestroyRemoteBanner();
  void DestroyInterstitial();
  void DestroyLevelInterstitial();

  void ShowInterstitial();
  void ShowLevelInterstitial();
  // Shows a rewarded format and pays reward `myrewardType` when it has been watched.
  void ShowRewardBasedVideo(int myrewardType);
  void ShowRewardedInterstitial();
  // Shows a rewarded format and reports Finished to `callback` instead of paying.
  void ShowRewardVideo(std::function<void(AdsResult)> callback);
  bool CheckRewardedVideo() { return true; }
  // Pay the reward of `rewardType`.
  void GiveReward();
  void GiveRewardsMine();
  void Resetappopenbool() { Showappopenad = true; }
  void Show_appopen_GameStart();

  void Awake() override;
  void OnApplicationFocus(bool focused) override;

  static void Describe(kl::TypeBuilder<AdsManager>& t) {
    t.Field("Banner_Position", &AdsManager::Banner_Position)
        .Field("AdaptiveBanner_Position", &AdsManager::AdaptiveBanner_Position)
        .Field("RectBanner_Position", &AdsManager::RectBanner_Position)
        .Field("RemoteSmallLeftBannerString", &AdsManager::RemoteSmallLeftBannerString)
        .Field("RemoteSmallRightBannerString", &AdsManager::RemoteSmallRightBannerString)
        .Field("RemoteAppOpenString", &AdsManager::RemoteAppOpenString)
        .Field("RemoteRectBannerString", &AdsManager::RemoteRectBannerString)
        .Field("RemoteInterstitialString", &AdsManager::RemoteInterstitialString)
        .Field("RemoteLevelInterstitialString", &AdsManager::RemoteLevelInterstitialString)
        .Field("CustomAds", &AdsManager::CustomAds)
        .Field("rewardType", &AdsManager::rewardType)
        .Field("Showappopenad", &AdsManager::Showappopenad)
        .Op("InitializeAds", &AdsManager::InitializeAds)
        .Op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Op("ShowLevelInterstitial", &AdsManager::ShowLevelInterstitial)
        .Op("ShowBannerTop", &AdsManager::ShowBannerTop)
        .Op("ShowBannerRectangle", &AdsManager::ShowBannerRectangle)
        .Op("ShowAdmobAdaptiveBannerTop", &AdsManager::ShowAdmobAdaptiveBannerTop)
        .Op("ShowRemoteBanner", &AdsManager::ShowRemoteBanner)
        .Op("HideAdmobBannerTop", &AdsManager::HideAdmobBannerTop)
        .Op("HideAdaptiveBannerTop", &AdsManager::HideAdaptiveBannerTop)
        .Op("HideAdmobBannerRectangle", &AdsManager::HideAdmobBannerRectangle)
        .Op("HideRemoteBannerTop", &AdsManager::HideRemoteBannerTop)
        .Op("HideAllBannerAds", &AdsManager::HideAllBannerAds)
        .Op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
        .Op("GiveReward", &AdsManager::GiveReward)
        .Op("Resetappopenbool", &AdsManager::Resetappopenbool)
        .Op("Show_appopen_GameStart", &AdsManager::Show_appopen_GameStart);
  }

 private:
  kl::Routine Showappopen();
};
