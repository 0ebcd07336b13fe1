// Worker threads queue on the hand-over queue while the main thread walks it: nothing is lost
// and nothing runs twice. Also built and run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/quality/On0TimeScaleHandler.h"
#include "support/test_world.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;
using Halvane::Quality::TimeScaleHandlerData;

TEST(HandlerThreads, EntriesFromWorkersDuringTheWalkAreNeitherLostNorRunTwice) {
  kl::test::TestWorld world;
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  constexpr int kWorkers = 4;
  constexpr int kPerWorker = 2000;
  std::vector<std::atomic<int>> runs(kWorkers * kPerWorker);
  std::atomic<int> started{0};
  std::atomic<bool> go{false};

  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      ++started;
      while (!go)
        std::this_thread::yield();
      for (int i = 0; i < kPerWorker; ++i) {
        int slot = w * kPerWorker + i;
        // Half as soon as possible, half with a short real-time delay.
        float delay = (i % 2 == 0) ? 0.0f : 0.05f;
        h->Run(TimeScaleHandlerData(delay, [&runs, slot] { ++runs[static_cast<size_t>(slot)]; }));
        // Other entries through the convenience forms.
        if (i % 100 == 0) On0TimeScaleHandler::Instance()->Run([] {});
      }
    });
  }
  while (started < kWorkers)
    std::this_thread::yield();
  go = true;
  // The main thread keeps walking the queue while the workers add to it.
  for (int frame = 0; frame < 100000; ++frame) {
    world.Frames(1);
    bool all = true;
    for (auto& r : runs)
      all = all && r.load() > 0;
    if (all) break;
  }
  for (auto& t : workers)
    t.join();
  world.Seconds(1.0);
  for (size_t i = 0; i < runs.size(); ++i)
    ASSERT_EQ(runs[i].load(), 1) << "entry " << i;
}

}  // namespace
