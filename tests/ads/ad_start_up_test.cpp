// The ad start-up after remote configuration, the banner holders with and without a connection,
// the internet popup's checks every 5 s, and the consent flow's branches.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/BannerHolders.h"
#include "ads/GDPRScript.h"
#include "ads/InitializeAdsManager.h"
#include "ads/InternetPopup.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui_graphic.h"
#include "services/remote/RemoteConfigManager.h"
#include "support/ad_screen.h"

namespace {

using AdList = std::vector<std::string>;

// A `fetch` longer than the configuration's time-out makes the defaults load first and the
// `remote` values arrive later.
kl::sim::Settings Served(std::map<std::string, std::string> remote, double fetch = 1) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.served = std::move(remote);
  s.cloud.fetchDelay = fetch;
  return s;
}

// The IDs are assigned once AddComponent has returned but before a test lets time pass; the
// interstitial's is later found in the manager's AdmobIntersID.
InitializeAdsManager* AddStartUp() {
  kl::GameObject* o = kl::GameObject::Create("AdStartUp");
  auto* start = o->AddComponent<InitializeAdsManager>();
  start->InterstitialID = "desktop/interstitial";
  start->RectBannerID = "desktop/rect-banner";
  start->SmallBannerID = "desktop/banner";
  return start;
}

TEST(AdStartUp, StartsOneSecondAfterEachLoadInitialisesOnceAndHidesTheBannersEachTime) {
  kl::test::TestWorld world;
  // The fetch outlasts the 35 s time-out: the configuration loads twice.
  kl::test::AdScreen ads(world, Served({{"RemoteInterstital", "No"}}, 40), false);
  // AdScreen was given false above and leaves the ads uninitialised, so this component alone can
  // start them. The time-out at 35 s plus 1 s makes 36 s: still off at 35.9, on at 36.1.
  AddStartUp();
  world.Seconds(35.9);
  EXPECT_FALSE(*AdsManager::isInitialized);
  world.Seconds(0.2);
  ASSERT_TRUE(*AdsManager::isInitialized) << "1 s after the time-out's load";
  AdsManager& m = *AdsManager::Instance();
  EXPECT_EQ(m.RemoteInterstitialString, "Yes") << "the default, read at the time-out";
  EXPECT_EQ(m.AdmobIntersID, "desktop/interstitial");
  world.Seconds(1);
  EXPECT_TRUE(kl::Log::Contains("Ads Initialised !!"));
  // Opened by hand so that a banner is on screen for the second run to hide.
  m.RemoteRectBannerString = "Yes";
  m.ShowBannerRectangle();
  ASSERT_EQ(ads.Seen(), AdList{"+rect-banner"});
  const int loads = ads.network().LoadsStarted("interstitial");
  // The 40.5 s are the 0.5 s dependency check plus the 40 s fetch. The second run at 41.5 s falls
  // inside this wait, which lasts from 37.1 to 42.1 s.
  world.Seconds(5);  // the fetch answers at 40.5 s; the second run one second later
  EXPECT_EQ(m.RemoteInterstitialString, "No") << "the second run refreshes the gates";
  EXPECT_EQ(ads.Seen(), AdList{}) << "and hides every banner again";
  EXPECT_EQ(ads.network().LoadsStarted("interstitial"), loads) << "but loads nothing";
}

TEST(AdStartUp, WithoutRemoteConfigurationNothingIsEverLoaded) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.cloud.checkDelay = -1;  // the cloud never starts
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world, s, false);
  AddStartUp();
  // Well past the 36 s of the test above: with the cloud down, the time-out does not start the ads
  // either.
  world.Seconds(60);
  EXPECT_FALSE(*AdsManager::isInitialized);
  EXPECT_EQ(ads.network().LoadsStarted("interstitial"), 0);
}

// One state of connection and gate, with what the holder must leave on screen. `seen` is compared
// in order with AdScreen's list, where a shown banner reads "+" and its format name.
struct HolderCase {
  const char* name;
  bool online;
  const char* rectGate;
  bool holderStaysOn;
  AdList seen;  // with the top banner shown before the holder is enabled
};

class RectHolderTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(RectHolderTest, TheRectangleHolderShowsItsBannerOrGivesUp) {
  const HolderCase& c = GetParam();
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world);
  AdsManager& m = *AdsManager::Instance();
  m.RemoteRectBannerString = c.rectGate;
  // Shown while still online, so that the offline case has a banner to lose: its expected list is
  // empty, not just without the rectangle.
  m.ShowBannerTop();
  if (!c.online) kl::Application::SetInternetReachability(kl::Reachability::NotReachable);
  kl::GameObject* holder = kl::GameObject::Create("RectHolder");
  // No frame runs between this and the checks below, so the holder has to decide as soon as it is
  // added. The connection must therefore be cut before this line.
  holder->AddComponent<ShowRectBanner>();
  EXPECT_EQ(holder->ActiveSelf(), c.holderStaysOn);
  EXPECT_EQ(ads.Seen(), c.seen);
  EXPECT_EQ(kl::Log::Contains("No Internet"), !c.online);
  // A holder that gave up is already inactive, so disabling it again would test nothing.
  if (c.holderStaysOn) {
    holder->SetActive(false);
    EXPECT_EQ(ads.Seen(), AdList{}) << "disabling hides every banner";
  }
}

// A closed gate and a lost connection differ: with "No" the holder stays on without its banner and
// leaves the top one alone, while offline it switches itself off and the top banner goes too.
INSTANTIATE_TEST_SUITE_P(
    Holders, RectHolderTest,
    ::testing::Values(HolderCase{"Online", true, "Yes", true, {"+banner", "+rect-banner"}},
                      HolderCase{"OnlineGateClosed", true, "No", true, {"+banner"}},
                      HolderCase{"Offline", false, "Yes", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the rectangle holder above, these placeholders also switch off when only the gate is
// closed.
TEST(BannerHolders, PlaceholdersSwitchOffWhenTheirBannerCannotAppear) {
  struct Case {
    bool online;
    const char* gate;
    bool on;
  };
  for (const Case& c :
       {Case{true, "Yes", true}, Case{true, "No", false}, Case{false, "Yes", false}}) {
    kl::test::TestWorld world;
    kl::test::AdScreen ads(world);
    AdsManager& m = *AdsManager::Instance();
    m.RemoteSmallRightBannerString = c.gate;
    m.RemoteRectBannerString = "Yes";
    // The rectangle goes up through an open gate first and the case's gate is set afterwards.
    // Otherwise the closed cases would find no banner to hide and the last check would pass for
    // nothing.
    m.ShowBannerRectangle();
    m.RemoteRectBannerString = c.gate;
    if (!c.online) kl::Application::SetInternetReachability(kl::Reachability::NotReachable);
    kl::GameObject* small = kl::GameObject::Create("Small");
    small->AddComponent<CheckInternet>();
    kl::GameObject* rect = kl::GameObject::Create("Rect");
    rect->AddComponent<CheckInternetRecBanner>();
    EXPECT_EQ(small->ActiveSelf(), c.on);
    EXPECT_EQ(rect->ActiveSelf(), c.on);
    EXPECT_EQ(ads.Visible("rect-banner"), c.on) << "hidden with its placeholder";
  }
}

TEST(InternetPopup, ShowsWithinFiveSecondsOfTheConnectionGoingAndHidesWithinFiveOfItsReturn) {
  kl::test::TestWorld world;
  kl::GameObject* panel = kl::GameObject::Create("Popup");
  auto* label = panel->AddComponent<kl::Text>();
  // The checker sits on an object of its own, so hiding the panel leaves the checker's object
  // active.
  auto* popup = kl::GameObject::Create("Checker")->AddComponent<InternetPopup>();
  popup->popupPanel = panel;
  popup->popupText = label;
  world.Frames(2);
  EXPECT_FALSE(panel->ActiveSelf()) << "checked when it first runs";
  // Moves the loss of the connection off the 5 s grid. Checks fall at about 0, 5 and 10 s and the
  // connection goes just after 1 s: 3.9 s later is still short of 5, another 0.2 s is past it. The
  // return just after 5 s is likewise noticed only at 10, after 4.8 + 0.2 s.
  world.Seconds(1);
  kl::Application::SetInternetReachability(kl::Reachability::NotReachable);
  world.Seconds(3.9);
  EXPECT_FALSE(panel->ActiveSelf());
  world.Seconds(0.2);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(label->text, "Please Check Your Internet Connection!");
  // Mobile data counts as a connection too.
  kl::Application::SetInternetReachability(kl::Reachability::ViaCarrierDataNetwork);
  world.Seconds(4.8);
  EXPECT_TRUE(panel->ActiveSelf());
  world.Seconds(0.2);
  EXPECT_FALSE(panel->ActiveSelf());
}

struct ConsentCase {
  const char* name;
  bool required;
  bool form;
  bool refreshFails;
  int formsShown;
};

class ConsentTest : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentTest, TheFormIsShownOnlyWhileConsentIsRequired) {
  const ConsentCase& c = GetParam();
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.ads.consent.required = c.required;
  s.ads.consent.form = c.form;
  s.ads.consent.refreshFails = c.refreshFails;
  // The settings default to Obtained; Unknown starts the flow with consent not yet settled.
  s.ads.consent.status = kl::Ads::ConsentStatus::Unknown;
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world, s, false);
  auto* gdpr = kl::GameObject::Create("Consent")->AddComponent<GDPRScript>();
  world.Seconds(2);
  EXPECT_EQ(ads.network().FormsShown(), c.formsShown);
  // Readiness does not depend on the need for consent: in NotRequired the form is loaded and held
  // although none is shown.
  EXPECT_EQ(gdpr->_consentForm != nullptr, c.form && !c.refreshFails)
      << "a loaded form is kept ready";
  const std::string refreshError = "The consent information could not be refreshed.";
  // The whole list is compared, so the other branches, NoForm included, must write no error line
  // at all.
  EXPECT_EQ(world.ErrorLines(), c.refreshFails ? AdList{refreshError} : AdList{})
      << "a failed refresh is written to the error log and the flow stops";
}

// RefreshFails keeps consent required and a form available, so only the failed refresh can account
// for its zero forms.
INSTANTIATE_TEST_SUITE_P(Branches, ConsentTest,
                         ::testing::Values(ConsentCase{"RequiredWithForm", true, true, false, 1},
                                           ConsentCase{"NotRequired", false, true, false, 0},
                                           ConsentCase{"NoForm", true, false, false, 0},
                                           ConsentCase{"RefreshFails", true, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
