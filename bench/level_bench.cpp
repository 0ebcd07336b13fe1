// The frame cost of level play (logic, physics and animation, headless) against the number of
// active enemies: the Arena scene with 20, 100 and 500 enemies around the hero, who cannot die
// so the fight goes on for the whole measurement. Counters: frame_ms (mean per frame),
// budget_pct (share of a 60 Hz frame, 16.7 ms), us_per_enemy; BM_ArenaSlope gives the added cost
// of one more enemy between 100 and 500 (slope_us_per_enemy).
//
// BM_ArenaColdCaches is the 20-enemy frame as a window runs it: between two of a window's
// frames the drawing (the software rasteriser's buffers, the driver, the buffer swap) and the
// machine's other work push the game's data out of the processor's caches, which frames run
// back to back keep. Each round writes through a buffer larger than the last-level cache, runs
// one frame on those cold caches, a few more to fill them again and one more on warm caches:
// cold_frame_us, warm_frame_us and cold_ratio (cold / warm: what a window's logic frame costs
// against a headless one on the same work). The cold frame runs in ColdFrame alone, so a cache
// simulator can count what that frame fetches from memory, code and data, function by function:
//   valgrind --tool=callgrind --cache-sim=yes --LL=33554432,16,64 --collect-atstart=no
//     --toggle-collect='*ColdFrame*' build/bench/kl_bench --benchmark_filter=ArenaColdCaches
//     --benchmark_min_time=0.001
// then `callgrind_annotate --show=ILmr,DLmr,DLmw` (last-level misses) over the rounds run.
//
// BM_ArenaAfterIdleGap is the 20-enemy frame after the thread has spun for gap_us touching
// nothing, as a window's game thread waits while a frame is drawn: frame_us against the gap. The
// spinning core keeps its own caches; what the frame loses over the gap is what the rest of the
// machine pushed out of the caches it shares meanwhile.
//
// BM_ArenaAgainstBareBullet holds the 20-enemy frame against a bare Bullet world with the same
// bodies, where the units stand after the warm-up, stepping as often (50 Hz under 60 Hz frames)
// and each body walking and casting one ray a frame, both in one loop: arena_ratio is ours /
// bare. BM_IdleFrameLayout is the interface's share of an idle level frame: idle_input_us (the
// input step, which lays out only after a change), full_layout_us (one layout of every canvas)
// and layouts_per_frame over 10 s of the level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/lib/bot/arena_settings.h"
#include "bare_bullet.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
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

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::nano>(Clock::now() - t).count();
}

// Larger than the last-level cache of the machines the benchmarks run on.
constexpr size_t kEvictionBytes = size_t{64} << 20;
// Frames after a cold one until the caches hold the frame's data again.
constexpr int kRefillFrames = 3;

// One frame, in a function of its own (kept out of line) that a simulator's collection can name.
[[gnu::noinline]] void ColdFrame(kl::test::TestWorld& world) {
  world.Frames(1);
}

// Writes one byte of every cache line of `buffer`, pushing what the caches held out of them.
void EvictCaches(std::vector<unsigned char>& buffer) {
  constexpr size_t kLine = 64;
  for (size_t i = 0; i < buffer.size(); i += kLine)
    ++buffer[i];
  benchmark::ClobberMemory();
}

void BM_ArenaColdCaches(benchmark::State& state) {
  kl::test::TestWorld world;
  StartArena(world, 20);
  std::vector<unsigned char> eviction(kEvictionBytes);
  double coldNs = 0, warmNs = 0;
  for (auto _ : state) {
    EvictCaches(eviction);
    auto began = Clock::now();
    ColdFrame(world);
    const double cold = NsSince(began);
    world.Frames(kRefillFrames);
    began = Clock::now();
    world.Frames(1);
    const double warm = NsSince(began);
    coldNs += cold;
    warmNs += warm;
    state.SetIterationTime((cold + warm) / 1e9);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["cold_frame_us"] = coldNs / rounds / 1000.0;
  state.counters["warm_frame_us"] = warmNs / rounds / 1000.0;
  state.counters["cold_ratio"] = coldNs / warmNs;
}
BENCHMARK(BM_ArenaColdCaches)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ArenaAfterIdleGap(benchmark::State& state) {
  kl::test::TestWorld world;
  StartArena(world, 20);
  const double gapNs = static_cast<double>(state.range(0)) * 1000.0;
  double frameNs = 0;
  for (auto _ : state) {
    const Clock::time_point gapBegan = Clock::now();
    while (NsSince(gapBegan) < gapNs) {
    }
    const Clock::time_point began = Clock::now();
    world.Frames(1);
    frameNs += NsSince(began);
  }
  state.counters["frame_us"] = frameNs / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_ArenaAfterIdleGap)
    ->ArgName("gap_us")
    ->Arg(0)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// The hero's and the enemies' bodies.
std::vector<kl::Rigidbody*> Bodies() {
  std::vector<kl::Rigidbody*> out;
  for (const char* tag : {"Player", "Enemy"}) {
    for (kl::GameObject* g : kl::GameObject::FindGameObjectsWithTag(tag)) {
      if (auto* rb = g->GetComponent<kl::Rigidbody>()) out.push_back(rb);
    }
  }
  return out;
}

void BM_ArenaAgainstBareBullet(benchmark::State& state) {
  kl::test::TestWorld world;
  StartArena(world, 20);
  const std::vector<kl::Rigidbody*> bodies = Bodies();
  std::vector<kl::Vector3> feet, velocities(bodies.size());
  for (kl::Rigidbody* rb : bodies)
    feet.push_back(rb->transform().Position());
  bench::BareBullet bare(feet);
  const float frame = 1.0f / 60.0f;
  float due = 0;  // bare time not yet stepped
  double oursNs = 0, bareNs = 0;
  for (auto _ : state) {
    auto began = Clock::now();
    world.Frames(1);
    oursNs += NsSince(began);
    // The bare bodies walk as ours do (read outside the measurement).
    for (size_t i = 0; i < bodies.size(); ++i)
      velocities[i] = bodies[i]->Velocity();
    began = Clock::now();
    int floors = 0;
    for (size_t i = 0; i < bare.Size(); ++i) {
      bare.Walk(i, velocities[i]);
      floors += bare.RayDown(i, velocities[i].x > 0 ? 0.5f : -0.5f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(floors);
    for (due += frame; due >= kl::World::kFixedStep; due -= kl::World::kFixedStep)
      bare.Step(kl::World::kFixedStep);
    bareNs += NsSince(began);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["arena_ratio"] = oursNs / bareNs;
  state.counters["frame_us"] = oursNs / frames / 1000.0;
  state.counters["bare_frame_us"] = bareNs / frames / 1000.0;
  state.counters["bodies"] = static_cast<double>(bare.Size());
}
BENCHMARK(BM_ArenaAgainstBareBullet)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameLayout(benchmark::State& state) {
  kl::test::TestWorld world;
  kl::Prefs::SetInt(PrefKeys::whichmode, 1);
  kl::Prefs::SetInt(PrefKeys::selectedlevel, 0);
  kl::SceneManager::LoadScene("Game");
  world.Frames(2);
  kl::engine::UiSystem& ui = kl::engine::UiSystem::Get();
  const int layoutsBefore = ui.Layouts();
  const int frames = 600;
  world.Frames(frames);
  const double layoutsPerFrame = static_cast<double>(ui.Layouts() - layoutsBefore) / frames;
  double inputNs = 0, layoutNs = 0;
  for (auto _ : state) {
    auto began = Clock::now();
    ui.ReadInput();
    inputNs += NsSince(began);
    began = Clock::now();
    ui.Layout();
    layoutNs += NsSince(began);
    ui.ReadInput();  // settles what the forced layout may have marked
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["idle_input_us"] = inputNs / runs / 1000.0;
  state.counters["full_layout_us"] = layoutNs / runs / 1000.0;
  state.counters["layouts_per_frame"] = layoutsPerFrame;
}
BENCHMARK(BM_IdleFrameLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
