// Remote configuration: when listeners hear a load (fetch, time-out, both), what the typed reads
// give, and how the remote texts are read.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/time.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/adapters/EmptyRemoteAdapter.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "services_world.h"

namespace {

using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigParameterName;
using Halvane::RemoteData::RemoteConfigParameterType;
using Halvane::RemoteData::Adapters::FirebaseRemoteAdapter;
using N = RemoteConfigParameterName;

// One entry for each call of the listener. The built-in value of this gate is "Yes" and the served
// one "No", so rectGate tells whether the call came with defaults or with fetched values.
struct Heard {
  float at;              // real seconds
  std::string rectGate;  // "RemoteRec" as the listener read it
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Can be called repeatedly in one test, each time with a new world. The listener is added before
  // any time passes, so it hears the first load as well.
  void Start(kl::sim::Settings settings) {
    // emplace leaves an entry that is already there, so a test may serve its own text for
    // "RemoteRec".
    settings.served.emplace("RemoteRec", "No");
    // The old world is taken down first. Assigning the new one directly would build it while the
    // old one still lived.
    env.reset();
    heard.clear();
    env = std::make_unique<kl::test::ServicesWorld>(std::move(settings));
    // Fetched anew on each start, because the pointer from before belongs to the world just
    // destroyed.
    manager = RemoteConfigManager::Instance();
    manager->AddListener(this, [this] {
      heard.push_back(
          {kl::Time::RealTimeSinceStart(), manager->GetStringValue(N::RemoteRecBanner)});
    });
  }
  kl::sim::Settings WithFetch(double seconds) {
    kl::sim::Settings s = kl::test::HealthyDevice();
    s.cloud.fetchDelay = seconds;
    return s;
  }

  std::unique_ptr<kl::test::ServicesWorld> env;
  RemoteConfigManager* manager = nullptr;
  std::vector<Heard> heard;
};

TEST_F(RemoteConfigTest, AFetchOfThreeSecondsNotifiesOnceWithTheFetchedValues) {
  Start(WithFetch(3));
  EXPECT_FALSE(manager->IsLoaded());
  EXPECT_EQ(manager->GetStringValue(N::RemoteRecBanner), "Yes") << "the default before loading";
  // Runs well past the 35 s time-out, which would otherwise have no chance to notify a second
  // time.
  env->world.Seconds(60);
  ASSERT_EQ(heard.size(), 1u) << "the 35 s time-out finds the load delivered and does nothing";
  // Check 0.5 s, fetch 3 s, then the hand-over to the main thread.
  EXPECT_NEAR(heard[0].at, 3.5, 0.1);
  EXPECT_EQ(heard[0].rectGate, "No");
  EXPECT_TRUE(manager->IsLoaded());
}

// The fetch must take longer than the time-out, or the listener would be called only once.
// Critical memory shortens the wait from 35 s to 10 s.
struct SlowCase {
  const char* name;
  int64_t availMiB;  // 200: critical memory
  double fetchSeconds;
  float timeout;
};

class SlowFetchTest : public RemoteConfigTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowFetchTest, NotifiesAtTheTimeOutWithTheDefaultsAndAgainWithTheFetchedValues) {
  kl::sim::Settings s = WithFetch(GetParam().fetchSeconds);
  // Set before Start, since the manager chooses its time-out from the state of the memory.
  s.android.availMem = GetParam().availMiB << 20;
  Start(s);
  // The fetch begins after the 0.5 s check, so it ends at 50.5 s in the first case and at 20.5 s
  // in the second. The 2 s on top cover that.
  env->world.Seconds(GetParam().fetchSeconds + 2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].at, GetParam().timeout, 0.1);
  EXPECT_EQ(heard[0].rectGate, "Yes") << "the time-out reads what the client held then";
  EXPECT_NEAR(heard[1].at, GetParam().fetchSeconds + 0.5, 0.1);
  EXPECT_EQ(heard[1].rectGate, "No");
}

INSTANTIATE_TEST_SUITE_P(Memory, SlowFetchTest,
                         ::testing::Values(SlowCase{"Healthy", 1024, 50, 35},
                                           SlowCase{"Critical", 200, 20, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, ALateListenerIsCalledAtOnceAndOnLaterLoads) {
  Start(WithFetch(40));
  env->world.Seconds(36);  // loaded by the time-out
  ASSERT_TRUE(manager->IsLoaded());
  int late = 0;
  manager->AddListener(&late, [&late] { ++late; });
  // No frame has run since AddListener, so the call was made inside it. Whatever the listener uses
  // must be ready before it is added.
  EXPECT_EQ(late, 1);
  // Reaches 46 s, past the end of the fetch at about 40.5 s. A listener may thus be called more
  // than once and has to bear a repeat.
  env->world.Seconds(10);  // the fetch completes
  EXPECT_EQ(late, 2);
  manager->RemoveListener(&late);
  // Called directly to play one more load, which the removed listener must not hear.
  manager->OnRemoteConfigLoaded();
  EXPECT_EQ(late, 2);
}

TEST_F(RemoteConfigTest, AFailedDependencyCheckStillLetsTheConfigurationLoad) {
  kl::sim::Settings s = WithFetch(1);
  s.cloud.checkStatus = kl::Cloud::DependencyStatus::UnavailableOther;
  Start(s);
  env->world.Seconds(5);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].rectGate, "No");
}

TEST_F(RemoteConfigTest, WithoutCloudStartUpNothingLoadsAndTheDefaultsHold) {
  kl::sim::Settings s = WithFetch(1);
  // The 60 s below also cover the 35 s time-out, so without an answer from the cloud start-up not
  // even the time-out counts as a load.
  s.cloud.checkDelay = -1;  // never answers
  Start(s);
  env->world.Seconds(60);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(manager->IsLoaded());
  // The built-in "Yes" leaves the gate open although nothing was loaded. IsOn alone does not tell
  // whether the remote value has arrived.
  EXPECT_TRUE(manager->IsOn(N::RemoteRecBanner));
}

TEST_F(RemoteConfigTest, OnlyTheExactTextYesOpensAGate) {
  struct Case {
    const char* served;
    bool on;
  };
  for (const Case& c : {Case{"Yes", true}, Case{"yes", false}, Case{"YES", false},
                        Case{"No", false}, Case{"", false}}) {
    kl::sim::Settings s = WithFetch(1);
    s.served["RemoteRec"] = c.served;
    Start(s);
    env->world.Seconds(3);
    // Without a load, IsOn would answer from the default "Yes", and the rows would not test the
    // served text.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(manager->IsOn(N::RemoteRecBanner), c.on) << c.served;
  }
}

TEST_F(RemoteConfigTest, TypedReadsOfAnotherTypeOrOfNamesWithoutParameterGiveTheirDefaults) {
  Start(WithFetch(1));
  EXPECT_EQ(manager->GetStringValue(N::SmallBannerHf), "");
  // The parameter holds a text, so the numeric reads fall back to 1 and not to 0, while the
  // boolean read falls back to false. A caller can't tell such a 1 from a real value; for a name
  // without a parameter, GetParameter gives nullptr.
  EXPECT_EQ(manager->GetLongValue(N::RemoteRecBanner), 1);
  EXPECT_EQ(manager->GetDoubleValue(N::MemAdvisorMB), 1.0);
  EXPECT_FALSE(manager->GetBoolValue(N::adMobAppOpen));
  EXPECT_EQ(manager->GetParameter(N::SmallBannerHf), nullptr);
  EXPECT_EQ(manager->GetStringValue(N::AdvisorSDKs), "33,32,31,30,29,28,27,26,25,24,23,22");
}

TEST(InvariantParseDouble, ReadsCommasAsPointsWhateverTheBlanks) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // A comma is read as a point, so "-1,5e2" becomes -1.5e2, which is -150, while "0,2,5" would
  // have two points and is refused. Blanks are dropped at the ends only: "1 2" fails. "inf" is
  // refused too, although common number parsers accept it.
  for (const Case& c :
       {Case{" 0,25 ", true, 0.25}, Case{"0.25", true, 0.25}, Case{"-1,5e2", true, -150},
        Case{"+3", true, 3}, Case{"\t7\n", true, 7}, Case{"0,2,5", false, 0}, Case{"abc", false, 0},
        Case{"", false, 0}, Case{"inf", false, 0}, Case{"1 2", false, 0}}) {
    // A value that no row expects, so a parse that reports success without writing its result is
    // noticed.
    double v = -99;
    EXPECT_EQ(FirebaseRemoteAdapter::InvariantParseDouble(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(RemoteConfigTest, ADoubleParameterReadsTheRemoteTextAndKeepsItsValueWhenItDoesNotParse) {
  Start(WithFetch(1));
  // A table entry read as a number.
  manager->GetParameter(N::MemAdvisorMB)->ParameterType = RemoteConfigParameterType::Double;
  env->services.Remote().Serve("MemAdvisorMB", " 0,25 ");
  env->world.Seconds(3);
  EXPECT_DOUBLE_EQ(manager->GetDoubleValue(N::MemAdvisorMB), 0.25);

  env->services.Remote().Serve("MemAdvisorMB", "lots");
  env->services.Remote().SetFetch(0, kl::sim::FetchOutcome::Success);
  // The fetch below goes straight to the loader and not through the manager, so the test connects
  // the loader's completion to the manager itself.
  manager->configLoader->onRemoteConfigLoaded = [this] { manager->OnRemoteConfigLoaded(); };
  env->world.Seconds(61);  // past the client's one-minute cache
  manager->configLoader->FetchData();
  env->world.Frames(3);
  // "lots" does not parse, and the value stays at the 0.25 of the earlier load rather than going
  // back to the built-in default.
  EXPECT_DOUBLE_EQ(manager->GetDoubleValue(N::MemAdvisorMB), 0.25);
  std::vector<std::string> errors = env->world.ErrorLines();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Fail parse MemAdvisorMB"), errors.end());
}

TEST_F(RemoteConfigTest, ASecondManagerDestroysItsOwnObject) {
  Start(WithFetch(1));
  auto* later = kl::GameObject::Create("LaterManager");
  // The later manager gives way, not the first: the pointers and listeners held for the first one
  // stay valid.
  later->AddComponent<RemoteConfigManager>();
  env->world.Frames(1);
  EXPECT_EQ(kl::GameObject::Find("LaterManager"), nullptr);
  EXPECT_EQ(RemoteConfigManager::Instance(), manager);
  EXPECT_EQ(kl::FindObjectsOfType<RemoteConfigManager>(true).size(), 1u);
}

TEST(EmptyRemoteAdapterTest, CompletesAtOnceAndConvertsEachValueToItsTypeWhereItCan) {
  Halvane::RemoteData::Adapters::EmptyRemoteAdapter adapter;
  int loaded = 0;
  adapter.StartLoadRemoteConfig({}, [&loaded] { ++loaded; });
  // The callback has run before StartLoadRemoteConfig returns, so whatever it touches must be set
  // up before the call.
  EXPECT_EQ(loaded, 1);
  using T = RemoteConfigParameterType;
  using Halvane::RemoteData::RemoteValue;
  struct Case {
    RemoteValue value;
    T type;
    RemoteValue expected;
  };
  // The comparison covers the kind as well as the value: the text "42" must become the integer 42.
  // "many" is no number and stays the text it was, so a parameter's value may be of another kind
  // than its type says.
  const Case cases[] = {
      {std::string("42"), T::Long, int64_t{42}},
      {std::string("0,5"), T::Double, 0.5},
      {std::string("true"), T::Boolean, true},
      {std::string("many"), T::Long, std::string("many")},
      {int64_t{3}, T::String, std::string("3")},
      {int64_t{0}, T::Boolean, false},
  };
  std::vector<Halvane::RemoteData::RemoteConfigParameter> table;
  for (const Case& c : cases)
    table.push_back({"k", c.value, N::CustomAds, c.type});
  // Converts the values in place and keeps the order, which lets the loop below match table and
  // cases by index.
  adapter.ReadConfig(table);
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(table[i].Value, cases[i].expected) << i;
}

}  // namespace
