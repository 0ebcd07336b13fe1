/*
 * While enabled, this component listens for remote configuration loads. Each load schedules a
 * delayed step that copies the scene's ids and positions, together with the remote strings, into
 * the two ad manager singletons. Initialisation comes after that copying, and hiding the banners
 * comes last.
 */
#include "ads/InitializeAdsManager.h"

#include "ads/AdsManager.h"
#include "ads/AppopenManager.h"
#include "services/remote/RemoteConfigManager.h"

KL_REGISTER(InitializeAdsManager);

using Halvane::RemoteData::RemoteConfigManager;
using N = Halvane::RemoteData::RemoteConfigParameterName;

void InitializeAdsManager::OnEnable() {
  RemoteConfigManager::Instance()->AddListener(this, &InitializeAdsManager::OnRemoteConfigLoad);
}

void InitializeAdsManager::OnDisable() {
  // Reads the stored pointer and skips the removal when it is null, since the manager may already
  // be gone when this object is disabled.
  if (RemoteConfigManager* remote = *RemoteConfigManager::sInstance) remote->RemoveListener(this);
}

void InitializeAdsManager::OnRemoteConfigLoad() {
  // The string must match the name given to Op in Describe, so rename both together.
  Invoke("Start111", 1.0f);
}

void InitializeAdsManager::Start111() {
  AdsManager& ads = *AdsManager::Instance();
  AppopenManager& appOpen = AppopenManager::Instance();
  ads.Banner_Position = SmallBannerPosition;
  ads.AdaptiveBanner_Position = AdaptiveBannerPosition;
  ads.RectBanner_Position = RectBannerPosition;
  const RemoteConfigManager& remote = *RemoteConfigManager::Instance();
  ads.RemoteSmallLeftBannerString = remote.GetStringValue(N::RemoteSmallBannerLeft);
  ads.RemoteAppOpenString = remote.GetStringValue(N::adMobAppOpen);
  ads.RemoteSmallRightBannerString = remote.GetStringValue(N::RemoteSmallBannerRight);
  ads.RemoteRectBannerString = remote.GetStringValue(N::RemoteRecBanner);
  ads.RemoteInterstitialString = remote.GetStringValue(N::RemoteInterstital);
  ads.RemoteLevelInterstitialString = remote.GetStringValue(N::RemoteLevelInterstital);
  ads.CustomAds = remote.GetStringValue(N::CustomAds);
  appOpen.AdmobAppOpenID = AppOpenID;
  ads.AdmobRemoteBannerID = RemoteSmallBannerID;
  ads.AdmobBannerID = SmallBannerID;
  ads.AdmobAdaptiveBannerID = AdaptiveBannerID;
  ads.AdmobNativeAdvanceID = NativeAdvanceID;
  ads.RectBannerID = RectBannerID;
  ads.AdmobIntersID = InterstitialID;
  ads.AdmobLevelInterstitialID = LevelInterstitialID;
  ads.AdmobRewardedIntersID = RewardedInterstitialID;
  ads.myAdmobRewardedID = RewardedID;
  // Runs after the assignments above so that the ids and remote strings are in place when the ads
  // start.
  ads.InitializeAds();
  ads.HideAllBannerAds();
}
