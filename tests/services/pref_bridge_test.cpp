// The bridge to the maker's preference and watchdog plug-in, and text sharing.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "services/pref/AppPreferences.h"
#include "services/pref/UseOfPrefListner.h"
#include "services/pref/socioshare.h"
#include "services_world.h"

namespace {

constexpr const char* kPut = "com.halvane.pref.AppPreferences.putInt";

TEST(PrefBridgeTest, TheFirstLaunchSetsTheStatisticsFlagAndLaterLaunchesLeaveIt) {
  kl::test::ServicesWorld env;
  // No frame is run in this test, so the flag has to be written while the component is being
  // added.
  kl::GameObject::Create("Watchdog")->AddComponent<Halvane::UseOfPrefListner>();
  const auto& prefs = env.services.Android().PluginPrefs();
  // The key must match the component's spelling letter for letter: under any other spelling the
  // flag would read as missing, and each launch would count as the first.
  ASSERT_TRUE(prefs.contains("isSavedStatistis"));
  EXPECT_EQ(std::get<int32_t>(prefs.at("isSavedStatistis")), 1);
  EXPECT_EQ(env.services.Android().CallCount(kPut), 1);
}

TEST(PrefBridgeTest, ALaterLaunchFindsTheFlagAndWritesNothing) {
  kl::test::ServicesWorld env;
  AppPreferences::SetInt("isSavedStatistis", 1);
  // Setting the flag is itself a putInt call, so the baseline is taken after it.
  const int puts = env.services.Android().CallCount(kPut);
  kl::GameObject::Create("Watchdog")->AddComponent<Halvane::UseOfPrefListner>();
  EXPECT_EQ(env.services.Android().CallCount(kPut), puts);
}

TEST(PrefBridgeTest, TheWatchdogHandlerIsSetFourTimesInThreeSecondsAndTheWaitOnce) {
  kl::test::ServicesWorld env;
  kl::GameObject::Create("Watchdog")->AddComponent<Halvane::UseOfPrefListner>();
  // Runs a second past the three in which the handler is set, which leaves room for a surplus call
  // to show up in the counts.
  env.world.Seconds(4);
  const kl::sim::AndroidStandIn& android = env.services.Android();
  EXPECT_EQ(android.CallCount("com.halvane.PrefInitializer.SetHandler"), 4);
  EXPECT_EQ(android.CallCount("com.halvane.PrefInitializer.updateWaitTime"), 1);
  EXPECT_EQ(android.CallCount("com.halvane.PrefInitializer.CurrentLoadedScene"), 1);
}

TEST(PrefBridgeTest, PreferencesReadBackWhatWasWrittenAndDefaultsOtherwise) {
  kl::test::ServicesWorld env;
  AppPreferences::SetString("name", "Kai");
  AppPreferences::SetFloat("volume", 0.5f);
  EXPECT_EQ(AppPreferences::GetString("name"), "Kai");
  EXPECT_EQ(AppPreferences::GetFloat("volume"), 0.5f);
  // The key exists but holds a text. Reading it as a number neither fails nor converts; it gives
  // the caller's default, just as a missing key would.
  EXPECT_EQ(AppPreferences::GetInt("name", 7), 7) << "another kind reads as the default";
  EXPECT_TRUE(AppPreferences::HasKey("name"));
  AppPreferences::DeleteKey("name");
  EXPECT_FALSE(AppPreferences::HasKey("name"));
  // "volume" is still stored at this point, so its absence afterwards is due to DeleteAll and not
  // to the DeleteKey before it.
  AppPreferences::DeleteAll();
  EXPECT_FALSE(AppPreferences::HasKey("volume"));
}

TEST(SocioshareTest, SharingWithTheDefaultTextsSendsTheBodyAsTextAndTheSubject) {
  kl::test::ServicesWorld env;
  auto* share = kl::GameObject::Create("Share")->AddComponent<socioshare>();
  // The click only starts the sharing. Nothing reaches Android until the frame has ended, so a
  // caller can't expect the chooser on return.
  share->OnAndroidTextSharingClick();
  EXPECT_TRUE(env.services.Android().Shares().empty()) << "shared at the end of the frame";
  env.world.Frames(1);
  ASSERT_EQ(env.services.Android().Shares().size(), 1u);
  const kl::sim::Shared& shared = env.services.Android().Shares()[0];
  EXPECT_EQ(shared.text, "share your game link here");
  // The blank at the end belongs to the default text, and the comparison is exact.
  EXPECT_EQ(shared.subject, "add any text here ");
  EXPECT_EQ(shared.title, "TITLE");
  EXPECT_EQ(shared.chooser, "Share Via");
}

}  // namespace
