// The stand-ins answer on their worker thread while the main thread runs frames, and their
// answers reach the main thread through the hand-over queue. Also built and run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "services/cloud/FirebaseInitialize.h"
#include "services/cloud/FirebaseMessaging.h"
#include "services/quality/On0TimeScaleHandler.h"
#include "services/remote/RemoteConfigManager.h"
#include "sim/services.h"
#include "support/test_world.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;

// Runs frames until `done` holds; the worker answers on its own time, so this counts frames, not
// clock time. False when it never held.
bool FramesUntil(kl::test::TestWorld& world, const std::function<bool()>& done) {
  for (int frame = 0; frame < 1000000; ++frame) {
    if (done()) return true;
    world.Frames(1);
  }
  return done();
}

TEST(StandInThreads, WorkerAnswersWithoutSettlingAreHandedOverOnceEach) {
  kl::test::TestWorld world;
  kl::sim::Settings settings;
  settings.android.availMem = 4ll << 30;
  settings.served["RemoteRec"] = "No";
  kl::sim::Services services(world.world(), settings, false);  // frames never wait
  On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
  constexpr int kChecks = 200;
  std::vector<int> delivered(kChecks, 0);
  for (int i = 0; i < kChecks; ++i) {
    services.Check().Set(0.01 * (i % 10), kl::Cloud::DependencyStatus::Available);
    services.Check().CheckAndFixDependencies([handler, &delivered, i](kl::Cloud::DependencyStatus) {
      handler->Run([&delivered, i] { ++delivered[static_cast<size_t>(i)]; });
    });
  }
  auto* manager = Halvane::RemoteData::RemoteConfigManager::Instance();
  const bool all = FramesUntil(world, [&] {
    // The fetched value: a slow worker may let the time-out deliver the defaults first.
    return manager->GetStringValue(
               Halvane::RemoteData::RemoteConfigParameterName::RemoteRecBanner) == "No" &&
           std::all_of(delivered.begin(), delivered.end(), [](int d) { return d > 0; });
  });
  ASSERT_TRUE(all);
  world.Frames(10);
  for (int d : delivered)
    EXPECT_EQ(d, 1);
  EXPECT_EQ(
      manager->GetStringValue(Halvane::RemoteData::RemoteConfigParameterName::RemoteRecBanner),
      "No");
}

TEST(StandInThreads, MessagingStartsOnTheCheckThreadAndItsLinksOpenOnTheMainThread) {
  kl::test::TestWorld world;
  kl::sim::Services services(world.world(), kl::sim::Settings{}, false);
  kl::GameObject* g = kl::GameObject::Create("Cloud");
  g->AddComponent<FirebaseInitialize>();
  g->AddComponent<FirebaseMessaging>();
  ASSERT_TRUE(
      FramesUntil(world, [] { return kl::Log::Contains("Firebase Messaging Initialized"); }));
  constexpr int kMessages = 100;
  for (int i = 0; i < kMessages; ++i) {
    kl::Cloud::PushMessage m;
    m.data = {{"link", "https://example.com/" + std::to_string(i)}};
    services.Messaging().Push(m);
    world.Frames(i % 3);  // some messages delivered while others are still on the worker
  }
  auto& opened = kl::engine::AppState::Get().opened;
  ASSERT_TRUE(FramesUntil(world, [&] { return opened.size() >= kMessages; }));
  world.Frames(5);
  ASSERT_EQ(opened.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i)
    EXPECT_EQ(opened[static_cast<size_t>(i)], "https://example.com/" + std::to_string(i));
}

}  // namespace
