// The cost of a replay checkpoint, taken once a second of game time while recording: reading the
// state (app/lib/replay/state_snapshot.h), its hash and the changes since the last checkpoint,
// in a level with its first wave fighting (Game, level 0) and in the Arena with 100 enemies.
// Counters: checkpoint_ms and budget_pct (its share of one 60 Hz frame, 16.7 ms, the frame it
// lands in).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/lib/bot/arena_settings.h"
#include "app/lib/replay/state_snapshot.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void BM_Checkpoint(benchmark::State& state) {
  kl::test::TestWorld world;
  const bool arena = state.range(0) > 0;
  if (arena) {
    kl::bot::SetArenaEnemyCount(static_cast<int>(state.range(0)));
    kl::SceneManager::LoadScene("Arena");
  } else {
    kl::Prefs::SetInt("whichmode", 1);
    kl::SceneManager::LoadScene("Game");
  }
  world.Frames(120);
  kl::replay::StateSnapshot last = kl::replay::TakeSnapshot();
  double totalMs = 0;
  size_t entries = 0;
  for (auto _ : state) {
    world.Frames(1);
    auto began = std::chrono::steady_clock::now();
    kl::replay::StateSnapshot now = kl::replay::TakeSnapshot();
    benchmark::DoNotOptimize(kl::replay::HashOf(now));
    kl::replay::StateSnapshot changed;
    std::vector<std::string> gone;
    kl::replay::Changes(last, now, changed, gone);
    entries = now.size();
    last = std::move(now);
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  }
  const double ms = totalMs / static_cast<double>(state.iterations());
  state.counters["checkpoint_ms"] = ms;
  state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_Checkpoint)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
