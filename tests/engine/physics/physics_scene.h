#pragma once
// Small scenes for the physics tests: a ground whose top is at y = 0, a hero body (tagged
// "Player") standing with its feet at its position, enemies, boxes.
#include <string>
#include <vector>

#include "support/scene_builder.h"

namespace kl::test {

using nlohmann::json;
using scene::At;

inline json Thing(const std::string& name, const std::string& layer, Vector3 position,
                  json components) {
  json thing = scene::Object(name, position, std::move(components));
  thing["layer"] = layer;
  return thing;
}

// A 40 x 1 x 40 box on the "Environment" layer, its top face at y = 0.
inline json Ground() {
  return scene::Ground("Ground", 40, 40);
}

// A unit body as the heroes and enemies are built, with `extra` components after it.
inline json Unit(const std::string& name, const std::string& layer, Vector3 feet,
                 json extra = json::array()) {
  json components = scene::UnitBody();
  for (auto& c : extra)
    components.push_back(c);
  return Thing(name, layer, feet, std::move(components));
}

inline json Box(const std::string& name, const std::string& layer, Vector3 position, Vector3 size,
                bool trigger = false) {
  return Thing(name, layer, position, json::array({scene::BoxCollider(size, trigger)}));
}

inline void LoadObjects(TestWorld& world, const std::vector<json>& objects) {
  scene::Load(world, objects);
}

}  // namespace kl::test
