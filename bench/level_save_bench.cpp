// The cost of writing the save of the level in progress, which happens once a second of game
// time (right after the replay checkpoint that replay_bench.cpp measures). The frame pays for
// handing a copy of the recording so far to the writer's thread: save_ms, and budget_pct, its
// share of one 60 Hz frame (16.7 ms). The writer's thread then makes the header and checksum,
// writes the temporary file, syncs it, renames it over the save and syncs the directory:
// writer_ms. Level 19 (six waves) played by the bot for 60 and for 200 seconds of game time, in
// the system's temporary directory; bytes is the save's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/lib/bot/Bot.h"
#include "app/lib/replay/level_save.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

void BM_LevelSaveWrite(benchmark::State& state) {
  kl::test::TestWorld world;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kl_bench_level_save_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / kl::replay::kLevelSaveName;
  kl::replay::KeepLevelSaves(file);
  kl::Prefs::SetInt("whichmode", 1);
  kl::Prefs::SetInt("selectedlevel", 19);
  kl::SceneManager::LoadScene("Game");
  world.Frames(1);
  if (!kl::replay::SavingLevel()) {
    kl::replay::Start start;
    start.scene = "Game";
    kl::replay::StartLevelSave(start);
  }
  kl::bot::StartBot();
  world.Frames(static_cast<int>(state.range(0)) * 60);
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double frameMs = 0;
  double writerMs = 0;
  for (auto _ : state) {
    const auto began = Clock::now();
    kl::replay::WriteLevelSave();
    const auto asked = Clock::now();
    kl::replay::WaitForLevelSave();
    frameMs += ms(asked - began);
    writerMs += ms(Clock::now() - asked);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["save_ms"] = frameMs / n;
  state.counters["budget_pct"] = 100.0 * frameMs / n / kFrameBudgetMs;
  state.counters["writer_ms"] = writerMs / n;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  kl::replay::KeepLevelSaves({});
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSaveWrite)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
