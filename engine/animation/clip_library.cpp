/*
 * Loads a clip library from its JSON file, returning null and logging the reader's error if either
 * section is bad. The constant at the end exists for its initializer, which registers the loader
 * for the library folder.
 */
#include "engine/animation/clip_library.h"

#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "platform/log.h"

namespace kl::engine {
namespace {

std::shared_ptr<Asset> LoadClipLibrary(const std::string& path, std::string_view) {
  JsonReader reader(path);
  nlohmann::json root;
  auto library = std::make_shared<ClipLibrary>();
  bool ok = reader.Parse(root) && reader.ObjectWithKeys(root, "", {"poses", "clips"}) &&
            ReadClipSection(root, reader, library->clips);
  if (!ok) {
    Log::Error(reader.Error());
    return nullptr;
  }
  return library;
}

[[maybe_unused]] const bool kClipLibraryLoader =
    RegisterAssetLoader(ClipLibrary::kAssetFolder, ".json", LoadClipLibrary);

}  // namespace
}  // namespace kl::engine
