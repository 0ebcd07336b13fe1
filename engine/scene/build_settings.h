#pragma once
// Project settings read from assets/build.json: the scenes in build order and the layer names.
#include <string>
#include <vector>

namespace kl::engine {

struct BuildSettings {
  std::string assetsDir;            // root of the game's resources
  std::vector<std::string> scenes;  // scene names in build order
  std::vector<std::string> layers;  // layer names from layer 0 on

  // The settings in force (loaded from the assets directory on first use).
  static const BuildSettings& Get();
  // Points the engine at another assets directory (tests, tools) and reloads the settings.
  // Returns an error message, empty on success.
  static std::string UseAssetsDir(const std::string& dir);
};

}  // namespace kl::engine

namespace kl::engine {
// Forgets every layer name but "Default" (layer 0).
void ResetLayerNames();
}  // namespace kl::engine
