// Sound clips from files: assets/sounds/NAME.json (a recipe, rendered as recipe_render.h says)
// or assets/sounds/NAME.wav (16-bit PCM).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/recipe.h"
#include "engine/audio/recipe_render.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace kl::engine {
namespace {

// The clip is created without rendering a sample: it gets its length now and a function that
// delivers the samples when called. A faulty recipe is reported here, at load time.
std::shared_ptr<Asset> LoadRecipe(const std::string& path) {
  JsonReader reader(path);
  nlohmann::json j;
  synth::Recipe recipe;
  // Reading the recipe is skipped when parsing fails; either fault ends up in `reader`, so one log
  // line serves both.
  if (!reader.Parse(j) || !ReadRecipe(j, recipe, reader)) {
    Log::Error(reader.Error());
    return nullptr;
  }
  if (synth::Silent(recipe)) {
    Log::Error(path + ": renders only silence");
    return nullptr;
  }
  return std::make_shared<AudioClip>(static_cast<int>(synth::FrameCount(recipe)), 1, synth::kRate,
                                     RecipeRenderer(std::move(recipe)));
}

std::shared_ptr<Asset> LoadWav(const std::string& path) {
  // Binary mode matters: on Windows, text mode would translate line-end bytes and corrupt the
  // samples.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path + ": cannot be read");
    return nullptr;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  WavData wav;
  std::string error;
  if (!ReadWav(bytes.str(), wav, error)) {
    Log::Error(path + ": " + error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(wav.samples), wav.channels, wav.frequency);
}

// Nothing needs this value. The constant exists so that its initialiser registers the loader
// during static initialisation.
[[maybe_unused]] const bool kSoundLoader =
    RegisterAssetLoader(AudioClip::kAssetFolder, std::vector<std::string>{".json", ".wav"},
                        [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
                          // The comparison is case-sensitive, so a path ending in ".WAV" gets the
                          // error below.
                          std::string extension = std::filesystem::path(path).extension().string();
                          if (extension == ".json") return LoadRecipe(path);
                          if (extension == ".wav") return LoadWav(path);
                          Log::Error(path + ": not a sound file (a .json recipe or a .wav file)");
                          return nullptr;
                        });

}  // namespace
}  // namespace kl::engine
