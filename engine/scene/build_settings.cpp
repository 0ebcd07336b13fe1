/*
 * Reads build.json from the assets directory into one settings object kept for the run. The first
 * Get() loads it; UseAssetsDir changes the directory and loads at once. A failed read leaves the
 * scenes and layers as they were, though a new directory stays in force.
 */
#include "engine/scene/build_settings.h"

#include <filesystem>
#include <system_error>

#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "platform/layers.h"
#include "platform/log.h"

namespace kl::engine {
namespace {

// The assets sit at a fixed place relative to the running program, both where it is installed
// and in the build tree (which links them there from the sources).
std::string DefaultAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    Log::Error("the running program cannot be found (" + error.message() +
               "): assets are looked for from the working directory");
  }
  // When the link could not be read, `program` is empty and this is the bare relative path.
  fs::path dir = program.parent_path() / KL_ASSETS_FROM_BINARY;
  fs::path resolved = fs::weakly_canonical(dir, error);
  return (error ? dir : resolved).string();
}

BuildSettings& Current() {
  static BuildSettings settings = [] {
    BuildSettings s;
    s.assetsDir = DefaultAssetsDir();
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
  // Forgets the names of an earlier directory before declaring the new ones.
  ResetLayerNames();
  for (const std::string& layer : s.layers)
    Layers::Declare(layer);
  return "";
}

bool g_loaded = false;

}  // namespace

const BuildSettings& BuildSettings::Get() {
  if (!g_loaded) {
    // Set before reading, so a failed read is logged once instead of at every call, and a Get()
    // reached during the read does not start another.
    g_loaded = true;
    std::string error = Read(Current());
    if (!error.empty()) Log::Error(error);
  }
  return Current();
}

std::string BuildSettings::UseAssetsDir(const std::string& dir) {
  Current().assetsDir = dir;
  g_loaded = true;
  // Cache keys leave out the assets directory, so assets of the old one would otherwise still be
  // returned.
  ClearAssetCache();
  return Read(Current());
}

}  // namespace kl::engine
