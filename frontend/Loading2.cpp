/*
 * Adds two captions to the shared overlay: ShowadInterstital switches to the plain one, and
 * AfterWait switches back to the ad caption for the next showing.
 */
#include "frontend/Loading2.h"

#include "ads/AdsManager.h"
#include "frontend/SwitchObject.h"
#include "platform/time.h"

KL_REGISTER(Loading2);

void Loading2::BeforeRoutine() {
  SetFill(0);
  // The cover wait runs on game time, so a time scale left at 0 by a pause would keep the overlay
  // up.
  kl::Time::SetTimeScale(1);
}

void Loading2::AfterWait() {
  Ads().ShowBannerTop();
  Ads().HideAdmobBannerRectangle();
  SwitchObject(Loadingpanel, false, "Loading2.Loadingpanel");
  SetFill(0);
  SwitchObject(AdLoading, true, "Loading2.AdLoading");
  SwitchObject(Loading, false, "Loading2.Loading");
}

void Loading2::ShowadInterstital() {
  Ads().ShowInterstitial();
  SwitchObject(AdLoading, false, "Loading2.AdLoading");
  SwitchObject(Loading, true, "Loading2.Loading");
}
