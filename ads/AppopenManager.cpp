/*
 * Keeps one app-open ad in appOpenAd and replaces it after use. LoadAd drops the held ad, asks the
 * network for another and, on success, stores it and subscribes its events; the closed event calls
 * LoadAd again. ShowAdIfAvailable shows only what is already held and tests no switch or flag
 * itself: AdsManager::Showappopen does that before calling it.
 */
#include "ads/AppopenManager.h"

#include "platform/log.h"

AppopenManager& AppopenManager::Instance() {
  if (!*instance) *instance = std::make_unique<AppopenManager>();
  return **instance;
}

void AppopenManager::LoadAd() {
  if (appOpenAd) DestroyAd();
  kl::Log::Info("Loading app open ad.");
  kl::Ads::Network* network = kl::Ads::Installed().network;
  if (!network) return;
  // The callback captures a raw `this`. alive_ dies with the manager, so once this pointer has
  // expired no member may be touched.
  std::weak_ptr<int> alive = alive_;
  network->Load(
      kl::Ads::Format::AppOpen, AdmobAppOpenID, kl::Ads::AdRequest{},
      [this, alive](std::shared_ptr<kl::Ads::FullScreenAd> ad,
                    std::optional<kl::Ads::AdError> error) {
        if (alive.expired()) return;
        if (error) {
          kl::Log::Error("App open ad failed to load an ad with error : " + error->message);
          return;
        }
        if (!ad) {
          kl::Log::Error(
              "Unexpected error: App open ad load event fired with  null ad and null "
              "error.");
          return;
        }
        kl::Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
        appOpenAd = ad;
        RegisterEventHandlers(ad);
      });
}

void AppopenManager::DestroyAd() {
  if (!appOpenAd) return;
  kl::Log::Info("Destroying app open ad.");
  appOpenAd->Destroy();
  appOpenAd.reset();
}

// When no ad can be shown this only logs; it starts no load.
void AppopenManager::ShowAdIfAvailable() {
  if (!appOpenAd || !appOpenAd->CanShowAd()) {
    kl::Log::Error("App open ad is not ready yet.");
    return;
  }
  kl::Log::Info("Showing app open ad.");
  appOpenAd->Show();
}

void AppopenManager::RegisterEventHandlers(const std::shared_ptr<kl::Ads::FullScreenAd>& ad) {
  std::weak_ptr<int> alive = alive_;
  kl::Ads::FullScreenEvents events;
  events.paid = [](const kl::Ads::AdValue& v) {
    kl::Log::Info("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
  };
  events.impression = [] { kl::Log::Info("App open ad recorded an impression."); };
  events.clicked = [] { kl::Log::Info("App open ad was clicked."); };
  events.opened = [] { kl::Log::Info("App open ad full screen content opened."); };
  // LoadAd destroys the ad that just closed before it requests the next one.
  events.closed = [this, alive] {
    kl::Log::Info("App open ad full screen content closed.");
    if (!alive.expired()) LoadAd();
  };
  events.failedToOpen = [](const kl::Ads::AdError& e) {
    kl::Log::Error("App open ad failed to open full screen content with error : " + e.message);
  };
  ad->SetEvents(std::move(events));
}
