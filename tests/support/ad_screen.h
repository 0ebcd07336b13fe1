#pragma once
// The ad network's stand-in with the ad system started as on a device whose remote switches are
// all "Yes": every format loaded, every banner loaded and hidden. Tests of the screens that ask
// for ads assert what the player sees: the full-screen formats shown and the banners on screen.
// Declare it after the test world it serves.
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AppopenManager.h"
#include "services/services_world.h"
#include "sim/services.h"
#include "support/test_world.h"

namespace kl::test {

// Opens every gate of `ads` and gives each format the stand-in's unit id of its name.
inline void OpenAllGates(AdsManager& ads) {
  for (std::string* gate : {&ads.RemoteSmallLeftBannerString, &ads.RemoteSmallRightBannerString,
                            &ads.RemoteAppOpenString, &ads.RemoteRectBannerString,
                            &ads.RemoteInterstitialString, &ads.RemoteLevelInterstitialString})
    *gate = "Yes";
  ads.AdmobRemoteBannerID = "desktop/remote-banner";
  ads.AdmobBannerID = "desktop/banner";
  ads.AdmobAdaptiveBannerID = "desktop/adaptive-banner";
  ads.RectBannerID = "desktop/rect-banner";
  ads.AdmobIntersID = "desktop/interstitial";
  ads.AdmobLevelInterstitialID = "desktop/level-interstitial";
  ads.AdmobRewardedIntersID = "desktop/rewarded-interstitial";
  ads.myAdmobRewardedID = "desktop/rewarded";
  AppopenManager::Instance().AdmobAppOpenID = "desktop/app-open";
}

struct AdScreen {
  // `start`: open the gates, initialise and let every load answer (one second of the clock).
  // `headless`: a full-screen ad closes by itself once watched; otherwise, as in the window, it
  // stays until the player closes it.
  explicit AdScreen(TestWorld& world, sim::Settings settings = HealthyDevice(), bool start = true,
                    bool headless = true)
      : services(world.world(), std::move(settings), headless) {
    if (!start) return;
    AdsManager& ads = *AdsManager::Instance();
    OpenAllGates(ads);
    ads.InitializeAds();
    world.Seconds(1);
    ads.HideAllBannerAds();
  }

  // Shows exactly these banners ("banner", "rect-banner", "adaptive-banner", "remote-banner").
  void ShowOnly(const std::vector<std::string>& banners) {
    AdsManager& ads = *AdsManager::Instance();
    ads.HideAllBannerAds();
    for (const std::string& b : banners) {
      if (b == "banner") ads.ShowBannerTop();
      if (b == "rect-banner") ads.ShowBannerRectangle();
      if (b == "adaptive-banner") ads.ShowAdmobAdaptiveBannerTop();
      if (b == "remote-banner") ads.ShowRemoteBanner();
    }
  }

  sim::AdsStandIn& network() { return services.AdNetwork(); }
  const std::vector<std::string>& Shown() { return network().Shown(); }
  bool Visible(const std::string& banner) { return network().BannerVisible(banner); }
  // What the player has seen: the full-screen formats shown so far, in order, then "+KIND" for
  // each banner on screen now.
  std::vector<std::string> Seen() {
    std::vector<std::string> seen = Shown();
    for (const char* banner : {"banner", "adaptive-banner", "rect-banner", "remote-banner"}) {
      if (Visible(banner)) seen.push_back(std::string("+") + banner);
    }
    return seen;
  }

  sim::Services services;
};

}  // namespace kl::test
