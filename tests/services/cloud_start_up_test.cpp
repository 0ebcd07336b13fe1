// Cloud start-up, push messages, the notification permission and the launch count.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/core/app_state.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "services/cloud/FirebaseInitialize.h"
#include "services/cloud/FirebaseInitializer.h"
#include "services/cloud/FirebaseMessaging.h"
#include "services/cloud/NotificationPermission.h"
#include "services/cloud/UseOfRemoteConfig.h"
#include "services_world.h"

namespace {

using kl::Cloud::DependencyStatus;

// Matches a part of a line anywhere in the whole log so far, so a caller may leave out the
// variable end of a message. Nothing is cleared between calls: a check that a text is absent has
// to come before the step that may write it.
bool Logged(kl::test::TestWorld& world, const std::string& text) {
  for (const std::string& line : world.LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The check answers with a failure, yet isInitialized() turns true and the event is raised. Being
// initialized therefore means that the check has answered, not that the cloud services are usable.
TEST(FirebaseInitializerTest, AFailedCheckStillCountsAsInitializedAndTellsWaitersOnce) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.cloud.checkStatus = DependencyStatus::UnavailableOther;
  kl::test::ServicesWorld env(s);
  FirebaseInitializer* cloud = FirebaseInitializer::Instance();
  int told = 0;
  // Subscribed before any time passes, because the event does not wait for listeners. The address
  // of the counter is the key of the subscription.
  FirebaseInitializer::OnFirebaseInitialize->Subscribe(&told, [&told] { ++told; });
  env.world.Seconds(1);
  EXPECT_TRUE(cloud->isInitialized());
  EXPECT_EQ(told, 1);
  int late = 0;
  // A subscriber that comes after the event hears nothing even 20 s later, so code that may start
  // late has to ask isInitialized() as well as subscribe.
  FirebaseInitializer::OnFirebaseInitialize->Subscribe(&late, [&late] { ++late; });
  env.world.Seconds(20);
  EXPECT_EQ(late, 0) << "the event has fired and is not raised again";
  // One check in 21 s: the initializer does not retry a failure, unlike the messaging start-up
  // tested below.
  EXPECT_EQ(env.services.Check().Started(), 1);
}

class MessagingTest : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, which lets a test set the check's answer first, as
  // the retry test does. The caller must then run frames or seconds before expecting a result.
  void StartMessaging() {
    kl::GameObject* g = kl::GameObject::Create("Cloud");
    g->AddComponent<FirebaseInitialize>();
    g->AddComponent<FirebaseMessaging>();
  }
  kl::test::ServicesWorld env;
};

TEST_F(MessagingTest, AFailingCheckIsRetriedEveryTenSecondsUntilMessagingCanStart) {
  env.services.Check().Set(0.5, DependencyStatus::UnavailableOther);
  StartMessaging();
  // 25 s lies midway between the third check at 20 s and the fourth at 30 s, so the count of 3
  // does not hang on which frame a check falls in.
  env.world.Seconds(25);
  EXPECT_EQ(env.services.Check().Started(), 3) << "at 0, 10 and 20 s";
  EXPECT_TRUE(Logged(env.world, "Could not resolve all Firebase dependencies: UnavailableOther"));
  EXPECT_FALSE(Logged(env.world, "Firebase Messaging Initialized"));
  env.services.Check().Set(0.5, DependencyStatus::Available);
  // Takes the clock to 35 s, past the fourth check at 30 s, which is the first to find the new
  // status.
  env.world.Seconds(10);
  EXPECT_TRUE(Logged(env.world, "Firebase Messaging Initialized"));
  // Runs on to 65 s. Retries that went on would add checks at 40, 50 and 60 s and bring the count
  // to 7 instead of 4.
  env.world.Seconds(30);
  EXPECT_EQ(env.services.Check().Started(), 4) << "no more checks once available";
}

TEST_F(MessagingTest, APushMessageOpensItsFirstLinkAndOnlyAWebAddress) {
  StartMessaging();
  env.world.Seconds(1);
  // The data is an ordered list of pairs and not a map, because a key may occur twice and the
  // first "link" is the one that counts.
  struct Case {
    std::vector<std::pair<std::string, std::string>> data;
    const char* opened;  // nullptr: nothing
  };
  const Case cases[] = {
      {{{"param2", "x"}, {"link", "https://example.com/a"}}, "https://example.com/a"},
      {{{"link", "http://example.com/b"}, {"link", "https://example.com/c"}},
       "http://example.com/b"},
      {{{"link", "file:///etc/passwd"}}, nullptr},
      {{{"link", "javascript:alert(1)"}}, nullptr},
      {{{"link", "market://details?id=x"}}, nullptr},
      {{{"link", "HTTPS://example.com"}}, nullptr},
      {{{"param2", "https://example.com/d"}}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    auto& opened = kl::engine::AppState::Get().opened;
    // The list of opened addresses belongs to the one AppState, so without this each row would
    // also see what earlier rows opened.
    opened.clear();
    // Error lines pile up over the whole test, so each row compares against the count taken just
    // before its own message.
    const size_t errorsBefore = env.world.ErrorLines().size();
    kl::Cloud::PushMessage m;
    m.data = c.data;
    env.services.Messaging().Push(m);
    env.world.Frames(3);
    // Only labels a failure. The test for empty data comes first because the last row has no
    // element 0 to read.
    const std::string first = c.data.empty() ? "" : c.data[0].second;
    if (c.opened) {
      EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    } else {
      EXPECT_TRUE(opened.empty()) << first;
      // A refused link writes one error line, while a message without a link writes none. Looking
      // at element 0 is enough for these rows, where each refused link comes first; a row with a
      // refused link further down would need a search.
      const bool refused = !c.data.empty() && c.data[0].first == "link";
      EXPECT_EQ(env.world.ErrorLines().size(), errorsBefore + (refused ? 1 : 0)) << first;
    }
  }
  std::vector<std::string> lines = env.world.LogLines();
  // One line for each of the eight rows, whether or not something was opened. A new row raises
  // this number.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Received a new message"), 8);
}

TEST_F(MessagingTest, ChannelAndTokenLinesAndTheTokenItselfIsNeverWritten) {
  StartMessaging();
  env.world.Seconds(1);
  kl::Cloud::PushMessage m;
  // The third field is the channel: "offers" is what the channel_id line below must show.
  m.notification = kl::Cloud::PushMessage::Notification{"Hi", "There", "offers"};
  env.services.Messaging().Push(m);
  // The prefix of the token line must be in the log while the token is not, so the line may report
  // that a token came but must not append it.
  env.services.Messaging().PushToken("secret-token-42");
  env.world.Frames(2);
  EXPECT_TRUE(Logged(env.world, "android channel_id: offers"));
  EXPECT_TRUE(Logged(env.world, "Received Registration Token: "));
  EXPECT_FALSE(Logged(env.world, "secret-token-42"));
  EXPECT_FALSE(Logged(env.world, "test-token"));
}

// What the rows pin down: API 33 and 34 send one request unless the permission is granted, and an
// earlier denial does not stop it. API 31 and 32 write an error and request nothing, and 30 and 35
// do neither.
TEST(NotificationPermissionTest, AskedOnAndroid12To14UnlessAlreadyGranted) {
  struct Case {
    int sdk;
    const char* notifications;
    size_t requests;
    bool error;  // Android 12 has no such permission
  };
  for (const Case& c :
       {Case{31, "ask", 0, true}, Case{32, "ask", 0, true}, Case{33, "ask", 1, false},
        Case{33, "granted", 0, false}, Case{34, "denied", 1, false}, Case{35, "ask", 0, false},
        Case{30, "ask", 0, false}}) {
    // A fresh world for each row, since requests and error lines add up within one world.
    kl::test::ServicesWorld env;
    std::string error;
    // The device figures are set before the component exists, because it acts on them within the
    // two frames that follow.
    ASSERT_TRUE(env.services.SetAndroid("sdk", std::to_string(c.sdk), error));
    ASSERT_TRUE(env.services.SetAndroid("notifications", c.notifications, error));
    kl::GameObject::Create("Permission")->AddComponent<NotificationPermission>();
    env.world.Frames(2);
    const auto& requests = env.services.Android().PermissionRequests();
    EXPECT_EQ(requests.size(), c.requests) << c.sdk << " " << c.notifications;
    if (!requests.empty()) {
      EXPECT_EQ(requests[0], "POST_NOTIFICATIONS");
    }
    EXPECT_EQ(!env.world.ErrorLines().empty(), c.error) << c.sdk;
  }
}

TEST(UseOfRemoteConfigTest, CountsLaunchesInTheProgressStore) {
  kl::test::TestWorld world;
  for (int launch = 1; launch <= 3; ++launch) {
    // Each round stands for one launch: a new component in the same world, so the stored count is
    // all that links one round to the next.
    auto* counter = kl::GameObject::Create("Launch")->AddComponent<UseOfRemoteConfig>();
    world.Frames(1);
    EXPECT_EQ(counter->appLaunchCount, launch);
    // The old counter is destroyed and a frame is run before the next round, so two counters are
    // not alive together.
    kl::Destroy(&counter->gameObject());
    world.Frames(1);
  }
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::appLaunchCount), 3);
}

}  // namespace
