/*
 * Shows the level interstitial, not the plain one, when called.
 */
#include "frontend/LoadingMainMenu.h"

#include "ads/AdsManager.h"

KL_REGISTER(LoadingMainMenu);

void LoadingMainMenu::ShowadInterstital() {
  Ads().ShowLevelInterstitial();
}
