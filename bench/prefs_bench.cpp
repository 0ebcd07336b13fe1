/*
 * Measures how many integer writes a second a preference store on disk takes, in a randomly named
 * temporary directory that is removed afterwards.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace {

// Committed integer writes to a store on disk, cycling over a thousand keys.
void BM_PrefStoreCommittedSetInt(benchmark::State& state) {
  std::random_device random;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kl-prefs-bench-" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  {
    // The inner block drops the store before remove_all deletes its directory.
    const auto store = kl::engine::PrefStore::Open(dir / "prefs.db");
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
      keys.push_back("coins " + std::to_string(i));
    int value = 0;
    for (auto _ : state) {
      // Write 1000 returns to key 0 with value 1000, so a revisited key always gets a new value.
      store->SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
      ++value;
    }
    state.counters["writes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefStoreCommittedSetInt)->UseRealTime();

}  // namespace
