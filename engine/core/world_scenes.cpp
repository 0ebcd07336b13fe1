// Scenes: load requests by build index or name, and replacing the active scene.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/scene/build_settings.h"
#include "engine/scene/scene_loader.h"
#include "platform/log.h"

namespace kl {

std::string World::ScenePath(const std::string& name) const {
  return engine::BuildSettings::Get().assetsDir + "/scenes/" + name + ".json";
}

// Only records the request. A valid index overwrites one still pending, so the later request wins;
// a rejected one leaves it as it was.
bool World::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

// The first match wins, so a name listed twice requests the lower index: with a, b, a in the list,
// "a" gives 0.
bool World::RequestLoad(std::string_view name) {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  if (it == buildList_.end()) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pendingLoad_ = static_cast<int>(it - buildList_.begin());
  return true;
}

// Loads at once and leaves pendingLoad_ alone. The file is built before Replace runs, so a build
// error leaves the active scene in place.
bool World::LoadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    // RequestLoad makes the same range check, so this only logs the error and returns false.
    return RequestLoad(buildIndex);
  }
  const std::string& name = buildList_[static_cast<size_t>(buildIndex)];
  auto built = engine::BuildSceneFile(ScenePath(name));
  if (!built.error.empty()) {
    Log::Error(built.error);
    return false;
  }
  Scene next;
  next.name = name;
  next.buildIndex = buildIndex;
  return Replace(std::move(next), std::move(built.roots));
}

bool World::LoadFile(const std::string& path, std::string name) {
  auto built = engine::BuildSceneFile(path);
  if (!built.error.empty()) {
    Log::Error(built.error);
    return false;
  }
  Scene next;
  next.name = std::move(name);
  return Replace(std::move(next), std::move(built.roots));
}

bool World::Replace(Scene next, std::vector<GameObject*> roots) {
  // The old scene goes first (its objects get OnDisable and OnDestroy), then the new one is
  // attached; its objects wake at the start of the next frame.
  SceneIndex::Change change(index_);
  // A copy, so changes to active_.roots during destruction cannot invalidate the loop.
  std::vector<GameObject*> old = active_.roots;
  for (GameObject* o : old)
    DestroyAtEndOfFrame(o);
  ProcessDestroys();
  for (auto& s : systems_)
    s->SceneReplaced();
  // Drops what was still waiting to wake. This has to precede the loop below, which queues the new
  // roots.
  pendingWake_.clear();
  active_ = std::move(next);
  // Set after the move, which overwrites the whole Scene.
  active_.handle = nextSceneHandle_++;
  for (GameObject* r : roots) {
    MoveToScene(r, active_.handle);
    active_.roots.push_back(r);
    pendingWake_.push_back(r);
  }
  return true;
}

}  // namespace kl
