// The stand-ins answer on their worker thread while the main thread runs frames, and their
// answers reach the main thread through the hand-over queue. Also built and run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include "services/quality/On0TimeScaleHandler.h"
#include "services/remote/RemoteConfigManager.h"
#include "sim/services.h"
#include "support/test_world.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;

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
  const bool all = world.RunUntil(
      [&] {
        return manager->IsLoaded() &&
               std::all_of(delivered.begin(), delivered.end(), [](int d) { return d > 0; });
      },
      30);
  ASSERT_TRUE(all);
  world.Frames(10);
  for (int d : delivered)
    EXPECT_EQ(d, 1);
  EXPECT_EQ(
      manager->GetStringValue(Halvane::RemoteData::RemoteConfigParameterName::RemoteRecBanner),
      "No");
}

}  // namespace
