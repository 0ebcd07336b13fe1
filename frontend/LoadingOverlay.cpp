/*
 * Runs the sequence the loading overlays share. OnEnable calls BeforeRoutine and starts Cover,
 * which claims the instance, swaps the banners and, after the wait, calls AfterWait; derived
 * overlays change the steps through these virtual methods.
 */
#include "frontend/LoadingOverlay.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "frontend/SwitchObject.h"

void LoadingOverlay::OnEnable() {
  BeforeRoutine();
  StartRoutine(Cover());
}

void LoadingOverlay::Update() {
  // From empty the bar is full after about 100 frames, whatever the length of the wait.
  if (fillimage) SetFill(std::min(1.0f, fillimage->FillAmount() + kFillPerFrame));
}

void LoadingOverlay::ShowadRectangleBanner() {
  Ads().ShowBannerRectangle();
}

void LoadingOverlay::AfterWait() {
  Ads().HideAdmobBannerRectangle();
  // Type().name puts the derived overlay's name into the label.
  SwitchObject(Loadingpanel, false, Type().name + ".Loadingpanel");
  SetFill(0);
}

void LoadingOverlay::SetFill(float amount) {
  if (fillimage) fillimage->SetFillAmount(amount);
}

AdsManager& LoadingOverlay::Ads() {
  return *AdsManager::Instance();
}

kl::Routine LoadingOverlay::Cover() {
  ClaimInstance();
  Ads().HideAdmobBannerTop();
  Ads().ShowBannerRectangle();
  if (SchedulesInterstitial()) ScheduleInterstitial();
  co_await kl::Seconds{kCoverSeconds};
  AfterWait();
}
