// The stand-ins' settings file and the remote-configuration stand-in's fetch rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/services.h"
#include "support/test_world.h"

namespace {

// The name gets the test run's random seed as its suffix, so writing the same name twice in one
// run replaces the first file.
std::string WriteFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() /
              (name + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The stream is a temporary that dies at the end of this statement, so the text is flushed and
  // the file closed before a reader gets the path.
  std::ofstream(path) << text;
  return path.string();
}

TEST(StandInSettings, KeysNotGivenKeepTheirDefaultsAndMistakesAreNamed) {
  kl::sim::Settings s;
  EXPECT_EQ(kl::sim::ReadServicesFile(
                WriteFile("services.json", R"({"cloud": {"fetch": {"outcome": "throttled"}},
                                               "android": {"sdk": 31, "availMem": 1000}})"),
                s),
            "");
  EXPECT_EQ(s.cloud.fetchOutcome, kl::sim::FetchOutcome::Throttled);
  EXPECT_EQ(s.cloud.fetchDelay, 1.0);
  EXPECT_EQ(s.cloud.checkDelay, 0.5);
  EXPECT_EQ(s.cloud.token, "test-token");
  EXPECT_EQ(s.android.sdk, 31);
  EXPECT_EQ(s.android.availMem, 1000);
  EXPECT_FALSE(s.android.maxMemory) << "unset figures are the machine's";

  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each case pairs a faulty text with a word its error must contain: the wrong value itself
  // ("slow", "maybe"), the unknown key ("sdkk"), the key whose number is out of range
  // ("availMem"), or the kind of mistake for a text that is no object or no JSON.
  for (const Case& c : {Case{R"({"cloud": {"fetch": {"outcome": "slow"}}})", "slow"},
                        Case{R"({"android": {"sdkk": 3}})", "sdkk"},
                        Case{R"({"android": {"availMem": -1}})", "availMem"},
                        Case{R"({"cloud": {"check": {"status": "maybe"}}})", "maybe"},
                        Case{"[1]", "object"}, Case{"{", "parse"}}) {
    // Fresh settings for each case, so nothing an earlier text set can carry over.
    kl::sim::Settings bad;
    std::string error = kl::sim::ReadServicesFile(WriteFile("bad.json", c.text), bad);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(StandInSettings, TheRemoteDocumentIsAnObjectOfTexts) {
  kl::sim::Settings s;
  EXPECT_EQ(kl::sim::ReadRemoteConfigFile(WriteFile("remote.json", R"({"RemoteRec": "No"})"), s),
            "");
  EXPECT_EQ(s.served.at("RemoteRec"), "No");
  EXPECT_NE(kl::sim::ReadRemoteConfigFile(WriteFile("remote2.json", R"({"RemoteRec": 1})"), s), "");
}

TEST(RemoteConfigStandIn, AFetchWithinTheCacheTimeIsServedFromTheCacheAndThrottlingReportsItsEnd) {
  kl::test::TestWorld world;
  kl::sim::Settings settings;
  settings.served["k"] = "1";
  kl::sim::Services services(world.world(), settings, true);
  kl::sim::RemoteConfigStandIn& remote = services.Remote();
  remote.SetDefaults({{"k", "default"}, {"d", "only-default"}});
  int done = 0;
  auto fetchAndActivate = [&] {
    remote.Fetch(std::chrono::minutes(1), [&] { remote.Activate([&] { ++done; }); });
  };
  fetchAndActivate();
  EXPECT_EQ(remote.Info().status, kl::Cloud::LastFetchStatus::Pending);
  // The default fetch delay is 1.0 s. At 60 frames a second 1.1 s is 66 frames, six more than the
  // delay, which leaves room for the activation chained to the fetch.
  world.Seconds(1.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(remote.GetValue("k").text, "1");
  EXPECT_EQ(remote.GetValue("d").text, "only-default");
  EXPECT_EQ(remote.GetValue("none").text, "");

  // The served value changes, but the last fetch is barely a second old and the cache time is one
  // minute, so "k" must stay "1" although the callbacks run.
  remote.Serve("k", "2");
  fetchAndActivate();
  world.Frames(2);
  EXPECT_EQ(done, 2) << "answered from the cache at once";
  EXPECT_EQ(remote.GetValue("k").text, "1");

  // Moves the clock beyond the cache time. Without this the next fetch would be answered from the
  // cache and never meet the throttling.
  world.Seconds(60);
  remote.SetFetch(0.5, kl::sim::FetchOutcome::Throttled);
  fetchAndActivate();
  world.Seconds(1);
  // The callback runs after a failed fetch too, so the count alone does not show success; the
  // status and the unchanged value do.
  EXPECT_EQ(done, 3);
  kl::Cloud::FetchInfo info = remote.Info();
  EXPECT_EQ(info.status, kl::Cloud::LastFetchStatus::Failure);
  EXPECT_EQ(info.reason, kl::Cloud::FetchFailureReason::Throttled);
  EXPECT_GT(info.throttledEndTime, kl::Time::UtcNow());
  EXPECT_EQ(remote.GetValue("k").text, "1") << "a failed fetch changes nothing";
}

}  // namespace
