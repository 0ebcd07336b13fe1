// The frame cost of level play (logic, physics and animation, headless) against the number of
// active enemies: the Arena scene with 20, 100 and 500 enemies around the hero, who cannot die
// so the fight goes on for the whole measurement. Counters: frame_ms (mean per frame),
// budget_pct (share of a 60 Hz frame, 16.7 ms), us_per_enemy; BM_ArenaSlope gives the added cost
// of one more enemy between 100 and 500 (slope_us_per_enemy).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/lib/bot/arena_settings.h"
#include "core/HealthSystem.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWarmUpFrames = 120;  // the wave starts and the crowd closes in

void StartArena(kl::test::TestWorld& world, int enemies) {
  kl::bot::SetArenaEnemyCount(enemies);
  kl::SceneManager::LoadScene("Arena");
  world.Frames(2);
  if (kl::GameObject* hero = kl::GameObject::FindWithTag("Player")) {
    if (auto* health = hero->GetComponent<HealthSystem>()) health->invulnerable = true;
  }
  world.Frames(kWarmUpFrames);
}

double MeanFrameMs(int enemies, int frames) {
  kl::test::TestWorld world;
  StartArena(world, enemies);
  auto began = std::chrono::steady_clock::now();
  world.Frames(frames);
  auto took = std::chrono::steady_clock::now() - began;
  return std::chrono::duration<double, std::milli>(took).count() / frames;
}

void BM_Arena(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  kl::test::TestWorld world;
  StartArena(world, enemies);
  double totalMs = 0;
  for (auto _ : state) {
    auto began = std::chrono::steady_clock::now();
    world.Frames(1);
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  }
  const double frameMs = totalMs / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_pct"] = 100.0 * frameMs / kBudgetMs;
  state.counters["us_per_enemy"] = 1000.0 * frameMs / enemies;
  state.counters["active_enemies"] =
      static_cast<double>(kl::GameObject::FindGameObjectsWithTag("Enemy").size());
}
BENCHMARK(BM_Arena)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ArenaSlope(benchmark::State& state) {
  double slope = 0;
  for (auto _ : state) {
    const double at100 = MeanFrameMs(100, 300);
    const double at500 = MeanFrameMs(500, 300);
    slope = 1000.0 * (at500 - at100) / 400.0;
  }
  state.counters["slope_us_per_enemy"] = slope;
}
BENCHMARK(BM_ArenaSlope)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
