/*
 * Resolves the scene argument to a file or a build index and loads it at once. The forms are tried
 * in a fixed order: a .json ending, a number, then a name from the build list.
 */
#include "app/lib/first_scene.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/lib/script/words.h"

namespace kl::app {

bool LoadFirstScene(World& world, const std::string& scene) {
  const auto& list = world.BuildList();
  int index = 0;
  // A scene file outside the build list (test and benchmark fixtures).
  if (scene.ends_with(".json")) {
    // The file's stem becomes the scene's name: dir/arena.json loads as "arena".
    if (world.LoadFile(scene, std::filesystem::path(scene).stem().string())) return true;
    std::cerr << script::CutLongWords("--scene: the scene file " + scene + " cannot be loaded")
              << '\n';
    return false;
  }
  if (!scene.empty()) {
    // Numbers win over names, so a listed scene named "2" could not be picked by name.
    if (std::optional<int> i = script::ParseInt(scene)) {
      index = *i;
    } else {
      auto it = std::find(list.begin(), list.end(), scene);
      if (it == list.end()) {
        std::string names;
        for (const std::string& n : list)
          names += (names.empty() ? "" : ", ") + n;
        std::cerr << script::CutLongWords("--scene: no scene '" + scene + "' in the build list (" +
                                          names + ")")
                  << '\n';
        return false;
      }
      index = static_cast<int>(it - list.begin());
    }
  }
  // An empty argument arrives here with index 0. A parsed number has had no range check, so this
  // load's result decides.
  if (world.LoadNow(index)) return true;
  std::cerr << "the first scene (build index " << index << ") cannot be loaded\n";
  return false;
}

}  // namespace kl::app
