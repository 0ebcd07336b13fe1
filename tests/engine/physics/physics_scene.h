#pragma once
// Small scenes for the physics tests, written as scene files are: a ground whose top is at
// y = 0, a hero body (tagged "Player") standing with its feet at its position, enemies, boxes.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/math.h"
#include "support/test_world.h"

namespace kl::test {

using nlohmann::json;

inline json At(Vector3 p) {
  return json::array({p.x, p.y, p.z});
}

inline json Thing(const std::string& name, const std::string& layer, Vector3 position,
                  json components) {
  return {{"name", name},
          {"layer", layer},
          {"position", At(position)},
          {"components", std::move(components)}};
}

// A 40 x 1 x 40 box on the "Environment" layer, its top face at y = 0.
inline json Ground() {
  return Thing("Ground", "Environment", {0, -0.5f, 0},
               json::array({{{"type", "BoxCollider"}, {"size", At({40, 1, 40})}}}));
}

// A unit body as the heroes and enemies are built: a capsule of radius 0.5 and height 2 whose
// centre is 1 above the object's position, on a body that never turns.
inline json Unit(const std::string& name, const std::string& layer, Vector3 feet,
                 json extra = json::array()) {
  json components = json::array({{{"type", "Rigidbody"}, {"freezeRotation", true}},
                                 {{"type", "CapsuleCollider"}, {"center", At({0, 1, 0})}}});
  for (auto& c : extra)
    components.push_back(c);
  return Thing(name, layer, feet, std::move(components));
}

inline json Box(const std::string& name, const std::string& layer, Vector3 position, Vector3 size,
                bool trigger = false) {
  return Thing(
      name, layer, position,
      json::array({{{"type", "BoxCollider"}, {"size", At(size)}, {"isTrigger", trigger}}}));
}

inline void LoadObjects(TestWorld& world, const std::vector<json>& objects) {
  world.LoadSceneJson(json{{"objects", objects}}.dump());
  world.Frames(1);  // the objects wake at the start of the frame after the load
}

}  // namespace kl::test
