#pragma once
// Building objects from scene and prefab files.
//
// A scene file: {"layers": ["Extra", ...], "objects": [object, ...]}.
// A prefab file: one object.
// An object: {"id": 1, "name": "Hero", "tag": "Player", "layer": "Player", "active": true,
//   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//   "components": [{"type": "HealthSystem", "id": 2, "enabled": true, "MaxHp": 30}, ...],
//   "children": [object, ...]}
// or a prefab instance: {"prefab": "Thug", "id": 7, ...the same keys, which override the
//   prefab's root; a component entry whose type the root already has sets fields on it}.
// Position, rotation and scale are local to the parent. Ids are unique within their file;
// references in fields name them. A prefab's own ids are its own.
//
// Building is all or nothing: the file is parsed and every object, component and field is
// built and checked before anything joins the world; on the first fault everything built is
// discarded and the error names the file, the place (a JSON pointer) and the reason.
// Except for what waits: an object of a prefab file or a scene file that is inactive where it
// stands and named in its entry (a menu page, a level layout, an enemy of a later wave) is built
// when it is first activated or looked into (World::DeferBuild); until then it is an empty
// object of that name, and the prefab it is an instance of is not read. Faults in it are logged
// then, and it stays empty.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/game_object.h"

namespace kl::engine {

struct BuildResult {
  std::vector<GameObject*> roots;  // built, not yet attached to a scene
  std::string error;               // empty on success
};

// Parses and builds a scene file.
BuildResult BuildSceneFile(const std::string& path);
// Builds a scene from parsed JSON; `file` names it in errors.
BuildResult BuildScene(const nlohmann::json& scene, const std::string& file);

class PrefabAsset final : public Prefab {
 public:
  PrefabAsset(nlohmann::json root, std::string file)
      : root_(std::move(root)), file_(std::move(file)) {}
  const void* Data() const override { return &root_; }
  const nlohmann::json& Root() const { return root_; }
  const std::string& File() const { return file_; }

  // The instance that loading built to check the prefab, kept for the build that follows the
  // load at once (nothing made or freed in between, in the same world), which would build the
  // same: a level's interface is loaded and instantiated in one step, and building it twice was
  // a tenth of the level's start.
  void KeepSpare(GameObject* root) const;
  // The kept instance, when nothing happened since it was built; otherwise it is discarded. One
  // never taken stays unattached, out of every search, until its world ends.
  GameObject* TakeSpare() const;

 private:
  nlohmann::json root_;
  std::string file_;
  mutable Ref<GameObject> spare_;
  mutable const void* spareWorld_ = nullptr;
  mutable size_t liveAfterSpare_ = 0;
};

// Builds one instance of a prefab (not attached to a scene).
BuildResult BuildPrefab(const std::shared_ptr<const PrefabAsset>& prefab);

}  // namespace kl::engine
