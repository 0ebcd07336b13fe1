// Scene files: parsed and built whole (objects, components, fields, prefab instances from the
// game's own prefabs), then thrown away unattached.
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  // Also restores the layer names, which a scene file may add to.
  const std::string scenes = kl::fuzz::UseScratchAssets("scenes");
  const std::string path = scenes + "/Fuzz.json";
  kl::fuzz::WriteFile(path, data, size);
  kl::engine::BuildResult built = kl::engine::BuildSceneFile(path);
  for (kl::GameObject* root : built.roots)
    kl::World::Current().Discard(root);
  return 0;
}
