#include "engine/scene/build_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/asset_cache.h"
#include "platform/layers.h"
#include "platform/log.h"

namespace kl::engine {
namespace {

BuildSettings& Current() {
  static BuildSettings settings = [] {
    BuildSettings s;
    s.assetsDir = KL_ASSETS_DIR;
    return s;
  }();
  return settings;
}

std::string Read(BuildSettings& s) {
  std::string path = s.assetsDir + "/build.json";
  std::ifstream in(path);
  if (!in) return path + ": cannot be read";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    return path + ": " + e.what();
  }
  s.scenes.clear();
  s.layers.clear();
  for (const auto& n : j.value("scenes", nlohmann::json::array())) {
    s.scenes.push_back(n.get<std::string>());
  }
  for (const auto& n : j.value("layers", nlohmann::json::array())) {
    s.layers.push_back(n.get<std::string>());
  }
  ResetLayerNames();
  for (const std::string& layer : s.layers)
    Layers::Declare(layer);
  return "";
}

bool g_loaded = false;

}  // namespace

const BuildSettings& BuildSettings::Get() {
  if (!g_loaded) {
    g_loaded = true;
    std::string error = Read(Current());
    if (!error.empty()) Log::Error(error);
  }
  return Current();
}

std::string BuildSettings::UseAssetsDir(const std::string& dir) {
  Current().assetsDir = dir;
  g_loaded = true;
  ClearAssetCache();
  return Read(Current());
}

}  // namespace kl::engine
