/*
 * Passes a request for the plain interstitial to the ads manager.
 */
#include "frontend/LoadingGameplay.h"

#include "ads/AdsManager.h"

KL_REGISTER(LoadingGameplay);

void LoadingGameplay::ShowadInterstital() {
  Ads().ShowInterstitial();
}
