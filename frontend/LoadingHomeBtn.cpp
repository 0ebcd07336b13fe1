/*
 * Shows the plain interstitial when the overlay's scheduled call arrives.
 */
#include "frontend/LoadingHomeBtn.h"

#include "ads/AdsManager.h"

KL_REGISTER(LoadingHomeBtn);

void LoadingHomeBtn::ShowadInterstital() {
  Ads().ShowInterstitial();
}
