#pragma once
// Scenes for tests, written as scene files are: objects with their names, positions and
// components, the street's ground, and unit bodies as the heroes and enemies are built. The
// physics, level and hero fixtures build their scenes from these.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "support/test_world.h"

namespace kl::test::scene {

using nlohmann::json;

inline json At(Vector3 p) {
  return json::array({p.x, p.y, p.z});
}

inline json Object(const std::string& name, Vector3 position, json components = json::array()) {
  return {{"name", name}, {"position", At(position)}, {"components", std::move(components)}};
}

inline json BoxCollider(Vector3 size, bool trigger = false) {
  return {{"type", "BoxCollider"}, {"size", At(size)}, {"isTrigger", trigger}};
}

// A box on the "Environment" layer whose top face is at y = 0: `width` along x (centred on `x`)
// and `depth` along z.
inline json Ground(const std::string& name, float width, float depth, float x = 0) {
  json ground = Object(name, {x, -0.5f, 0}, json::array({BoxCollider({width, 1, depth})}));
  ground["layer"] = "Environment";
  return ground;
}

// A unit's body: a rigid body that never turns and a capsule whose centre is 1 above the unit's
// feet (radius 0.5 and height 2 unless `capsule` sets other fields).
inline json UnitBody(const json& capsule = json::object()) {
  json collider = {{"type", "CapsuleCollider"}, {"center", At({0, 1, 0})}};
  collider.update(capsule);
  return json::array({{{"type", "Rigidbody"}, {"freezeRotation", true}}, std::move(collider)});
}

inline std::string Text(const std::vector<json>& objects) {
  return json{{"objects", objects}}.dump();
}

inline void Load(TestWorld& world, const std::vector<json>& objects) {
  world.LoadSceneJson(Text(objects));
  world.Frames(1);  // the objects wake at the start of the frame after the load
}

}  // namespace kl::test::scene
