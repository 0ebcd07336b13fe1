#pragma once
// Loading assets by kind and name, with a cache. Each kind of asset (a folder under the assets
// directory) has a loader; facilities register theirs for the kinds they add.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"

namespace kl::engine {

// Loads `name` from the kind's folder (full path given); returns nullptr after logging why.
using AssetLoader =
    std::function<std::shared_ptr<Asset>(const std::string& path, std::string_view name)>;
// `extension` is appended to the name unless the name already has one (".json" for "prefabs").
bool RegisterAssetLoader(std::string folder, std::string extension, AssetLoader loader);
// A kind stored in several formats: a name without extension is looked up with each extension
// in turn (".json", then ".wav" for "sounds"); the first file that exists is loaded.
bool RegisterAssetLoader(std::string folder, std::vector<std::string> extensions,
                         AssetLoader loader);
void ClearAssetCache();
// Drops one asset from the cache, so that the next load reads and checks its file again.
void ForgetAsset(std::string_view folder, std::string_view name);
// The path an asset of this kind and name would be read from (for a kind with several
// extensions, the first that exists, else the first).
std::string AssetPath(std::string_view folder, std::string_view name);
// The files whose loader failed since the run began (each loader logs why), each once, in the
// order they first failed. Headless and scripted runs end with an error when any did. Main thread.
const std::vector<std::string>& FailedAssetFiles();

}  // namespace kl::engine
