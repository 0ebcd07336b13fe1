// The ad manager on the ad network's stand-in: the gates of each show, the reload a not-ready
// show starts, the rewarded fallback and its single use, the app-open flag around full-screen
// ads and the app-open ad when focus returns.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/AppopenManager.h"
#include "core/PrefKeys.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "support/ad_screen.h"

namespace {

using kl::test::AdScreen;
using AdList = std::vector<std::string>;

// Ads delivered earlier stay loaded, so a show that does not check the connection can still
// succeed after this.
void Offline() {
  kl::Application::SetInternetReachability(kl::Reachability::NotReachable);
}

// `close` is a plain function pointer, so the lambdas in the table must not capture anything.
struct GateCase {
  const char* name;
  void (*close)(AdsManager&);  // closes one gate
};

class ShowGateTest : public ::testing::TestWithParam<GateCase> {};

// Each closed gate keeps the interstitial, the level interstitial and the gated banners off the
// screen and starts no load.
TEST_P(ShowGateTest, AClosedGateShowsNothingAndLoadsNothing) {
  kl::test::TestWorld world;
  // AdScreen initialises the ads by default and their first loads are under way or answered before
  // the gate closes. The closed gate is then the one thing that differs from a working show.
  AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  GetParam().close(m);
  // Taken as a baseline because the first loads already count. A show that got past its gate with
  // no ad ready would start a reload and raise the sum.
  const int loads =
      ads.network().LoadsStarted("interstitial") + ads.network().LoadsStarted("level-interstitial");
  m.ShowInterstitial();
  m.ShowLevelInterstitial();
  m.ShowBannerTop();
  m.ShowBannerRectangle();
  m.ShowRemoteBanner();
  world.Frames(2);
  EXPECT_EQ(ads.Seen(), AdList{});
  EXPECT_EQ(
      ads.network().LoadsStarted("interstitial") + ads.network().LoadsStarted("level-interstitial"),
      loads);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, ShowGateTest,
    ::testing::Values(GateCase{"NoNetwork", [](AdsManager&) { Offline(); }},
                      GateCase{"GateTextNotYes",
                               [](AdsManager& m) {
                                 // Lower case on purpose: the gates open only for the exact text
                                 // "Yes", so "yes" counts as closed.
                                 for (std::string* g :
                                      {&m.RemoteInterstitialString,
                                       &m.RemoteLevelInterstitialString,
                                       &m.RemoteSmallRightBannerString, &m.RemoteRectBannerString,
                                       &m.RemoteSmallLeftBannerString})
                                   *g = "yes";
                               }},
                      GateCase{"NotInitialised",
                               [](AdsManager&) { AdsManager::isInitialized = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsManagerTest, BeforeInitialisationNothingShowsOrHidesAndNoRewardedAdPlays) {
  kl::test::TestWorld world;
  AdScreen ads(world, kl::test::HealthyDevice(), false);
  AdsManager& m = *AdsManager::Instance();
  // With each gate open, the missing initialisation is all that can hold the ads back.
  kl::test::OpenAllGates(m);
  m.ShowRewardBasedVideo(4);
  m.ShowInterstitial();
  world.Seconds(1);
  EXPECT_EQ(m.rewardType, 4) << "stored even when nothing is shown";
  EXPECT_EQ(ads.Seen(), AdList{});
  EXPECT_EQ(ads.network().LoadsStarted("interstitial"), 0);
}

TEST(AdsManagerTest, WithoutNetworkOnlyTheRewardedAdLoadedBeforeStillShows) {
  kl::test::TestWorld world;
  AdScreen ads(world);
  Offline();
  AdsManager& m = *AdsManager::Instance();
  // This path has no connection check of its own, unlike the interstitial and banner shows in
  // ShowGateTest, and plays what was loaded while online.
  m.ShowRewardBasedVideo(0);
  EXPECT_EQ(ads.Shown(), AdList{"rewarded"});
}

TEST(AdsManagerTest, ANotReadyInterstitialStartsAFreshLoadInsteadAndTheLastDeliveredIsKept) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  // Set before AdScreen is built, because the first load runs during its construction; the "No
  // fill." line is already logged right after it.
  s.ads.formats["interstitial"].fill = false;
  kl::test::TestWorld world;
  AdScreen ads(world, s);
  AdsManager& m = *AdsManager::Instance();
  EXPECT_TRUE(kl::Log::Contains("Interstitial ad failed to loadNo fill."));
  ads.network().SetFill("interstitial", true);
  m.ShowInterstitial();
  m.ShowInterstitial();
  // One first load plus one for each of the two shows. No time passes between the shows, so the
  // second finds nothing ready and starts a load although the first one's is still open.
  EXPECT_EQ(ads.network().LoadsStarted("interstitial"), 3);
  world.Seconds(1);
  EXPECT_EQ(ads.Shown(), AdList{}) << "a reload does not show";
  m.ShowInterstitial();
  EXPECT_EQ(ads.Shown(), AdList{"interstitial"});
}

TEST(AdsManagerTest, ClosingAnInterstitialReloadsItAndFailingToOpenReloadsToo) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.ads.formats["level-interstitial"].showFails = true;
  kl::test::TestWorld world;
  AdScreen ads(world, s);
  AdsManager& m = *AdsManager::Instance();
  m.ShowInterstitial();
  world.Frames(1);
  EXPECT_TRUE(ads.network().Close());
  // Long enough for the reload started by the close to be delivered, so the next show finds an ad.
  // The count of 2 is the first load and this one.
  world.Seconds(1);
  EXPECT_EQ(ads.network().LoadsStarted("interstitial"), 2);
  m.ShowInterstitial();
  EXPECT_EQ(ads.Shown(), (AdList{"interstitial", "interstitial"}));
  // Clears the screen for the level interstitial, and for the final check that nothing is left on
  // it.
  ads.network().Close();

  m.ShowLevelInterstitial();
  world.Frames(1);
  // One frame is enough: the failure to open starts the reload at once, without a close.
  EXPECT_EQ(ads.network().LoadsStarted("level-interstitial"), 2);
  EXPECT_TRUE(kl::Log::Contains("Level Interstitial ad failed: The ad failed to show."));
  EXPECT_FALSE(ads.network().OnScreen());
}

TEST(AdsManagerTest, TheRewardedFallsBackToTheRewardedInterstitialWhichServesOnce) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.ads.formats["rewarded"].fill = false;
  kl::test::TestWorld world;
  AdScreen ads(world, s);
  AdsManager& m = *AdsManager::Instance();
  // Index 99 has no payout (the last row in the AdRewards test), so only the choice of format
  // matters here.
  m.ShowRewardBasedVideo(99);
  EXPECT_EQ(ads.Shown(), AdList{"rewarded-interstitial"});
  world.Seconds(5.1);  // watched to the end: it closes by itself
  EXPECT_FALSE(ads.network().OnScreen());
  EXPECT_TRUE(
      kl::Log::Contains("Rewarded interstitial ad rewarded the user. Type: coins, amount: 1."));
  world.Seconds(5);
  EXPECT_EQ(ads.network().LoadsStarted("rewarded-interstitial"), 1) << "never reloaded";
  EXPECT_EQ(ads.network().LoadsStarted("rewarded"), 1) << "a failed rewarded load is not retried";
  // The rewarded load failed and the rewarded interstitial is used up. Shown lists what has been
  // shown so far, so an unchanged list means that this call put nothing up.
  m.ShowRewardBasedVideo(0);
  world.Frames(2);
  EXPECT_EQ(ads.Shown(), AdList{"rewarded-interstitial"}) << "nothing left to show";
}

// ShowRewardVideo reports Finished for a rewarded ad watched to the end, then for the rewarded
// interstitial it falls back to, never for one closed early nor when neither is ready, and pays
// nothing itself.
TEST(AdsManagerTest, ShowRewardVideoReportsFinishedOnlyForAWatchedAdAndPaysNothing) {
  kl::test::TestWorld world;
  AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  std::vector<AdsResult> results;
  auto record = [&results](AdsResult r) { results.push_back(r); };
  // Counts exact matches over the log so far, so the numbers below are running totals rather than
  // counts for each ad.
  auto rewardLines = [] {
    int n = 0;
    for (const kl::LogLine& l : kl::Log::Lines())
      n += l.text == "Give reward to player !!";
    return n;
  };

  m.ShowRewardVideo(record);
  EXPECT_EQ(ads.Shown(), AdList{"rewarded"});
  // 2 s of the 5 s needed, so the ad has not been earned when it closes. The second after the
  // close lets the reload arrive for the next round.
  world.Seconds(2);
  ads.network().Close();
  world.Seconds(1);
  EXPECT_TRUE(results.empty()) << "closed early";
  EXPECT_EQ(rewardLines(), 0);

  m.ShowRewardVideo(record);
  // Set after the show, so the ad on screen plays on and only the reload after its close comes
  // back empty. That leaves the rewarded interstitial as the next choice.
  ads.network().SetFill("rewarded", false);  // the reload after this one finds none
  world.Seconds(5.1);
  EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Finished});
  EXPECT_EQ(rewardLines(), 1);

  world.Seconds(1);
  m.ShowRewardVideo(record);
  EXPECT_EQ(ads.Shown(), (AdList{"rewarded", "rewarded", "rewarded-interstitial"}));
  world.Seconds(5.1);
  EXPECT_EQ(results, (std::vector<AdsResult>{AdsResult::Finished, AdsResult::Finished}));
  EXPECT_EQ(rewardLines(), 1) << "the rewarded interstitial's reward writes no such line";

  world.Seconds(1);
  m.ShowRewardVideo(record);
  // Longer than the 5 s an ad needs, so one that had opened would have reported by now.
  world.Seconds(6);
  EXPECT_EQ(ads.Shown().size(), 3u) << "neither format is ready: nothing is shown";
  EXPECT_EQ(results.size(), 2u) << "and the caller is not told";
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::coins)) << "it pays nothing itself";
}

TEST(AdsManagerTest, TheAppOpenFlagIsDownFromTheOpeningUntilThreeGameSecondsAfterTheClose) {
  kl::test::TestWorld world;
  AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  ASSERT_TRUE(m.Showappopenad);
  m.ShowInterstitial();
  world.Frames(1);
  EXPECT_FALSE(m.Showappopenad) << "down once the ad opened";
  world.Seconds(2);
  EXPECT_FALSE(m.Showappopenad);
  ads.network().Close();
  // Set straight after the close, before any frame, so the whole wait begins at a standstill. The
  // 4 s that follow are clock time and add nothing to it; at scale 1, 2.9 s is still short of 3
  // and 3.1 s is past it.
  kl::Time::SetTimeScale(0);
  world.Seconds(4);
  EXPECT_FALSE(m.Showappopenad) << "game time, which stands still at time scale 0";
  kl::Time::SetTimeScale(1);
  world.Seconds(2.9);
  EXPECT_FALSE(m.Showappopenad);
  world.Seconds(0.2);
  EXPECT_TRUE(m.Showappopenad);
}

TEST(AdsManagerTest, FocusReturningShowsTheAppOpenAdAFifthOfASecondLaterUnlessAnAdJustClosed) {
  kl::test::TestWorld world;
  AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  // The ad is due 0.2 s after this call: nothing at 0.15 s, on screen at 0.25 s.
  m.OnApplicationFocus(true);
  world.Seconds(0.15);
  EXPECT_FALSE(ads.network().OnScreen());
  world.Seconds(0.1);
  EXPECT_EQ(ads.network().OnScreen(), "app-open");
  EXPECT_TRUE(m.Showappopenad) << "an app-open ad leaves the flag alone";
  ads.network().Close();  // focus returns: the reload has not answered yet
  // The close brings the focus back by itself. The request falls at 0.2 s, before the reload's 0.5
  // s are over, so it finds no ad and only logs that.
  world.Seconds(0.3);
  EXPECT_EQ(ads.Shown(), AdList{"app-open"});
  EXPECT_TRUE(kl::Log::Contains("App open ad is not ready yet."));
  // Lets the app-open reload arrive. Without it the next check would pass for want of an ad
  // instead of because of the lowered flag.
  world.Seconds(1);

  m.ShowInterstitial();
  world.Frames(1);
  ads.network().Close();  // focus returns from the interstitial
  world.Seconds(1);
  EXPECT_EQ(ads.Shown(), (AdList{"app-open", "interstitial"})) << "no app-open after it";
  m.RemoteAppOpenString = "No";
  // With the second already waited, 4 s have passed since the interstitial closed. The flag is up
  // again after 3, which leaves the gate as the only thing in the way.
  world.Seconds(3);
  m.OnApplicationFocus(true);
  world.Seconds(0.5);
  EXPECT_EQ(ads.Shown().size(), 2u) << "the gate is closed";
  // Goes past the manager and its gate. That it opens at once also shows that an ad was ready
  // during the refused request above.
  AppopenManager::Instance().ShowAdIfAvailable();
  EXPECT_EQ(ads.network().OnScreen(), "app-open") << "the splash screen's request has no gate";
}

TEST(AdsManagerTest, BannersHideWithoutNetworkOrGateButShowOnlyThroughTheirGate) {
  kl::test::TestWorld world;
  AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  m.ShowBannerRectangle();
  m.ShowBannerTop();
  // Both conditions for showing are taken away only once the banners are up. If hiding asked for
  // them as showing does, the rectangle would be stuck on screen; instead it goes and the top
  // banner stays until everything is hidden.
  m.RemoteRectBannerString = "No";
  Offline();
  m.HideAdmobBannerRectangle();
  EXPECT_EQ(ads.Seen(), AdList{"+banner"});
  m.HideAllBannerAds();
  EXPECT_EQ(ads.Seen(), AdList{});
}

}  // namespace
