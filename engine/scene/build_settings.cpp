#include "engine/scene/build_settings.h"

#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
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
  JsonReader r(path);
  nlohmann::json j;
  std::vector<std::string> scenes, layers;
  if (!r.Parse(j) || !r.ObjectWithKeys(j, "", {"scenes", "layers"}) ||
      !r.Texts(j, "scenes", "", scenes) || !r.Texts(j, "layers", "", layers)) {
    return r.Error();
  }
  if (layers.size() > static_cast<size_t>(Layers::kCount)) {
    r.Fail("/layers", std::to_string(layers.size()) + " layers, more than the " +
                          std::to_string(Layers::kCount) + " there are");
    return r.Error();
  }
  s.scenes = std::move(scenes);
  s.layers = std::move(layers);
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
