#pragma once
// The app-open ad manager: one per process, created on first use and never destroyed. Keeps one
// app-open ad loaded and shows it on request; after a shown ad closes it loads the next one.
// Main thread.
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/statics.h"

class AppopenManager {
 public:
  // The manager; creates it on first use.
  static AppopenManager& Instance();

  // The app-open ad unit id, set by the ad start-up before the first load.
  std::string AdmobAppOpenID;
  std::shared_ptr<kl::Ads::FullScreenAd> appOpenAd;

  // Drops a held ad and loads a new one.
  void LoadAd();
  // Shows the loaded app-open ad, if it can be shown.
  void ShowAdIfAvailable();
  void DestroyAd();
  void RegisterEventHandlers(const std::shared_ptr<kl::Ads::FullScreenAd>& ad);

 private:
  static inline kl::Static<std::unique_ptr<AppopenManager>> instance;
  // Tells a load answered for an earlier manager (one of a finished run) from this one's.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
