/*
 * Carries the platform's calls for loading scenes, and for creating, destroying and finding
 * objects, to the current World. Both forms of Instantiate share Build, which returns a prefab's
 * root not yet woken or attached; they then place it and hand it to the World.
 */
#include "platform/scene.h"

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "platform/log.h"

namespace kl {

void SceneManager::LoadScene(int buildIndex) {
  World::Current().RequestLoad(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
  World::Current().RequestLoad(name);
}

std::string SceneManager::ActiveSceneName() {
  return World::Current().ActiveScene().name;
}

int SceneManager::ActiveSceneBuildIndex() {
  return World::Current().ActiveScene().buildIndex;
}

int SceneManager::SceneCount() {
  return static_cast<int>(World::Current().BuildList().size());
}

namespace {
// The cast gives null both for a null prefab and for one that is not an engine PrefabAsset, so
// both end in the same message.
GameObject* Build(const std::shared_ptr<Prefab>& prefab) {
  auto asset = std::dynamic_pointer_cast<const engine::PrefabAsset>(prefab);
  if (!asset) {
    Log::Error("The Object you want to instantiate is null.");
    return nullptr;
  }
  engine::BuildResult built = engine::BuildPrefab(asset);
  // After an error there is nothing to clean up here: BuildPrefab has already discarded what it
  // built.
  if (!built.error.empty() || built.roots.empty()) {
    Log::Error(built.error);
    return nullptr;
  }
  return built.roots.front();
}
}  // namespace

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position,
                        Quaternion rotation, GameObject* parent) {
  GameObject* root = Build(prefab);
  if (!root) return nullptr;
  World& w = World::Current();
  // The parent and then the pose are set before Wake or Attach, so the object is in place when it
  // joins. The pose replaces the root's position and rotation from the prefab file; its scale
  // stays.
  if (parent) w.SetParent(root->transform(), &parent->transform(), false);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  if (parent) {
    w.Wake(root);
  } else {
    w.Attach(root);
  }
  return root;
}

// Without a given pose, the root keeps the one its prefab file sets.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, GameObject* parent) {
  GameObject* root = Build(prefab);
  if (!root) return nullptr;
  World& w = World::Current();
  if (parent) {
    w.SetParent(root->transform(), &parent->transform(), false);
    w.Wake(root);
  } else {
    w.Attach(root);
  }
  return root;
}

void Destroy(GameObject* object, float delay) {
  // A zero or negative delay means the end of this frame.
  if (delay > 0) {
    World::Current().DestroyAfter(object, delay);
  } else {
    World::Current().DestroyAtEndOfFrame(object);
  }
}

void Destroy(Component* component) {
  World::Current().DestroyAtEndOfFrame(component);
}

void DontDestroyOnLoad(GameObject* object) {
  World::Current().KeepAcrossLoads(object);
}

void detail::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
  auto each = [&](GameObject* g) {
    // A false from `visit` skips the object's remaining components and is passed on to the World's
    // walk.
    for (const auto& c : g->Components()) {
      if (!visit(c.get())) return false;
    }
    return true;
  };
  if (includeInactive) {
    World::Current().ForEachObject(each);
  } else {
    World::Current().ForEachActiveObject(each);
  }
}

}  // namespace kl
