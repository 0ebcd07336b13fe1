#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/scene/json_reader.h"

namespace {

// The largest shipped scene, parsed the way every file is read (depth and number checks), and
// by the library's own parser for comparison.
std::string LevelSceneText() {
  std::ifstream in(std::string(KL_ASSETS_DIR) + "/scenes/Game3.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_ParseLevelScene(benchmark::State& state) {
  const std::string text = LevelSceneText();
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(kl::engine::ParseJson(text, "Game3.json", error));
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevelScene);

void BM_ParseLevelSceneLibraryOnly(benchmark::State& state) {
  const std::string text = LevelSceneText();
  for (auto _ : state)
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevelSceneLibraryOnly);

}  // namespace
