/*
 * Ties banner visibility to the enabling and disabling of scene objects, through the shared
 * AdsManager. The two Show classes go through ShowOrGiveUp, while the two Check classes test
 * reachability and a remote switch themselves.
 */
#include "ads/BannerHolders.h"

#include "ads/AdsManager.h"
#include "platform/game_object.h"
#include "platform/log.h"

KL_REGISTER(ShowSmallBanner);
KL_REGISTER(ShowRectBanner);
KL_REGISTER(CheckInternet);
KL_REGISTER(CheckInternetRecBanner);

namespace {

// Shows the holder's banner, or without a connection hides them all and switches the holder off.
void ShowOrGiveUp(kl::Component& holder, void (AdsManager::*show)()) {
  AdsManager& ads = *AdsManager::Instance();
  // Being reachable is enough to keep the holder on, even if the show call's own gates then refuse
  // the banner.
  if (AdsManager::InternetReachable()) {
    (ads.*show)();
    return;
  }
  ads.HideAllBannerAds();
  holder.gameObject().SetActive(false);
  kl::Log::Info("No Internet");
}

}  // namespace

void ShowSmallBanner::OnEnable() {
  ShowOrGiveUp(*this, &AdsManager::ShowBannerTop);
}
void ShowSmallBanner::OnDisable() {
  // Hides every banner, including one that another holder put up.
  AdsManager::Instance()->HideAllBannerAds();
}

void ShowRectBanner::OnEnable() {
  ShowOrGiveUp(*this, &AdsManager::ShowBannerRectangle);
}
void ShowRectBanner::OnDisable() {
  AdsManager::Instance()->HideAllBannerAds();
}

void CheckInternet::OnEnable() {
  // Tests the same switch that gates ShowBannerTop.
  if (!AdsManager::InternetReachable() ||
      AdsManager::Instance()->RemoteSmallRightBannerString != "Yes")
    gameObject().SetActive(false);
}

void CheckInternetRecBanner::OnEnable() {
  AdsManager& ads = *AdsManager::Instance();
  if (AdsManager::InternetReachable() && ads.RemoteRectBannerString == "Yes") return;
  gameObject().SetActive(false);
  ads.HideAdmobBannerRectangle();
}
