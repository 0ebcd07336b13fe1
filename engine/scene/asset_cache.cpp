/*
 * Finds, loads and caches assets by folder and name. Each folder has one registered loader;
 * LoadAsset tries the cache, then resolves the path through AssetPath and runs that loader. Only
 * successes are cached, so a missing or failing file is tried again at the next request.
 */
#include "engine/scene/asset_cache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/scene/build_settings.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace kl {
namespace engine {
namespace {

struct Kind {
  std::vector<std::string> extensions;
  AssetLoader loader;
};

// Local to the function because loaders register from static initialisers such as kTextLoader,
// which may run before a namespace-level map in this file is constructed.
std::map<std::string, Kind, std::less<>>& Kinds() {
  static std::map<std::string, Kind, std::less<>> kinds;
  return kinds;
}

std::map<std::string, std::shared_ptr<Asset>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
  return cache;
}

Static<std::vector<std::string>> g_failed;

}  // namespace

bool RegisterAssetLoader(std::string folder, std::string extension, AssetLoader loader) {
  return RegisterAssetLoader(std::move(folder), std::vector<std::string>{std::move(extension)},
                             std::move(loader));
}

bool RegisterAssetLoader(std::string folder, std::vector<std::string> extensions,
                         AssetLoader loader) {
  // Registering a folder again replaces both its extensions and its loader.
  Kinds()[std::move(folder)] = {std::move(extensions), std::move(loader)};
  return true;
}

const std::vector<std::string>& FailedAssetFiles() {
  return *g_failed;
}

void ClearAssetCache() {
  // Drops only the cache's references: assets held elsewhere live on, and loading one again
  // creates a second object.
  Cache().clear();
}

void ForgetAsset(std::string_view folder, std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(std::string(folder) + "/" + std::string(name)); it != cache.end()) {
    cache.erase(it);
  }
}

std::string AssetPath(std::string_view folder, std::string_view name) {
  std::string path =
      BuildSettings::Get().assetsDir + "/" + std::string(folder) + "/" + std::string(name);
  auto it = Kinds().find(folder);
  // Whatever follows the last dot counts as an extension, so "hero.v2" is looked up as it stands,
  // with nothing appended.
  if (it == Kinds().end() || it->second.extensions.empty() ||
      std::filesystem::path(std::string(name)).has_extension()) {
    return path;
  }
  for (const std::string& extension : it->second.extensions) {
    if (std::filesystem::exists(path + extension)) return path + extension;
  }
  return path + it->second.extensions.front();
}

}  // namespace engine

std::shared_ptr<Asset> LoadAsset(std::string_view folder, std::string_view name) {
  // Refuses ".." anywhere in the name, so it cannot be used to climb out of the folder; a name
  // like "a..b" is refused too.
  if (name.empty() || name.find("..") != std::string_view::npos) return nullptr;
  std::string key = std::string(folder) + "/" + std::string(name);
  auto& cache = engine::Cache();
  // The key is the name as given: "intro" and "intro.txt" are cached apart even when they load the
  // same file, and ForgetAsset needs the same spelling.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto kind = engine::Kinds().find(folder);
  if (kind == engine::Kinds().end()) return nullptr;
  std::string path = engine::AssetPath(folder, name);
  // A file that does not exist is neither logged nor counted among the failed ones.
  if (!std::filesystem::exists(path)) return nullptr;
  std::shared_ptr<Asset> asset = kind->second.loader(path, name);
  if (asset) {
    asset->SetName(std::string(name));
    cache[key] = asset;
  } else if (std::find(engine::g_failed->begin(), engine::g_failed->end(), path) ==
             engine::g_failed->end()) {
    engine::g_failed->push_back(path);
  }
  return asset;
}

namespace {
// Text assets: the file as it is.
[[maybe_unused]] const bool kTextLoader = engine::RegisterAssetLoader(
    "text", ".txt", [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        Log::Error(path + ": cannot be read");
        return nullptr;
      }
      auto asset = std::make_shared<TextAsset>();
      std::ostringstream text;
      text << in.rdbuf();
      asset->text = text.str();
      return asset;
    });
}  // namespace

}  // namespace kl
